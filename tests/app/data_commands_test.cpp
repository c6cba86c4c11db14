/*
 * Tests of the data commands: saving and opening the data file and tab-delimited text, copying and
 * pasting columns through the clipboard, clearing rows and columns, and the quit decision. Each
 * fixture test starts from reset Module1 flags, a freshly opened grid, no cell listener and an
 * empty clipboard. File choosers and alerts are answered from queues in seams::script(), which
 * also records each alert's text and button in order. A refused or failed command is checked by
 * comparing whole-grid snapshots from before and after, along with the datasaved and outputsaved
 * flags. Two tests leave the script aside and drive the program's own alert with zero-delay
 * timers.
 */
#include "app/data_commands.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/stat.h>

#include "core/data_file.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "fail_device.h"
#include "gui_support.h"
#include "shell/warning.h"

namespace {

using namespace std::string_literals;
using seams::AlertAnswer;

// Column indexes for the two data columns; as the row-deletion test shows, column 0 holds the row
// numbers and row 0 the headings.
constexpr int dv = GridModel::dvColumn;
constexpr int ph = GridModel::phaseColumn;

using Snapshot = std::vector<std::array<std::string, 3>>;

// Copies every cell, headings and row numbers included, so comparing two snapshots catches a
// change anywhere in the grid.
Snapshot snapshot() {
    Snapshot rows(GridModel::rowCount);
    for (int r = 0; r < GridModel::rowCount; ++r) {
        for (int c = 0; c < GridModel::columnCount; ++c) {
            rows[r][c] = dataGrid().cell(r, c);
        }
    }
    return rows;
}

// Writes both data columns of each listed row; an empty string writes an empty cell rather than
// leaving the old text in place.
void fill(std::initializer_list<std::tuple<int, std::string, std::string>> rows) {
    for (const auto& [row, dvText, phaseText] : rows) {
        dataGrid().setCell(row, dv, dvText);
        dataGrid().setCell(row, ph, phaseText);
    }
}

// Rows 1 to 10: DV "10" to "100", phase "A" for rows 1 to 5 and "B" after.
void fillTenRows() {
    // For example, row 7 gets DV "70" and phase "B".
    for (int r = 1; r <= 10; ++r) {
        fill({{r, std::to_string(10 * r), r <= 5 ? "A" : "B"}});
    }
}

// Builds the array from the data pointer and the size, so embedded zero bytes such as a data
// file's padding survive; a QByteArray built from a bare const char* would stop at the first zero.
QByteArray bytesOf(const std::string& s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}

class DataCommands : public ::testing::Test {
  protected:
    // Every test starts here from the same state, whatever the previous one left: module flags
    // reset, an empty grid, no listener and an empty clipboard.
    void SetUp() override {
        Module1::reset();
        dataGrid().open();
        dataGrid().setListener({});
        QGuiApplication::clipboard()->clear();
        ASSERT_TRUE(dir.isValid());
    }
    // Drops any listener a test installed, so its lambda does not outlive the test.
    void TearDown() override { dataGrid().setListener({}); }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Opening WriteOnly truncates, so any earlier file of that name is replaced whole.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // A file that cannot be opened reads as an empty array, so a missing file fails any comparison
    // with non-empty expected bytes.
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers the next file chooser with `name` in the temporary folder ("" = cancel).
    void chooseFile(const QString& name) const {
        // Names queue up in the order the choosers will appear; a null QString answers a chooser
        // as if it were cancelled.
        seams::script().fileNames.push_back(name.isEmpty() ? QString() : path(name));
    }

    // Replaces the queued answers instead of appending, so answers left over from an earlier step
    // are dropped.
    static void answer(std::initializer_list<AlertAnswer> answers) {
        seams::script().alertAnswers.assign(answers);
    }
    // The texts of the alerts shown, and of their action buttons, in order since the script was
    // last reset.
    static QStringList alerts() { return seams::script().alertsShown; }
    static QStringList buttons() { return seams::script().buttonsShown; }

