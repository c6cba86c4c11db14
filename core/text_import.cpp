#include "core/text_import.h"

#include "core/grid_model.h"
#include "core/module1.h"

std::vector<std::vector<std::string>> splitImportText(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    std::vector<std::string> fields(1);
    bool lineOpen = false;  // some character of the current line has been seen
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(fields));
            fields.assign(1, std::string());
            lineOpen = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (c == '\t') {
            fields.emplace_back();
            lineOpen = true;
        } else {
            fields.back().push_back(c);
            lineOpen = true;
        }
    }
    if (lineOpen) {
        lines.push_back(std::move(fields));
    }
    return lines;
}

bool isValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        std::size_t extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
        if (code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            text.push_back(ch);
        } else {
            text.push_back(static_cast<char>(0xC0 | (c >> 6)));
            text.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return text;
}

std::string decodeImportBytes(std::string_view bytes) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        bytes.remove_prefix(3);
    }
    return isValidUtf8(bytes) ? std::string(bytes) : latin1ToUtf8(bytes);
}

namespace Module1 {

namespace {

// Replaces the handled columns whole: row r takes field `field` of line r - 1, or "" when the
// line or field is missing, so no earlier value survives an import.
Integer importColumns(const std::string& text, std::initializer_list<std::pair<int, int>> columns) {
    const auto lines = splitImportText(text);
    GridModel& grid = dataGrid();
    for (int r = 1; r <= maxrows; ++r) {
        const std::vector<std::string>* line =
            static_cast<std::size_t>(r - 1) < lines.size() ? &lines[r - 1] : nullptr;
        for (const auto& [field, column] : columns) {
            const bool present = line != nullptr && static_cast<std::size_t>(field) < line->size();
            grid.setCell(r, column, present ? (*line)[field] : std::string());
        }
    }
    Integer leftOut = 0;
    bool anyContent = false;
    for (std::size_t l = maxrows; l < lines.size(); ++l) {
        ++leftOut;
        for (const auto& [field, column] : columns) {
            (void)column;
            anyContent = anyContent || (static_cast<std::size_t>(field) < lines[l].size() &&
                                        !lines[l][field].empty());
        }
    }
    return anyContent ? leftOut : 0;
}

}  // namespace

Integer readtextdata(const std::string& text) {
    return importColumns(text, {{0, GridModel::dvColumn}, {1, GridModel::phaseColumn}});
}

Integer pastedvdata(const std::string& text) {
    return importColumns(text, {{0, GridModel::dvColumn}});
}

Integer pastephasedata(const std::string& text) {
    return importColumns(text, {{0, GridModel::phaseColumn}});
}

}  // namespace Module1
