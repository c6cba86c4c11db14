/*
 * Carries out the File, Edit and Data commands that read, write, copy and clear the grid's
 * observation rows. File reads go through fileread and are checked in full or streamed before any
 * cell changes. Saves encode the grid first and then go through filesave. Pastes, clears and row
 * edits ask through warning::confirm before touching anything. Module1::datasaved is the shared
 * unsaved-data flag: an open restores it through KeepDataSavedFlag, edits set it false and a
 * finished save sets it true, while reportLoss gathers an import's losses into one notice.
 */
#include "app/data_commands.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>
#include <limits>

#include "core/data_file.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "core/text_import.h"
#include "shell/file_read.h"
#include "shell/file_save.h"
#include "shell/file_types.h"
#include "shell/seams.h"
#include "shell/warning.h"

namespace datacommands {

namespace {

QString dataFileFilter() {
    return FileTypes::ApplicationBinary().chooserFilter();
}
QString textFileFilter() {
    return FileTypes::TextPlain().chooserFilter();
}

void notice(const QString& text) {
    warning::notice(text.toStdString());
}

// True once the file is in place; a failure is told with its reason, the old file kept.
bool saveData(const QString& path, const std::string& bytes) {
    // saveWhole yields a reason only on failure; the notice names the path and that reason.
    const auto reason = filesave::saveWhole(path, QByteArray::fromStdString(bytes));
    if (reason) {
        notice(filesave::failureMessage("data", path, *reason));
    }
    return !reason;
}

// Opening a file leaves the unsaved-data flag as it was, whatever the grid's own change handling
// does with the cells written.
class KeepDataSavedFlag {
  public:
    // The flag is captured at construction, and the destructor writes it back on every way out of
    // the scope. Cell writes between the two therefore cannot leave the flag changed.
    KeepDataSavedFlag() : saved_(Module1::datasaved) {}
    ~KeepDataSavedFlag() { Module1::datasaved = saved_; }
    KeepDataSavedFlag(const KeepDataSavedFlag&) = delete;
    KeepDataSavedFlag& operator=(const KeepDataSavedFlag&) = delete;

