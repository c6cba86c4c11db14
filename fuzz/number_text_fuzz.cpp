// Text to number on any text: the result is always a finite number, and converting it back to
// text and reading that again must not fail either.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const double value = val(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!std::isfinite(value)) {
        __builtin_trap();
    }
    if (!std::isfinite(val(str(value))) || !std::isfinite(val(format(value, "#.0000")))) {
        __builtin_trap();
    }
    return 0;
}
