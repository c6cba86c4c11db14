#include "core/text_import.h"

#include <initializer_list>
#include <utility>

#include "core/grid_model.h"
#include "core/module1.h"

namespace {

// Calls visit(line) for each line of text, without its line end. CR LF, CR and LF each end a
// line; the empty text after a final line end is no line.
template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, end - start));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crlf ? 2 : 1);
    }
}

// Field `index` of a line (fields are separated by tabs); "" when the line has fewer fields.
std::string_view field(std::string_view line, std::size_t index) {
    std::size_t start = 0;
    for (std::size_t k = 0; k < index; ++k) {
        const std::size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            return {};
        }
        start = tab + 1;
    }
    const std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string_view::npos ? line.size() - start : tab - start);
}

}  // namespace

std::vector<std::vector<std::string>> splitImportText(std::string_view text) {
    std::vector<std::vector<std::string>> lines;
    forEachLine(text, [&lines](std::string_view line) {
        std::vector<std::string>& fields = lines.emplace_back();
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            if (tab == std::string_view::npos) {
                fields.emplace_back(line.substr(start));
                break;
            }
            fields.emplace_back(line.substr(start, tab - start));
            start = tab + 1;
        }
    });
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

// Replaces the handled columns whole: row r takes the field of line r - 1, or "" when the line
// or the field is missing, so no earlier value survives an import. Lines past row 199 are only
// scanned, never stored, so a huge text costs no memory beyond itself.
Integer importColumns(const std::string& text, std::initializer_list<std::pair<int, int>> columns) {
    GridModel& grid = dataGrid();
    Integer lineCount = 0;
    bool droppedContent = false;
    forEachLine(text, [&](std::string_view line) {
        ++lineCount;
        for (const auto& [index, column] : columns) {
            const std::string_view value = field(line, static_cast<std::size_t>(index));
            if (lineCount <= maxrows) {
                grid.setCell(static_cast<int>(lineCount), column, std::string(value));
            } else if (!value.empty()) {
                droppedContent = true;
            }
        }
    });
    for (Integer r = lineCount + 1; r <= maxrows; ++r) {
        for (const auto& handled : columns) {
            grid.setCell(static_cast<int>(r), handled.second, std::string());
        }
    }
    return droppedContent ? lineCount - maxrows : 0;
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
