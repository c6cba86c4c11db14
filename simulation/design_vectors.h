#pragma once
// The predictors of the simulation tests over the two phases of the model: a level dummy and
// five slope patterns, with their "|"-separated display texts.

#include <string>

#include "core/module1.h"

namespace Module1 {

// From n1 and n2, for phase A (t = 1..n1) and phase B (t = n1 + i, i = 1..n2):
//   levelvector 0 | 1;  s1vector t | n1 + 1 - i;  s2vector 0 | i;  s3vector t | n1 + 1;
//   s4vector t | t;  s5vector t | i.
// Elements past n1 + n2 become 0, so no run reads a value left by a larger model. Writes the
// display texts of s1vector..s5vector into prefabvector elements 1..5 and of levelvector into
// element 6; element 0 (the phase column) belongs to the tests.
void loadsimulationvectors();

// The display text of values 1..count: "|", then each value by the default number-to-text
// conversion followed by "|".
template <class T>
std::string displayText(const Vec<T, vectorbound>& values, Integer count);

}  // namespace Module1
