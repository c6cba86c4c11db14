/*
 * Tests the application's start-up state, its quit behaviour, its menu dispatch and the file
 * types' chooser filters, on the Frame fixture. RecordingApp overrides the handler of each item in
 * commandItems to log the item's name and the grid's row 5 value cell. A test can then see which
 * handler a menu action, shortcut or close reached, and what the grid held at that moment. Alert
 * answers and file names come from the seams script, and dialogs are driven or closed by
 * zero-delay timers.
 */
#include "app/app.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>

#include "app/menu.h"
#include "core/grid_model.h"
#include "frame_fixture.h"
#include "shell/file_types.h"
#include "shell/splashwin.h"

namespace {

// The command items in the order their handlers are registered.
const QStringList commandItems = {
    "AnalysesDescriptives",
    "AnalysesAutocorrelation",
    "AnalysesPearsonr",
    "AnalysesSpearmanRho",
    "AnalysesSimulationTest",
    "OpenTabDelimText",
    "EditPasteData",
    "DataDeleteRow",
    "DataClearColumn",
    "DataClearPhaseColumn",
    "DataClearRow",
    "DataClearAllData",
    "EditCopyDVColumn",
    "EditCopyPhaseColumn",
    "EditCopyBothColumns",
    "EditPhasePhaseData",
    "EditPasteDVData",
    "SaveZVRADataFile",
    "OpenZVRADataFile",
    "SaveTabDelimText",
    "FileQuit",
    "AnalysesCrossCorrelation",
};

// Records which handler each chosen item reaches, and what the grid held when it ran.
class RecordingApp : public App {
  public:
    // The names of the handlers reached, in call order; tests take or clear them after each
    // command.
    QStringList calls;
    // Row 5, column 1 of the grid, as the last recorded handler read it.
    std::string dvOfRow5;

// Each expansion overrides item_Action to log the item, read row 5 and return false, without
// calling App's handler, so no command changes the data or ends the program.
#define RECORD(item)                      \
    bool item##_Action() override {       \
        calls << #item;                   \
        dvOfRow5 = dataGrid().cell(5, 1); \
        return false;                     \
    }
    RECORD(AnalysesDescriptives)
    RECORD(AnalysesAutocorrelation)
    RECORD(AnalysesPearsonr)
    RECORD(AnalysesSpearmanRho)
    RECORD(AnalysesSimulationTest)
    RECORD(OpenTabDelimText)
    RECORD(EditPasteData)
    RECORD(DataDeleteRow)
    RECORD(DataClearColumn)
    RECORD(DataClearPhaseColumn)
    RECORD(DataClearRow)
    RECORD(DataClearAllData)
    RECORD(EditCopyDVColumn)
    RECORD(EditCopyPhaseColumn)
    RECORD(EditCopyBothColumns)
    RECORD(EditPhasePhaseData)
    RECORD(EditPasteDVData)
    RECORD(SaveZVRADataFile)
    RECORD(OpenZVRADataFile)
    RECORD(SaveTabDelimText)
    RECORD(FileQuit)
    RECORD(AnalysesCrossCorrelation)
#undef RECORD
};

using StartUp = Frame;

// Module1's flags are empty and false before startFrame and set by it: cps to CRLF, both saved
// flags to true. Row 0 of the grid is its header, with Var1(DV) in column 1, and column 0 numbers
// the rows down to 199.
TEST_F(StartUp, ShowsTheDataWindowAndTheSplashAndSetsTheFlags) {
    EXPECT_EQ(Module1::cps, "");
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_FALSE(Module1::outputsaved);
    startFrame();

    EXPECT_EQ(Module1::cps, "\r\n");
    EXPECT_TRUE(Module1::datasaved);
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_EQ(QCoreApplication::applicationVersion(), "11.0.0");
    ASSERT_NE(App::instance(), nullptr);
    EXPECT_EQ(App::instance()->menuBar(), window->menuBar());

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Data Window");
    const QAbstractItemModel* grid = window->ListBox1->model();
    EXPECT_EQ(grid->data(grid->index(0, 1)).toString(), "Var1(DV)");
    EXPECT_EQ(grid->data(grid->index(199, 0)).toString(), "199");
    EXPECT_EQ(grid->data(grid->index(199, 2)).toString(), "");
    EXPECT_EQ(window->ListBox1->selectedRow(), -1);  // start-up selects no row

    splashwin* splash = splashwin::existing();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->windowTitle(), "Velmor");
}