    ScriptedUi ui;
    QTemporaryDir dir;
};

// A name without an extension is saved with ".zvr" added. Every cell is written as a length byte
// followed by its bytes, so an empty cell is a single zero byte, and the empty grid gives the tag
// followed by 398 zero bytes: 199 rows of 2 cells each.
TEST_F(DataCommands, SavedDataFileHasTheExactBytesAndMarksTheDataSaved) {
    chooseFile("empty");
    datacommands::saveZVRADataFile();
    EXPECT_EQ(readFile("empty.zvr"), bytesOf("\x04ZVRA"s + std::string(398, '\0')));
    EXPECT_TRUE(Module1::datasaved);

    fill({{1, "12", "0"}});
    Module1::datasaved = false;
    chooseFile("one.dat");  // a name with an extension keeps it
    datacommands::saveZVRADataFile();
    // "12" is written as the length byte 2 and its two bytes, "0" as the length byte 1 and its
    // byte; the 198 empty rows after it leave 396 zero bytes.
    EXPECT_EQ(readFile("one.dat"), bytesOf("\x04ZVRA\x02"
                                           "12\x01"
                                           "0"s +
                                           std::string(396, '\0')));
    EXPECT_TRUE(Module1::datasaved);
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DataCommands, OpenOfASavedDataFileRestoresEveryCellAndLeavesTheFlag) {
    // Every third row leaves DV empty and every fourth leaves the phase empty, so row 12 is empty
    // in both; the "é" proves non-ASCII bytes survive the round trip.
    for (int r = 1; r <= 199; ++r) {
        fill({{r, r % 3 == 0 ? "" : std::to_string(r * 1.5),
               r % 4 == 0 ? "" : "ph é " + std::to_string(r)}});
    }
    const Snapshot saved = snapshot();
    chooseFile("grid.zvr");
    datacommands::saveZVRADataFile();

    // The Data Window marks every cell change unsaved; opening a file must not.
    dataGrid().setListener([](int, int) { Module1::datasaved = false; });
    // These edits fire the listener and clear the flag, and the deleted row shifts the rows below
    // it up, so the grid differs from the file in several places before it is opened.
    fill({{1, "stale", "stale"}, {199, "stale", ""}});
    dataGrid().deleteRow(3);
    // Opening the file with the flag set and then cleared shows the open leaves the flag as it
    // found it, whichever state that is.
    for (const bool flag : {true, false}) {
        Module1::datasaved = flag;
        chooseFile("grid.zvr");
        datacommands::openZVRADataFile();
        EXPECT_EQ(snapshot(), saved);
        EXPECT_EQ(Module1::datasaved, flag);
    }
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DataCommands, ForeignOrIncompleteDataFilesAreRefusedWithTheGridUnchanged) {
    // A valid encoding from which the broken cases are cut or altered.
    const std::string good = datafile::encode(datafile::gridCells(GridModel())).bytes;
    const char* const notVelmor = "This does not appear to be a Velmor file.";
    const char* const incomplete = "This Velmor file is incomplete; it was not opened.";
    struct Case {
        const char* what;
        std::string bytes;
        const char* alert;
    };
    const Case cases[] = {
        {"wrong tag", "\x04ZVRX" + good.substr(5), notVelmor},
        {"text file", "12\t0\r\n13\t1\r\n", notVelmor},
        {"empty file", "", notVelmor},
        {"truncated", good.substr(0, 200), incomplete},
        {"length byte past the end",
         good.substr(0, good.size() - 1) + "\x09"
                                           "12",
         incomplete},
    };
    fillTenRows();
    const Snapshot before = snapshot();
    for (const Case& c : cases) {
        // Reset for each case, so alerts() holds only that case's single alert.
        seams::resetScript();
        seams::script().active = true;
        writeFile("file.zvr", bytesOf(c.bytes));
        chooseFile("file.zvr");
        datacommands::openZVRADataFile();
        EXPECT_EQ(alerts(), QStringList{c.alert}) << c.what;
        EXPECT_EQ(buttons(), QStringList{"OK"}) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
    }

    // A missing file and a folder are both reported with the system's error text after the full
    // path.
    seams::resetScript();
    seams::script().active = true;
    chooseFile("missing.zvr");
    datacommands::openZVRADataFile();
    QDir(dir.path()).mkdir("folder.txt");
    datacommands::openDocument(path("folder.txt"));
    EXPECT_EQ(alerts(),
              (QStringList{path("missing.zvr") + " could not be opened: No such file or directory.",
                           path("folder.txt") + " could not be opened: Is a directory."}));
    EXPECT_EQ(snapshot(), before);
}

// A pipe or a device would block the read or never end: each is refused at once, whichever reader
// its name leads to, and the grid stays as it was. (Were a pipe opened, this test would hang.)
TEST_F(DataCommands, PipesAndDevicesAreRefusedAtOnce) {
    // Named pipes under both extensions, and a link to a device under a text name, so that each
    // reader meets one of them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.zvr")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link("/dev/zero", path("zero.txt")));
    fillTenRows();
    const Snapshot before = snapshot();
    datacommands::openDocument(path("pipe.txt"));
    datacommands::openDocument(path("pipe.zvr"));
    chooseFile("zero.txt");
    datacommands::openTabDelimText();
    const QString refused = " could not be opened: Not a regular file.";
    EXPECT_EQ(alerts(), (QStringList{path("pipe.txt") + refused, path("pipe.zvr") + refused,
                                     path("zero.txt") + refused}));
    EXPECT_EQ(buttons(), (QStringList{"OK", "OK", "OK"}));
    EXPECT_EQ(snapshot(), before);
}

// A document named on the command line may be a relative name: the message names the whole path.
TEST_F(DataCommands, TheOpenFailureNamesTheWholePath) {
    // The relative name is resolved against the working folder at the time of the open, so the
    // folder is switched for the call and put back before the checks.
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    datacommands::openDocument("absent.txt");
    QDir::setCurrent(working);
    EXPECT_EQ(alerts(),
              QStringList{path("absent.txt") + " could not be opened: No such file or directory."});
}

// The empty row 2 between filled rows is written as "\t\r\n", and nothing is written after the
// last filled row, row 4.
TEST_F(DataCommands, SavedTabTextHasTheExactBytes) {
    fill({{1, "12", "0"}, {3, "13", "1"}, {4, "", "B"}});
    chooseFile("data");
    datacommands::saveTabDelimText();
    EXPECT_EQ(readFile("data.txt"), QByteArray("12\t0\r\n\t\r\n13\t1\r\n\tB\r\n"));
    EXPECT_TRUE(Module1::datasaved);

    // An empty grid still creates the file, with zero bytes, and a name that already has an
    // extension keeps it.
    dataGrid().open();
    Module1::datasaved = false;
    chooseFile("empty.asc");
    datacommands::saveTabDelimText();
    QFile empty(path("empty.asc"));
    EXPECT_TRUE(empty.exists());
    EXPECT_EQ(empty.size(), 0);
    EXPECT_TRUE(Module1::datasaved);
}

TEST_F(DataCommands, TabTextOpensTheSameWithCrLfCrOrLfLineEnds) {
    fill({{1, "12", "0"}, {2, "", "1"}, {3, "é", ""}});
    const Snapshot expected = snapshot();
    // The stale "old" texts in rows 1 and 150 must be gone after each open, so the import replaces
    // the whole grid and does not merge into it.
    for (const char* lineEnd : {"\r\n", "\r", "\n"}) {
        dataGrid().open();
        fill({{1, "old", "old"}, {150, "old", "old"}});
        const std::string end = lineEnd;
        writeFile("in.txt", bytesOf("12\t0" + end + "\t1" + end + "é" + end));
        Module1::datasaved = true;
        chooseFile("in.txt");
        datacommands::openTabDelimText();
        // int(end.back()) labels the case 10 or 13 by its last line-end byte.
        EXPECT_EQ(snapshot(), expected) << "line end " << int(end.back());
        EXPECT_TRUE(Module1::datasaved);
    }

    // Text the program did not write: a byte-order mark is dropped, Latin-1 is recognised.
    writeFile("latin.txt", QByteArray("\xEF\xBB\xBF"
                                      "5\tA\r\n"));
    chooseFile("latin.txt");
    datacommands::openTabDelimText();
    EXPECT_EQ(dataGrid().cell(1, dv), "5");
    writeFile("latin.txt", QByteArray("caf\xE9\tA\r\n"));
    chooseFile("latin.txt");
    datacommands::openTabDelimText();
    EXPECT_EQ(dataGrid().cell(1, dv), "café");
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DataCommands, ImportTellsHowManyLinesWereLeftOut) {
    std::string text;
    for (int l = 1; l <= 201; ++l) {
        text += std::to_string(l) + "\tA\r\n";
    }
    writeFile("long.txt", bytesOf(text));
    chooseFile("long.txt");
    datacommands::openTabDelimText();
    EXPECT_EQ(dataGrid().cell(199, dv), "199");
    EXPECT_EQ(alerts(), QStringList{"The grid holds 199 rows; 2 more lines were left out."});
    EXPECT_EQ(buttons(), QStringList{"OK"});

    QString pasted;
    // 200 lines leave one out, and the notice switches to the singular.
    for (int l = 1; l <= 200; ++l) {
        pasted += QString::number(l) + "\n";
    }
    QGuiApplication::clipboard()->setText(pasted);
    answer({AlertAnswer::Action});
    datacommands::editPasteDVData();
    EXPECT_EQ(alerts().last(), "The grid holds 199 rows; 1 more line was left out.");
}

// A line of 20 MiB gives a cell of the 255 bytes a data file holds, and one notice tells of it and
// of left-out lines, whichever happened.
TEST_F(DataCommands, ImportTellsHowManyFieldsWereCut) {
    // 20 << 20 is 20 MiB of '7's, cut to the first 255 bytes, while the phase field after the tab
    // still arrives whole.
    writeFile("wide.txt", bytesOf(std::string(20 << 20, '7') + "\t1\r\n"));
    chooseFile("wide.txt");
    datacommands::openTabDelimText();
    EXPECT_EQ(dataGrid().cell(1, dv), std::string(255, '7'));
    EXPECT_EQ(dataGrid().cell(1, ph), "1");
    EXPECT_EQ(alerts(),
              QStringList{"A cell holds at most 255 bytes; 1 longer field was cut short."});
    EXPECT_EQ(buttons(), QStringList{"OK"});

    // Clipboard text: a 255-byte cell ending in whole characters ("é" is 2 bytes), both notices.
    QString pasted = QString(300, u'\u00e9') + "\t" + QString(256, u'2') + "\n";
    for (int l = 2; l <= 201; ++l) {
        pasted += QString::number(l) + "\n";
    }
    QGuiApplication::clipboard()->setText(pasted);
    answer({AlertAnswer::Action});
    datacommands::editPasteData();
    EXPECT_EQ(dataGrid().cell(1, dv), QString(127, u'\u00e9').toStdString());
    EXPECT_EQ(dataGrid().cell(1, ph), std::string(255, '2'));
    EXPECT_EQ(
        alerts().last(),
        "The grid holds 199 rows; 2 more lines were left out. A cell holds at most 255 bytes; "
        "2 longer fields were cut short.");
}

TEST_F(DataCommands, HandedOverDocumentsGoByTheirNameToImportOrDataFileReader) {
    // The ".TXT" extension in upper case still leads to the text import.
    writeFile("a.TXT", "7\t1\r\n");
    datacommands::openDocument(path("a.TXT"));
    EXPECT_EQ(dataGrid().cell(1, dv), "7");
    EXPECT_EQ(dataGrid().cell(1, ph), "1");

    fill({{1, "12", "0"}});
    chooseFile("saved.zvr");
    datacommands::saveZVRADataFile();
    // With no extension at all, the renamed file still goes to the data-file reader.
    QFile::rename(path("saved.zvr"), path("saved"));
    dataGrid().open();
    datacommands::openDocument(path("saved"));
    EXPECT_EQ(dataGrid().cell(1, dv), "12");

    // Tab text under any other name is no data file.
    writeFile("data.csv", "5\t1\r\n");
    const Snapshot before = snapshot();
    // The refused file must leave the flag set as well as the grid unchanged.
    Module1::datasaved = true;
    datacommands::openDocument(path("data.csv"));
    EXPECT_EQ(alerts(), QStringList{"This does not appear to be a Velmor file."});
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(Module1::datasaved);
}

TEST_F(DataCommands, CancelledChoosersChangeNothing) {
    fillTenRows();
    const Snapshot before = snapshot();
    for (const bool flag : {false, true}) {
        Module1::datasaved = flag;
        Module1::outputsaved = flag;
        // Each command takes a parent widget, passed as null; every chooser is answered with a
        // cancel.
        for (auto command : {&datacommands::openZVRADataFile, &datacommands::saveZVRADataFile,
                             &datacommands::openTabDelimText, &datacommands::saveTabDelimText}) {
            chooseFile("");
            command(nullptr);
        }
        // Neither flag moves in either starting state, and the empty folder shows nothing was
        // written.
        EXPECT_EQ(Module1::datasaved, flag);
        EXPECT_EQ(Module1::outputsaved, flag);
    }
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DataCommands, SaveFailuresAreReportedAndLeaveTheDataUnsaved) {
    fillTenRows();
    // The folder named in the path does not exist, so the save fails when the file is created.
    chooseFile("no-such-folder/data.zvr");
    datacommands::saveZVRADataFile();
    QDir(dir.path()).mkdir("folder.txt");
    chooseFile("folder.txt");
    datacommands::saveTabDelimText();
    EXPECT_EQ(alerts(),
              (QStringList{"The data could not be saved to " + path("no-such-folder/data.zvr") +
                               ": No such file or directory.",
                           "The data could not be saved to " + path("folder.txt") +
                               ": Filename refers to a directory."}));
    EXPECT_EQ(buttons(), (QStringList{"OK", "OK"}));
    EXPECT_FALSE(Module1::datasaved);

    // A cell too long for the data file refuses the save before a name is asked for.
    seams::resetScript();
    seams::script().active = true;
    // Rows 12 and 40 both hold cells that are too long, but the notice names only row 12, the
    // first one.
    fill({{12, std::string(256, '9'), ""}, {40, "", std::string(300, 'p')}});
    chooseFile("long.zvr");
    datacommands::saveZVRADataFile();
    EXPECT_EQ(
        alerts(),
        QStringList{"A cell in row 12 is longer than 255 bytes; the data file was not saved."});
    // The queued name is still waiting, which shows no chooser was shown.
    EXPECT_EQ(seams::script().fileNames.size(), 1u);
    EXPECT_FALSE(QFile::exists(path("long.zvr")));
    EXPECT_FALSE(Module1::datasaved);
}

// A save puts a new regular file in its target's place, which would do away with a pipe: both saves
// refuse one, and it stays a pipe.
TEST_F(DataCommands, SavesOverAPipeAreRefused) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.zvr")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe.txt")).constData(), 0600), 0);
    fillTenRows();
    chooseFile("pipe.zvr");
    datacommands::saveZVRADataFile();
    chooseFile("pipe.txt");
    datacommands::saveTabDelimText();
    EXPECT_EQ(alerts(),
              (QStringList{
                  "The data could not be saved to " + path("pipe.zvr") + ": not a regular file.",
                  "The data could not be saved to " + path("pipe.txt") + ": not a regular file."}));
    EXPECT_EQ(buttons(), (QStringList{"OK", "OK"}));
    EXPECT_FALSE(Module1::datasaved);
    // lstat looks at the entry itself, so a pipe replaced by a file or a link would fail this
    // check.
    for (const char* name : {"pipe.zvr", "pipe.txt"}) {
        struct stat status {};
        ASSERT_EQ(::lstat(QFile::encodeName(path(name)).constData(), &status), 0) << name;
        EXPECT_TRUE(S_ISFIFO(status.st_mode)) << name;
    }
    // Exactly the two pipes remain, so no new or temporary file was left beside them.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              2);
}