  private:
    bool saved_;
};

// One notice for whatever an import could not put into the grid whole.
void reportLoss(const Module1::ImportLoss& loss) {
    QStringList told;
    // Singular and plural are worded apart. With 3 lines left out and 1 field cut, both sentences
    // join with a space into one notice; with both counts at 0 nothing is shown.
    if (loss.linesLeftOut == 1) {
        told << "The grid holds 199 rows; 1 more line was left out.";
    } else if (loss.linesLeftOut > 1) {
        told << QString("The grid holds 199 rows; %1 more lines were left out.")
                    .arg(loss.linesLeftOut);
    }
    if (loss.fieldsCut == 1) {
        told << "A cell holds at most 255 bytes; 1 longer field was cut short.";
    } else if (loss.fieldsCut > 1) {
        told << QString("A cell holds at most 255 bytes; %1 longer fields were cut short.")
                    .arg(loss.fieldsCut);
    }
    if (!told.isEmpty()) {
        notice(told.join(' '));
    }
}

// The whole file is checked before the grid changes, so a refused file leaves every cell as it was.
void readDataFile(const QString& path) {
    const auto bytes = fileread::readWhole(path, datafile::maxFileBytes);
    // An empty result returns with the grid untouched, and this function adds no notice of its
    // own.
    if (!bytes) {
        return;
    }
    const datafile::Decoding decoded = datafile::decode(*bytes);
    // Each fault returns before setGridCells, so a wrong tag or a short file changes no cell.
    switch (decoded.fault) {
        case datafile::Fault::wrongTag:
            notice("This does not appear to be a Velmor file.");
            return;
        case datafile::Fault::truncated:
            notice("This Velmor file is incomplete; it was not opened.");
            return;
        case datafile::Fault::none:
            break;
    }
    // The guard is made just before the write and lasts until the function ends, so the flag is
    // restored after setGridCells.
    KeepDataSavedFlag keep;
    datafile::setGridCells(dataGrid(), decoded.cells);
}

// Read as a stream: only the lines the grid takes are kept, so a file of any size fits.
void readTextFile(const QString& path) {
    TextFileImport import;
    // The largest size_t sets no size cap; each piece goes to import.add as it arrives.
    if (!fileread::readPieces(path, std::numeric_limits<std::size_t>::max(),
                              [&import](std::string_view piece) { import.add(piece); })) {
        // When reading fails, finish() is never reached.
        return;
    }
    Module1::ImportLoss loss;
    {
        KeepDataSavedFlag keep;
        loss = import.finish();
    }
    reportLoss(loss);
}

bool isTextDocument(const QString& path) {
    return FileTypes::TextPlain().matches(path);
}

void paste(Module1::ImportLoss (*import)(const std::string&)) {
    // The question comes before the clipboard is read, so declining reads nothing.
    if (!warning::confirm(
            "Are you sure you want to replace the data with the text from the clipboard?",
            "Replace")) {
        return;
    }
    const QString text = QGuiApplication::clipboard()->text();
    // Empty text returns before the import and leaves the unsaved flag as it was.
    if (text.isEmpty()) {
        return;
    }
    const Module1::ImportLoss loss = import(text.toStdString());
    // The flag is set after any import that ran, even one that lost lines or fields.
    Module1::datasaved = false;
    reportLoss(loss);
}

void copy(const std::string& text) {
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool isObservationRow(int row) {
    // Row 0 holds the titles and -1 means no selection. Both fail, as does any row past maxrows.
    return row >= 1 && row <= Module1::maxrows;
}

void clearColumns(std::initializer_list<int> columns) {
    GridModel& grid = dataGrid();
    // Rows start at 1, so the title row is never cleared. The flag goes false even when the cells
    // were already empty.
    for (int r = 1; r <= Module1::maxrows; ++r) {
        for (int column : columns) {
            grid.setCell(r, column, std::string());
        }
    }
    Module1::datasaved = false;
}

}  // namespace

void openZVRADataFile(QWidget* parent) {
    const QString path = seams::openFileName(parent, dataFileFilter());
    if (path.isEmpty()) {
        return;
    }
    readDataFile(path);
}

void saveZVRADataFile(QWidget* parent) {
    // A cell too long for its length byte is refused before the user picks a name.
    const datafile::Encoding encoded = datafile::encode(datafile::gridCells(dataGrid()));
    if (encoded.overlongRow != 0) {
        notice(QString("A cell in row %1 is longer than 255 bytes; the data file was not saved.")
                   .arg(encoded.overlongRow));
        return;
    }
    const QString path = seams::saveFileName(parent, dataFileFilter(), "Untitled.zvr", "zvr");
    if (path.isEmpty()) {
        return;
    }
    // The flag changes only when the save succeeds; a cancelled chooser or a failed write leaves
    // it as it was.
    if (saveData(path, encoded.bytes)) {
        Module1::datasaved = true;
    }
}

void openTabDelimText(QWidget* parent) {
    const QString path = seams::openFileName(parent, textFileFilter());
    if (path.isEmpty()) {
        return;
    }
    readTextFile(path);
}

void saveTabDelimText(QWidget* parent) {
    // No length check is made for text; the whole text is built before the chooser opens.
    const std::string text = datafile::tabDelimitedText(dataGrid());
    const QString path = seams::saveFileName(parent, textFileFilter(), "Untitled.txt", "txt");
    if (path.isEmpty()) {
        return;
    }
    if (saveData(path, text)) {
        Module1::datasaved = true;
    }
}

void openDocument(const QString& path) {
    // The text file type decides from the path; any other path is read as a data file.
    if (isTextDocument(path)) {
        readTextFile(path);
    } else {
        readDataFile(path);
    }
}

void editPasteData() {
    // The three pastes share paste() and differ only in the Module1 import they pass in.
    paste(&Module1::readtextdata);
}

void editPasteDVData() {
    paste(&Module1::pastedvdata);
}

void editPhasePhaseData() {
    paste(&Module1::pastephasedata);
}

void editCopyBothColumns() {
    copy(datafile::copyBothColumnsText(dataGrid()));
    Module1::datasaved = true;
}

void editCopyDVColumn() {
    copy(datafile::copyColumnText(dataGrid(), GridModel::dvColumn));
}

void editCopyPhaseColumn() {
    copy(datafile::copyColumnText(dataGrid(), GridModel::phaseColumn));
}

void dataDeleteRow(int selectedRow) {
    // An invalid row returns before the question is asked.
    if (!isObservationRow(selectedRow)) {
        return;
    }
    if (!warning::confirm("Are you sure you want to delete the row?", "Delete")) {
        return;
    }
    dataGrid().deleteRow(selectedRow);
    Module1::datasaved = false;
}

void dataClearRow(int selectedRow) {
    if (!isObservationRow(selectedRow)) {
        return;
    }
    if (!warning::confirm("Are you sure you want to clear the data from the selected row?",
                          "Erase")) {
        return;
    }
    GridModel& grid = dataGrid();
    // Both cells of the row are emptied but the row itself stays, unlike with deleteRow.
    grid.setCell(selectedRow, GridModel::dvColumn, std::string());
    grid.setCell(selectedRow, GridModel::phaseColumn, std::string());
    Module1::datasaved = false;
}

void dataClearColumn() {
    // Declining leaves both the grid and the flag unchanged.
    if (warning::confirm("Are you sure you want to erase the data from the DV column?", "Delete")) {
        clearColumns({GridModel::dvColumn});
    }
}

void dataClearPhaseColumn() {
    if (warning::confirm("Are you sure you want to erase the data from the Phase column?",
                         "Delete")) {
        clearColumns({GridModel::phaseColumn});
    }
}

void dataClearAllData() {
    if (warning::confirm("Are you sure you want to erase all of the data?", "Delete")) {
        clearColumns({GridModel::dvColumn, GridModel::phaseColumn});
    }
}

bool fileQuitDecision() {
    // Example: output and data are both unsaved. Confirming the first question sets outputsaved
    // true and declining the second returns false, so the next Quit asks only about the data.
    if (!Module1::outputsaved) {
        if (!warning::confirm("Are you sure you want to Quit without saving your output?",
                              "Quit")) {
            return false;
        }
        Module1::outputsaved = true;
    }
    // When the data is saved, the program ends without the second question.
    if (Module1::datasaved) {
        return true;
    }
    return warning::confirm("Are you sure you want to Quit without saving your data?", "Quit");
}

}  // namespace datacommands
