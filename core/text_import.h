#pragma once
// Importing text (tab-delimited files, clipboard text) into the grid's data columns, and decoding
// a file's bytes.
//
// CR LF, CR and LF each end a line; the empty text after a final line end is no line. Fields are
// separated by tabs. A field longer than a cell holds (255 bytes) is cut at a character boundary.

#include <memory>
#include <string>
#include <string_view>

#include "core/module1.h"

// A text file imported into both data columns as Module1::readtextdata imports text, fed piece by
// piece as it is read. The bytes are decoded as one text: a leading byte-order mark is dropped,
// and a file that is not valid UTF-8 throughout is read as Latin-1. Only the fields that the grid
// takes are kept, each no longer than a cell holds, so a file of any size, with lines of any
// length, costs no more memory than 199 lines of two full cells.
class TextFileImport {
  public:
    TextFileImport();
    ~TextFileImport();
    TextFileImport(const TextFileImport&) = delete;
    TextFileImport& operator=(const TextFileImport&) = delete;

    void add(std::string_view bytes);
    // After the last piece: writes the DV and phase columns and returns what was lost, as
    // readtextdata counts it.
    Module1::ImportLoss finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// The bytes of the longest start of UTF-8 text that takes at most `room` bytes and ends at a
// character boundary: how a field is cut to a cell, or what of an insertion fits a cell's room.
std::size_t utf8FittingLength(std::string_view text, std::size_t room);

bool isValidUtf8(std::string_view bytes);
std::string latin1ToUtf8(std::string_view bytes);
