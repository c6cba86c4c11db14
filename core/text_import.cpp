#include "core/text_import.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "core/data_file.h"
#include "core/grid_model.h"

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence that `lead` starts (1 to 4); 0 when it starts none.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    return (lead & 0xF8) == 0xF0 ? 4 : 0;
}

bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The length of an unfinished multi-byte sequence at the end of `bytes`, which the next piece may
// complete; 0 when there is none.
std::size_t unfinishedTail(std::string_view bytes) {
    for (std::size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
        const char c = bytes[bytes.size() - back];
        if (!isContinuationByte(c)) {
            return sequenceLength(static_cast<unsigned char>(c)) > back ? back : 0;
        }
    }
    return 0;
}

bool endsField(char c) {
    return c == '\t' || c == '\r' || c == '\n';
}

// A field stores one byte past what a cell takes, which tells that it must be cut and, when that
// byte continues a character, that the character must go whole.
constexpr std::size_t storedFieldBytes = datafile::maxCellBytes + 1;

// Cuts a UTF-8 field to the bytes a cell takes, at a character boundary; true when it was cut.
bool cutToCell(std::string& field) {
    if (field.size() <= datafile::maxCellBytes) {
        return false;
    }
    field.resize(utf8FittingLength(field, datafile::maxCellBytes));
    return true;
}

// The lines of a text fed in pieces, split into fields: fields 0 to fieldCount - 1 of the first
// 199 lines are kept, each up to storedFieldBytes, and the lines after them only counted. Time is
// linear in the text and memory bounded by the kept fields, however long a line is.
class ImportLines {
  public:
    explicit ImportLines(std::size_t fieldCount) : fieldCount_(fieldCount) {}

    void add(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (afterCr_) {
                afterCr_ = false;
                if (c == '\n') {
                    ++i;
                    continue;  // CR LF ends one line
                }
            }
            if (atLineStart_) {
                atLineStart_ = false;
                ++lineCount_;
                field_ = 0;
                if (lineCount_ <= Module1::maxrows) {
                    kept_.emplace_back(fieldCount_);
                }
            }
            if (c == '\r' || c == '\n') {
                atLineStart_ = true;
                afterCr_ = c == '\r';
                ++i;
            } else if (c == '\t') {
                ++field_;
                ++i;
            } else {
                std::size_t end = i + 1;
                while (end < text.size() && !endsField(text[end])) {
                    ++end;
                }
                addToField(text.substr(i, end - i));
                i = end;
            }
        }
    }

    // The kept lines, each with fieldCount fields ("" for a field the line lacks).
    std::vector<std::vector<std::string>>& kept() { return kept_; }

    // The lines past the 199th when one of them has a non-empty kept field; else 0.
    Module1::Integer leftOut() const { return droppedContent_ ? lineCount_ - Module1::maxrows : 0; }

  private:
    // A run of the current field's characters.
    void addToField(std::string_view run) {
        if (field_ >= fieldCount_) {
            return;
        }
        if (lineCount_ > Module1::maxrows) {
            droppedContent_ = true;
            return;
        }
        std::string& field = kept_.back()[field_];
        field.append(run.substr(0, storedFieldBytes - std::min(field.size(), storedFieldBytes)));
    }

    std::size_t fieldCount_;
    std::vector<std::vector<std::string>> kept_;
    Module1::Integer lineCount_ = 0;
    std::size_t field_ = 0;
    bool atLineStart_ = true;
    bool afterCr_ = false;
    bool droppedContent_ = false;
};

// Replaces the given columns whole: row r takes field i of line r - 1 into columns[i], or "" when
// the line or the field is missing, so no earlier value survives an import. The kept fields are
// UTF-8 by now.
Module1::ImportLoss writeColumns(ImportLines& lines, std::initializer_list<int> columns) {
    GridModel& grid = dataGrid();
    auto& kept = lines.kept();
    Module1::ImportLoss loss{.linesLeftOut = lines.leftOut()};
    for (std::size_t line = 0; line < static_cast<std::size_t>(Module1::maxrows); ++line) {
        std::size_t field = 0;
        for (const int column : columns) {
            std::string text;
            if (line < kept.size()) {
                text = std::move(kept[line][field]);
                loss.fieldsCut += cutToCell(text) ? 1 : 0;
            }
            grid.setCell(static_cast<int>(line) + 1, column, std::move(text));
            ++field;
        }
    }
    return loss;
}

