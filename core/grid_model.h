#pragma once
// The data grid: 200 rows by 3 columns of text. Row 0 holds the titles, column 0 the row numbers;
// columns 1 (the dependent variable) and 2 (the phase code or second variable) of rows 1 to 199
// are the data. The grid stores text and neither converts nor checks it.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GridModel {
  public:
    static constexpr int rowCount = 200;
    static constexpr int columnCount = 3;
    static constexpr int dvColumn = 1;
    static constexpr int phaseColumn = 2;

    // Called after a cell changes (row, column) or after rows move (-1, -1).
    using Listener = std::function<void(int row, int column)>;

    GridModel();

    // Rebuilds the rows as the grid's open event leaves them: titles, row numbers, empty data.
    void open();

    const std::string& cell(int row, int column) const { return rows_[row][column]; }
    void setCell(int row, int column, std::string text);

    // Only the two data columns of the observation rows can be edited.
    static bool isEditable(int row, int column) {
        return row >= 1 && row < rowCount && column >= 1 && column < columnCount;
    }

    // Removes an observation row, appends a fresh last row and renumbers rows 1 to 199.
    void deleteRow(int row);

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Grows at every change of a cell or of the rows, so a caller can tell whether what it ran
    // changed the grid.
    std::uint64_t revision() const { return revision_; }

  private:
    void notify(int row, int column) {
        ++revision_;
        if (listener_) {
            listener_(row, column);
        }
    }

    std::vector<std::array<std::string, columnCount>> rows_;
    Listener listener_;
    std::uint64_t revision_ = 0;
};

// The one data grid of the process (the Data Window shows it).
GridModel& dataGrid();

// The key rule of the cell editor: where a key pressed in the editor of (row, column) leads.
struct CellKeyOutcome {
    bool swallow;  // true: the editor does not process the key
    bool move;     // true: the editor moves to (targetRow, targetColumn)
    int targetRow;
    int targetColumn;
};
// key is the character code: 9 Tab, 28-31 left/right/up/down arrow, 8 backspace, 127 delete.
CellKeyOutcome cellKeyDown(int row, int column, int key);