TEST_F(DataCommands, ASaveOnAFullDiskKeepsTheOldFileAndLeavesTheDataUnsaved) {
    fillTenRows();
    const std::pair<QString, void (*)(QWidget*)> saves[] = {
        {"data.zvr", &datacommands::saveZVRADataFile},
        {"data.txt", &datacommands::saveTabDelimText},
    };
    // Each save runs over an existing file; a fresh script per save keeps each save's alert on its
    // own.
    for (const auto& [name, save] : saves) {
        seams::resetScript();
        seams::script().active = true;
        writeFile(name, "the old bytes");
        Module1::datasaved = false;
        {
            // The scope limits the full-disk condition to this one save, so the checks below read
            // the file normally.
            const FullDisk disk(8);
            chooseFile(name);
            save(nullptr);
        }
        EXPECT_EQ(readFile(name), "the old bytes") << name.toStdString();
        EXPECT_EQ(alerts(), QStringList{"The data could not be saved to " + path(name) +
                                        ": No space left on device."});
        EXPECT_EQ(buttons(), QStringList{"OK"});
        EXPECT_FALSE(Module1::datasaved);
    }
}

TEST_F(DataCommands, CopyCommandsPutTheirTextsOnTheClipboard) {
    // DV is filled in rows 1, 2 and 4 only, while the phase runs on to row 20. Each copy ends at
    // the last non-empty cell of its own columns, and rows are separated by "\r".
    fill({{1, "a", "1"}, {2, "b", "1"}, {4, "d", "2"}});
    for (int r = 5; r <= 20; ++r) {
        fill({{r, "", "x"}});
    }
    QClipboard* clipboard = QGuiApplication::clipboard();

    datacommands::editCopyDVColumn();
    // Rows 1 to 4 give "a", "b", an empty row 3 and "d"; the rows below, which have no DV, are
    // left out.
    EXPECT_EQ(clipboard->text(), "a\rb\r\rd\r");
    EXPECT_FALSE(Module1::datasaved);

    datacommands::editCopyPhaseColumn();
    // Four rows plus the 16 "x" rows from 5 to 20.
    EXPECT_EQ(clipboard->text(), "1\r1\r\r2\r" + QString("x\r").repeated(16));
    EXPECT_FALSE(Module1::datasaved);

    datacommands::editCopyBothColumns();
    EXPECT_EQ(clipboard->text(), "a\t1\rb\t1\r\t\rd\t2\r" + QString("\tx\r").repeated(16));
    // Only the two-column copy is expected to set the flag.
    EXPECT_TRUE(Module1::datasaved);

    dataGrid().open();
    // On an empty grid each copy still replaces the clipboard text, leaving it empty.
    for (auto command : {&datacommands::editCopyDVColumn, &datacommands::editCopyPhaseColumn,
                         &datacommands::editCopyBothColumns}) {
        clipboard->setText("earlier");
        command();
        EXPECT_EQ(clipboard->text(), "");
    }
    EXPECT_TRUE(alerts().isEmpty());
}

