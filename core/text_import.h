#pragma once
// Splitting imported text (tab-delimited files, clipboard text) into lines and fields, and
// decoding its bytes.

#include <string>
#include <string_view>
#include <vector>

// CR LF, CR and LF each end a line; the empty text after a final line end is no line. Fields are
// separated by tabs.
std::vector<std::vector<std::string>> splitImportText(std::string_view text);

// File bytes to UTF-8 text: a leading byte-order mark is dropped; text that is not valid UTF-8 is
// read as Latin-1.
std::string decodeImportBytes(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);
std::string latin1ToUtf8(std::string_view bytes);
