#pragma once
// The characters that numeric fields and the grid's data cells accept, and which typed keys pass
// their rules. A key is numbered by the character it types, or by the code of a key that types
// none.

#include <string_view>

namespace keycode {
inline constexpr char32_t backspace = 8;
inline constexpr char32_t tab = 9;
inline constexpr char32_t escape = 27;
inline constexpr char32_t left = 28;
inline constexpr char32_t right = 29;
inline constexpr char32_t up = 30;
inline constexpr char32_t down = 31;
inline constexpr char32_t deletion = 127;
}  // namespace keycode

// What count fields accept.
inline constexpr std::string_view digitsKeySet = "0123456789";
// What fields of values that may be fractional or negative, and the grid's data cells, accept.
inline constexpr std::string_view signedDecimalKeySet = "0123456789.-";

// Whether key types a character of set.
constexpr bool typesCharacterOf(std::string_view set, char32_t key) {
    return key > 0 && key < 128 && set.find(static_cast<char>(key)) != std::string_view::npos;
}

// Backspace and delete edit what is there; every rule passes them.
constexpr bool isDeletionKey(char32_t key) {
    return key == keycode::backspace || key == keycode::deletion;
}

// A numeric field's filter holding set: a character of the set, a deletion key or an arrow key
// passes; every other key is swallowed.
constexpr bool fieldKeyPasses(std::string_view set, char32_t key) {
    return typesCharacterOf(set, key) || isDeletionKey(key) ||
           (key >= keycode::left && key <= keycode::down);
}