TEST_F(DataCommands, PasteCommandsReplaceTheirColumnsOnlyWhenConfirmed) {
    struct Case {
        const char* what;
        void (*command)();
        std::vector<int> columns;  // the columns the clipboard's first fields land in
    };
    const Case cases[] = {
        {"Paste Data", &datacommands::editPasteData, {dv, ph}},
        {"Paste DV Data", &datacommands::editPasteDVData, {dv}},
        {"Paste Phase Data", &datacommands::editPhasePhaseData, {ph}},
    };
    const char* const question =
        "Are you sure you want to replace the data with the text from the clipboard?";
    for (const Case& c : cases) {
        dataGrid().open();
        fillTenRows();
        const Snapshot before = snapshot();
        QGuiApplication::clipboard()->setText("1\t2\r\n3\t4\r\n");
        // Both Cancel and the close box refuse, and a refusal leaves the grid, the flag and the
        // clipboard as they were.
        for (const AlertAnswer refusal : {AlertAnswer::Cancel, AlertAnswer::CloseBox}) {
            seams::resetScript();
            seams::script().active = true;
            answer({refusal});
            Module1::datasaved = true;
            c.command();
            EXPECT_EQ(alerts(), QStringList{question}) << c.what;
            EXPECT_EQ(buttons(), QStringList{"Replace"}) << c.what;
            EXPECT_EQ(snapshot(), before) << c.what;
            EXPECT_TRUE(Module1::datasaved) << c.what;
            EXPECT_EQ(QGuiApplication::clipboard()->text(), "1\t2\r\n3\t4\r\n") << c.what;
        }

        answer({AlertAnswer::Action});
        c.command();
        EXPECT_FALSE(Module1::datasaved) << c.what;
        Snapshot expected = before;
        // The confirmed paste empties every observation row of its columns before writing the
        // clipboard's two lines. A one-column paste takes only each line's first field ("1" and
        // "3"), while Paste Data puts the second field ("2" and "4") in the phase column.
        for (std::size_t i = 0; i < c.columns.size(); ++i) {
            const int column = c.columns[i];
            for (int r = 1; r <= 199; ++r) {
                expected[r][column] = "";
            }
            expected[1][column] = i == 0 ? "1" : "2";
            expected[2][column] = i == 0 ? "3" : "4";
        }
        EXPECT_EQ(snapshot(), expected) << c.what;
    }
}

