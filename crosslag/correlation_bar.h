#pragma once
// The text bar that ends each lag line of the cross-correlation report: an axis "|" with 25
// columns on each side, one mark per 0.04 of |r| next to the axis on r's side.

#include <string>

#include "core/module1.h"

namespace Module1 {

// The bar of a lag that is not significant (marks "."). trunc(25 r) marks; a larger |r| than
// 1.04 lengthens r's half instead of being clipped. NaN and infinite r give "". The lag does not
// change the bar.
std::string corrtograph(double r, Integer lag);
// The bar of a significant lag (marks "O").
std::string corrtograph2(double r, Integer lag);

}  // namespace Module1
