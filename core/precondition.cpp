/*
 * Prints the failed precondition to standard error, then aborts.
 */
#include "core/precondition.h"

#include <cstdio>
#include <cstdlib>

void failPrecondition(const char* what) {
    std::fprintf(stderr, "engine precondition: %s\n", what);
    std::abort();
}