TEST_F(DataCommands, PasteOfAClipboardWithoutTextChangesNothing) {
    fillTenRows();
    const Snapshot before = snapshot();
    Module1::datasaved = true;
    // Both pastes are confirmed, and the question is asked both times, yet neither the missing
    // text nor the empty text changes the grid or the flag.
    answer({AlertAnswer::Action, AlertAnswer::Action});
    datacommands::editPasteData();
    QGuiApplication::clipboard()->setText("");
    datacommands::editPhasePhaseData();
    EXPECT_EQ(alerts().size(), 2);
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(Module1::datasaved);
}

TEST(DataCommandsPaste, ReadsTheClipboardOnlyAfterTheUserConfirms) {
    Module1::reset();
    dataGrid().open();
    QGuiApplication::clipboard()->setText("before");
    // The real alert: while it is up, the clipboard changes; the paste must take the new text.
    QTimer::singleShot(0, [] {
        QGuiApplication::clipboard()->setText("after");
        warning::instance()->pb1->click();
    });
    datacommands::editPasteDVData();
    EXPECT_EQ(dataGrid().cell(1, dv), "after");
}

TEST_F(DataCommands, RowAndColumnCommandsAskTheirQuestionsAndCancelLeavesAll) {
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* question;
        const char* button;
        std::function<void(Snapshot&)> change;
    };
    // Returns a change that empties one column in rows 1 to 199, leaving the heading row and the
    // row numbers.
    const auto clearColumn = [](int column) {
        return [column](Snapshot& s) {
            for (int r = 1; r <= 199; ++r)
                s[r][column] = "";
        };
    };
    const Case cases[] = {
        {"Delete Row", [] { datacommands::dataDeleteRow(5); },
         "Are you sure you want to delete the row?", "Delete",
         [](Snapshot& s) {
             // Deleting row 5 moves rows 6 to 199 up by one and leaves row 199 empty.
             for (int r = 5; r < 199; ++r) {
                 s[r][dv] = s[r + 1][dv];
                 s[r][ph] = s[r + 1][ph];
             }
             s[199][dv] = s[199][ph] = "";
         }},
        {"Clear Row", [] { datacommands::dataClearRow(3); },
         "Are you sure you want to clear the data from the selected row?", "Erase",
         [](Snapshot& s) { s[3][dv] = s[3][ph] = ""; }},
        {"Clear DV Column", &datacommands::dataClearColumn,
         "Are you sure you want to erase the data from the DV column?", "Delete", clearColumn(dv)},
        {"Clear Phase Column", &datacommands::dataClearPhaseColumn,
         "Are you sure you want to erase the data from the Phase column?", "Delete",
         clearColumn(ph)},
        {"Clear All Data", &datacommands::dataClearAllData,
         "Are you sure you want to erase all of the data?", "Delete",
         [&](Snapshot& s) {
             clearColumn(dv)(s);
             clearColumn(ph)(s);
         }},
    };
    for (const Case& c : cases) {
        dataGrid().open();
        fillTenRows();
        const Snapshot before = snapshot();
        // The close box refuses also right after a confirmed alert.
        seams::resetScript();
        seams::script().active = true;
        // The first call is answered with Cancel and the second with the close box, so each
        // command runs twice and asks twice.
        answer({AlertAnswer::Cancel, AlertAnswer::CloseBox});
        Module1::confirmed = true;
        Module1::datasaved = true;
        c.command();
        c.command();
        EXPECT_EQ(alerts(), (QStringList{c.question, c.question})) << c.what;
        EXPECT_EQ(buttons(), (QStringList{c.button, c.button})) << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        EXPECT_TRUE(Module1::datasaved) << c.what;

        // The third call confirms, and the command's expected change is applied to the earlier
        // snapshot for comparison.
        answer({AlertAnswer::Action});
        c.command();
        Snapshot expected = before;
        c.change(expected);
        EXPECT_EQ(snapshot(), expected) << c.what;
        EXPECT_FALSE(Module1::datasaved) << c.what;
    }
}