// With nothing unsaved, FileQuit shows no alert and emits quitRequested once, with exit code 0 as
// its argument.
TEST_F(StartUp, QuitRightAfterStartAsksNothingAndEndsWithCodeZero) {
    startFrame();
    QSignalSpy quit(App::instance(), &App::quitRequested);
    EXPECT_TRUE(App::instance()->menuItemChosen("FileQuit"));
    ASSERT_EQ(quit.count(), 1);
    EXPECT_EQ(quit.first().first().toInt(), 0);
    EXPECT_TRUE(seams::script().alertsShown.isEmpty());
}

TEST_F(StartUp, QuitWithUnsavedDataDoesNotEndTheProgramUnasked) {
    startFrame();
    QSignalSpy quit(App::instance(), &App::quitRequested);
    // Selecting a row clears datasaved, as the next check confirms, so Quit has to ask first, and
    // with no answer scripted nothing is emitted.
    window->ListBox1->selectRow(3);
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_TRUE(App::instance()->menuItemChosen("FileQuit"));
    EXPECT_EQ(quit.count(), 0);
}

TEST_F(StartUp, ClosingTheDataWindowRunsQuit) {
    // The window refuses the close and stays visible, and the only handler reached is FileQuit.
    auto* app = new RecordingApp;
    startFrame();
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(app->calls, QStringList{"FileQuit"});
}

TEST_F(StartUp, EveryHandlerButQuitReturnsFalse) {
    startFrame();
    QSignalSpy quit(App::instance(), &App::quitRequested);
    // A handler that shows a modal dialog returns once it has closed: close each one as it comes
    // up.
    QTimer closer;
    closer.setInterval(0);
    // With interval 0 the timer fires on each pass of whatever event loop a modal dialog runs, and
    // closes the active modal widget if there is one.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    closer.start();
    for (const QString& item : commandItems) {
        // Only FileQuit returns true, and across the whole list quitRequested is emitted once.
        EXPECT_EQ(App::instance()->menuItemChosen(item), item == "FileQuit") << item.toStdString();
    }
    EXPECT_EQ(quit.count(), 1);
}

using Dispatch = Frame;

TEST_F(Dispatch, EachCommandItemReachesTheHandlerOfItsName) {
    auto* app = new RecordingApp;
    startFrame();
    for (const QString& item : commandItems) {
        QAction* action = Menu::instance()->item(item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        // Each trigger must log exactly one call, the item's own name, so takeLast leaves the list
        // empty.
        action->trigger();
        ASSERT_FALSE(app->calls.isEmpty());
        EXPECT_EQ(app->calls.takeLast(), item);
        EXPECT_TRUE(app->calls.isEmpty());
    }
}

TEST_F(Dispatch, ShortcutsReachTheirCommands) {
    auto* app = new RecordingApp;
    startFrame();
    const struct {
        Qt::Key key;
        const char* item;
    } shortcuts[] = {
        {Qt::Key_T, "OpenTabDelimText"}, {Qt::Key_O, "OpenZVRADataFile"},
        {Qt::Key_B, "SaveTabDelimText"}, {Qt::Key_S, "SaveZVRADataFile"},
        {Qt::Key_Q, "FileQuit"},         {Qt::Key_D, "EditPasteData"},
        {Qt::Key_1, "EditPasteDVData"},  {Qt::Key_2, "EditPhasePhaseData"},
    };
    for (const auto& shortcut : shortcuts) {
        // Ctrl plus each key, sent to the grid, must reach that one handler and no other.
        QTest::keyClick(window->ListBox1, shortcut.key, Qt::ControlModifier);
        EXPECT_EQ(app->calls, QStringList{shortcut.item}) << shortcut.item;
        app->calls.clear();
    }
}

TEST_F(Dispatch, StandardEditItemsAndPlaceholdersReachNoHandler) {
    auto* app = new RecordingApp;
    startFrame();
    // Neither triggering these items nor choosing them by name, which returns false, reaches a
    // recorded handler.
    for (const char* item : {"EditCut", "EditCopy", "EditPaste", "EditClear", "UntitledMenu8",
                             "UntitledMenu11", "FileOpen"}) {
        Menu::instance()->item(item)->trigger();
        EXPECT_FALSE(app->menuItemChosen(item)) << item;
    }
    EXPECT_TRUE(app->calls.isEmpty());
}

// The editor holds "33" for row 5 uncommitted while datasaved is still true. Triggering a command
// commits it first, so the handler reads 33, the data turns unsaved and the editor closes.
TEST_F(Dispatch, ACommandSeesTheCellBeingEditedCommitted) {
    auto* app = new RecordingApp;
    startFrame();
    GridView* grid = window->ListBox1;
    const QModelIndex dv5 = grid->model()->index(5, 1);
    grid->edit(dv5);
    auto* editor = qobject_cast<QLineEdit*>(grid->indexWidget(dv5));
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "33");
    EXPECT_TRUE(Module1::datasaved);  // nothing committed yet

    Menu::instance()->item("DataClearRow")->trigger();
    EXPECT_EQ(app->dvOfRow5, "33");
    EXPECT_FALSE(Module1::datasaved);
    EXPECT_FALSE(editor->isVisible());
}

