/*
 * Turns an iteration number into the count the progress counter shows under an update rule.
 */
#include "core/run_progress.h"

std::int64_t shownCount(UpdateRule rule, std::int64_t i, std::int64_t total) {
    switch (rule) {
        case UpdateRule::EveryIteration:
            return i;
        case UpdateRule::EveryTenthAndLast:
            // With total 25, iteration 25 shows 25 rather than 20.
            return i == total ? i : i - i % 10;
        case UpdateRule::EveryTenth:
            return i - i % 10;
        case UpdateRule::EveryHundredth:
            return i - i % 100;
    }
    return 0;
}