TEST_F(DataCommands, DeleteRowRenumbersAndKeeps199ObservationRows) {
    fillTenRows();
    answer({AlertAnswer::Action});
    datacommands::dataDeleteRow(5);
    // Rows 1 to 4 keep their values; rows 5 to 9 now hold what rows 6 to 10 held (60 to 100, phase
    // "B").
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(dataGrid().cell(r, dv), std::to_string(10 * r));
    }
    for (int r = 5; r <= 9; ++r) {
        EXPECT_EQ(dataGrid().cell(r, dv), std::to_string(10 * (r + 1)));
        EXPECT_EQ(dataGrid().cell(r, ph), "B");
    }
    for (int r = 10; r <= 199; ++r) {
        EXPECT_EQ(dataGrid().cell(r, dv), "");
        EXPECT_EQ(dataGrid().cell(r, ph), "");
    }
    // The row numbers in column 0 stay 1 to 199 after the shift.
    for (int r = 1; r <= 199; ++r) {
        EXPECT_EQ(dataGrid().cell(r, 0), std::to_string(r));
    }
    EXPECT_EQ(dataGrid().cell(0, 0), "Time");

    fill({{199, "last", "L"}});
    answer({AlertAnswer::Action});
    // Deleting the last row empties it in place and keeps its number and its editable cells.
    datacommands::dataDeleteRow(199);
    EXPECT_EQ(dataGrid().cell(199, 0), "199");
    EXPECT_EQ(dataGrid().cell(199, dv), "");
    EXPECT_EQ(dataGrid().cell(199, ph), "");
    EXPECT_TRUE(GridModel::isEditable(199, dv));
}