TEST_F(Dispatch, TheStandardEditItemsActOnTheFocusedTextField) {
    startFrame();
    QWidget other;
    auto* line = new QLineEdit(&other);
    auto* text = new QPlainTextEdit(&other);
    auto* layout = new QVBoxLayout(&other);
    layout->addWidget(line);
    layout->addWidget(text);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    line->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), line);

    auto choose = [](const char* item) { Menu::instance()->item(item)->trigger(); };
    // With the line edit focused in another window, selection 1..3 of "hello" copies "ell", Cut
    // leaves "ho", pasting at position 1 restores "hello", and clearing 0..4 leaves "o".
    line->setText("hello");
    line->setSelection(1, 3);
    choose("EditCopy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ell");
    choose("EditCut");
    EXPECT_EQ(line->text(), "ho");
    line->setCursorPosition(1);
    choose("EditPaste");
    EXPECT_EQ(line->text(), "hello");
    line->setSelection(0, 4);
    choose("EditClear");
    EXPECT_EQ(line->text(), "o");

    text->setFocus();
    text->setPlainText("abc");
    text->selectAll();
    choose("EditClear");
    EXPECT_EQ(text->toPlainText(), "");
    text->setPlainText("abc");
    // On a read-only text field, Clear and Cut change nothing.
    text->setReadOnly(true);
    text->selectAll();
    choose("EditClear");
    choose("EditCut");
    EXPECT_EQ(text->toPlainText(), "abc");
}

// Initialize registers two types. A name matches by its last extension only, regardless of case as
// D.TXT shows, so notes.txt.bak matches neither type.
TEST(FileTypes, ChoosersOfferEachTypesExtensions) {
    FileTypes::Initialize();
    ASSERT_EQ(FileTypes::pAllFileTypes().size(), 2);
    EXPECT_EQ(FileTypes::pAllFileTypes()[0].name, "text/plain");
    EXPECT_EQ(FileTypes::pAllFileTypes()[1].name, "application/binary");
    EXPECT_EQ(FileTypes::TextPlain().chooserFilter(), "text/plain (*.asc *.ascii *.text *.txt)");
    EXPECT_EQ(FileTypes::ApplicationBinary().chooserFilter(), "application/binary (*.zvr)");
    for (const char* name : {"a.asc", "b.ascii", "c.text", "D.TXT"}) {
        EXPECT_TRUE(FileTypes::TextPlain().matches(name)) << name;
        EXPECT_FALSE(FileTypes::ApplicationBinary().matches(name)) << name;
    }
    EXPECT_TRUE(FileTypes::ApplicationBinary().matches("series.zvr"));
    EXPECT_FALSE(FileTypes::TextPlain().matches("series.zvr"));
    EXPECT_FALSE(FileTypes::TextPlain().matches("notes.txt.bak"));
}

}  // namespace