Module1::ImportLoss importText(const std::string& text, std::initializer_list<int> columns) {
    ImportLines lines(columns.size());
    lines.add(text);
    return writeColumns(lines, columns);
}

}  // namespace

struct TextFileImport::State {
    ImportLines lines{2};
    std::string start;       // the first bytes, while they may still be a byte-order mark
    bool started = false;    // past the byte-order mark, or sure there is none
    std::string unfinished;  // a UTF-8 sequence that the next piece may complete
    bool utf8 = true;        // every byte so far is valid UTF-8

    void feed(std::string_view bytes) {
        lines.add(bytes);
        if (!utf8) {
            return;
        }
        if (!unfinished.empty()) {
            // Only the sequence left open is joined with the bytes that finish it, never a piece.
            const std::size_t length = sequenceLength(static_cast<unsigned char>(unfinished[0]));
            const std::size_t take = std::min(length - unfinished.size(), bytes.size());
            unfinished.append(bytes.substr(0, take));
            bytes.remove_prefix(take);
            if (unfinished.size() < length) {
                return;
            }
            utf8 = isValidUtf8(unfinished);
            unfinished.clear();
            if (!utf8) {
                return;
            }
        }
        const std::size_t tail = unfinishedTail(bytes);
        utf8 = isValidUtf8(bytes.substr(0, bytes.size() - tail));
        unfinished = bytes.substr(bytes.size() - tail);
    }
};

TextFileImport::TextFileImport() : state_(std::make_unique<State>()) {}

TextFileImport::~TextFileImport() = default;

void TextFileImport::add(std::string_view bytes) {
    State& s = *state_;
    if (!s.started) {
        const std::size_t take = std::min(bytes.size(), byteOrderMark.size() - s.start.size());
        s.start.append(bytes.substr(0, take));
        bytes.remove_prefix(take);
        if (s.start.size() < byteOrderMark.size() && byteOrderMark.starts_with(s.start)) {
            return;
        }
        s.started = true;
        if (s.start != byteOrderMark) {
            s.feed(s.start);
        }
    }
    s.feed(bytes);
}

Module1::ImportLoss TextFileImport::finish() {
    State& s = *state_;
    if (!s.started) {
        s.started = true;
        s.feed(s.start);
    }
    if (!s.unfinished.empty()) {
        s.utf8 = false;
    }
    if (!s.utf8) {
        for (auto& line : s.lines.kept()) {
            for (std::string& field : line) {
                field = latin1ToUtf8(field);
            }
        }
    }
    return writeColumns(s.lines, {GridModel::dvColumn, GridModel::phaseColumn});
}

std::size_t utf8FittingLength(std::string_view text, std::size_t room) {
    if (text.size() <= room) {
        return text.size();
    }
    std::size_t end = room;
    // A character is at most 4 bytes; text that is no UTF-8 is cut at most 3 bytes short.
    for (int back = 0; back < 3 && end > 0 && isContinuationByte(text[end]); ++back) {
        --end;
    }
    return end;
}

bool isValidUtf8(std::string_view bytes) {
    // The payload bits of a lead byte, by sequence length.
    static constexpr unsigned char leadBits[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    static constexpr char32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const std::size_t length = sequenceLength(c);
        if (length == 0 || i + length > bytes.size()) {
            return false;
        }
        char32_t code = c & leadBits[length];
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        if (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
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

namespace Module1 {

ImportLoss readtextdata(const std::string& text) {
    return importText(text, {GridModel::dvColumn, GridModel::phaseColumn});
}

ImportLoss pastedvdata(const std::string& text) {
    return importText(text, {GridModel::dvColumn});
}

ImportLoss pastephasedata(const std::string& text) {
    return importText(text, {GridModel::phaseColumn});
}

}  // namespace Module1