TEST_F(DataCommands, DeleteAndClearRowWithoutAnObservationRowSelectedDoNothing) {
    fillTenRows();
    const Snapshot before = snapshot();
    Module1::datasaved = true;
    // -1 stands for no selection, 0 for the heading row and 200 for a row past the last one; no
    // question is asked, so the queued Action is never used.
    for (const int row : {-1, 0, 200}) {
        answer({AlertAnswer::Action});
        datacommands::dataDeleteRow(row);
        datacommands::dataClearRow(row);
    }
    EXPECT_TRUE(alerts().isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(Module1::datasaved);
}

TEST_F(DataCommands, QuitAsksAboutUnsavedOutputThenUnsavedData) {
    const QString outputQuestion = "Are you sure you want to Quit without saving your output?";
    const QString dataQuestion = "Are you sure you want to Quit without saving your data?";
    struct Case {
        bool outputsaved;
        bool datasaved;
        std::vector<AlertAnswer> answers;
        QStringList questions;
        bool quits;
        bool outputsavedAfter;
    };
    // The output question comes first; a refusal there ends the decision without asking about the
    // data. Confirming it sets outputsaved even when the data question is then refused, while
    // datasaved never changes.
    const Case cases[] = {
        {true, true, {}, {}, true, true},
        {true, false, {AlertAnswer::Action}, {dataQuestion}, true, true},
        {true, false, {AlertAnswer::Cancel}, {dataQuestion}, false, true},
        {false, true, {AlertAnswer::Action}, {outputQuestion}, true, true},
        {false, true, {AlertAnswer::CloseBox}, {outputQuestion}, false, false},
        {false,
         false,
         {AlertAnswer::Action, AlertAnswer::Action},
         {outputQuestion, dataQuestion},
         true,
         true},
        {false,
         false,
         {AlertAnswer::Action, AlertAnswer::Cancel},
         {outputQuestion, dataQuestion},
         false,
         true},
        {false, false, {AlertAnswer::Cancel}, {outputQuestion}, false, false},
    };
    for (const Case& c : cases) {
        seams::resetScript();
        seams::script().active = true;
        seams::script().alertAnswers.assign(c.answers.begin(), c.answers.end());
        Module1::outputsaved = c.outputsaved;
        Module1::datasaved = c.datasaved;
        const std::string label = "output " + std::to_string(c.outputsaved) + ", data " +
                                  std::to_string(c.datasaved) + ", " +
                                  std::to_string(c.answers.size()) + " answers";
        EXPECT_EQ(datacommands::fileQuitDecision(), c.quits) << label;
        EXPECT_EQ(alerts(), c.questions) << label;
        EXPECT_EQ(buttons(), QStringList(c.questions.size(), "Quit")) << label;
        EXPECT_EQ(Module1::outputsaved, c.outputsavedAfter) << label;
        EXPECT_EQ(Module1::datasaved, c.datasaved) << label;
    }
}

TEST(DataCommandsQuit, RealAlertsAskOneAfterTheOther) {
    Module1::reset();
    // Output question confirmed, data question closed by its close box.
    int answered = 0;
    // Reschedules itself until the alert is visible. It then confirms the first question with pb1
    // and closes the second with the close box.
    std::function<void()> answerNext = [&] {
        warning* alert = warning::instance();
        if (!alert->isVisible()) {
            QTimer::singleShot(0, answerNext);
            return;
        }
        if (answered++ == 0) {
            alert->pb1->click();
            QTimer::singleShot(0, answerNext);
        } else {
            alert->close();
        }
    };
    QTimer::singleShot(0, answerNext);
    // The closed data question stops the quit, but the confirmed output question has already set
    // outputsaved.
    EXPECT_FALSE(datacommands::fileQuitDecision());
    EXPECT_EQ(answered, 2);
    EXPECT_TRUE(Module1::outputsaved);
}

}  // namespace
