#include "crosslag/correlation_bar.h"

#include <cmath>

namespace Module1 {

namespace {

constexpr std::size_t halfWidth = 25;

std::string bar(double r, char mark) {
    // A mark count without a 64-bit value gives no bar, as NaN and the infinities do.
    const double columns = std::trunc(r * static_cast<double>(halfWidth));
    if (!std::isfinite(columns) || std::fabs(columns) >= 0x1.0p63) {
        return "";
    }
    const auto marks = static_cast<std::size_t>(std::fabs(columns));
    const std::size_t fill = marks < halfWidth ? halfWidth - marks : 0;
    const std::string empty(halfWidth, ' ');
    if (r < 0) {
        return std::string(fill, ' ') + std::string(marks, mark) + "|" + empty;
    }
    return empty + "|" + std::string(marks, mark) + std::string(fill, ' ');
}

}  // namespace

std::string corrtograph(double r, Integer) {
    return bar(r, '.');
}

std::string corrtograph2(double r, Integer) {
    return bar(r, 'O');
}

}  // namespace Module1
