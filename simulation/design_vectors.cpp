/*
 * Builds the six module design vectors of the two-phase model from n1 and n2 and stores their
 * display texts, which displayText formats for both the integer and the double vectors. Example:
 * n1 = 2, n2 = 3 gives s1vector 1, 2, 2, 1, 0 and levelvector 0, 0, 1, 1, 1.
 */
#include "simulation/design_vectors.h"

#include "core/number_text.h"
#include "core/precondition.h"

namespace Module1 {

template <class T>
std::string displayText(const Vec<T, vectorbound>& values, Integer count) {
    // With count 0 the loop is skipped and the text is the single "|".
    std::string text = "|";
    for (Integer t = 1; t <= count; ++t) {
        text += str(values[t]);
        text += '|';
    }
    return text;
}

template std::string displayText(const Vec<Integer, vectorbound>&, Integer);
template std::string displayText(const Vec<double, vectorbound>&, Integer);

void loadsimulationvectors() {
    // n2 is compared with vectorbound - n1 rather than n1 + n2 with vectorbound; the checks to its
    // left already hold n1 within 0..vectorbound, so the subtraction stays at 0 or above and the
    // sum is never formed.
    requirePrecondition(n1 >= 0 && n2 >= 0 && n1 <= vectorbound && n2 <= vectorbound - n1,
                        "phase sizes outside 0 <= n1, n2 and n1 + n2 <= 205");
    for (Integer t = 1; t <= n1; ++t) {
        levelvector[t] = 0;
        s1vector[t] = t;
        s2vector[t] = 0;
        s3vector[t] = t;
        s4vector[t] = t;
        s5vector[t] = t;
    }
    for (Integer i = 1; i <= n2; ++i) {
        const Integer t = n1 + i;
        levelvector[t] = 1;
        s1vector[t] = n1 + 1 - i;
        s2vector[t] = i;
        s3vector[t] = n1 + 1;
        s4vector[t] = n1 + i;
        s5vector[t] = i;
    }
    const Integer length = n1 + n2;
    for (Integer t = length + 1; t <= vectorbound; ++t) {
        levelvector[t] = s1vector[t] = s2vector[t] = s3vector[t] = s4vector[t] = s5vector[t] = 0;
    }
    prefabvector[1] = displayText(s1vector, length);
    prefabvector[2] = displayText(s2vector, length);
    prefabvector[3] = displayText(s3vector, length);
    prefabvector[4] = displayText(s4vector, length);
    prefabvector[5] = displayText(s5vector, length);
    prefabvector[6] = displayText(levelvector, length);
}

}  // namespace Module1
