/*
 * Checks the shared menu bar built at start-up against a fixed expected tree, and checks which
 * items are enabled. walk flattens the bar's actions depth-first, so each submenu's items come
 * right after the entry that opens them. Each Entry records the parent's object name, the action's
 * own name, its caption, its shortcut and a Kind. The tests compare that flattened list entry by
 * entry with expectedTree, look each name up through Menu::item, and check enabled states before
 * and after the menus are opened.
 */
#include "app/menu.h"

#include <QAction>
#include <QMenu>

#include "frame_fixture.h"

namespace {

// Kind is decided from the action alone, so two actions with the same name and caption but
// different roles still compare unequal.
enum class Kind { Menu, Command, Standard, Separator, Placeholder };

// The defaulted equality compares all five fields, so a mismatch in any of them fails the test and
// is printed through operator<< below.
struct Entry {
    QString parent;  // "" for the bar
    QString name;
    QString caption;
    QString shortcut;
    Kind kind;

    bool operator==(const Entry&) const = default;
};

// Prints the kind as its enum number, 0 for Menu through 4 for Placeholder, so gtest failure
// messages can show an Entry.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
    return out << e.parent.toStdString() << " > " << e.name.toStdString() << " \""
               << e.caption.toStdString() << "\" [" << e.shortcut.toStdString() << "] "
               << static_cast<int>(e.kind);
}

// Matched by object name, not caption, so the Paste item with caption "Paste Text" still counts as
// standard.
const QStringList standardItems = {"EditCut", "EditCopy", "EditPaste", "EditClear"};

// Pre-order recursion: an action is appended before the contents of its submenu, and nested
// submenus such as FileOpen under File are walked to any depth.
void walk(const QList<QAction*>& actions, const QString& parent, QList<Entry>& out) {
    for (QAction* action : actions) {
        // The tests run in this order, so a separator is never a Placeholder, and an action with
        // empty text is a Placeholder even if it carries a submenu.
        Kind kind = Kind::Command;
        if (action->isSeparator()) {
            kind = Kind::Separator;
        } else if (action->text().isEmpty()) {
            kind = Kind::Placeholder;
        } else if (action->menu()) {
            kind = Kind::Menu;
        } else if (standardItems.contains(action->objectName())) {
            kind = Kind::Standard;
        }
        out << Entry{parent, action->objectName(), action->text(),
                     action->shortcut().toString(QKeySequence::PortableText), kind};
        // The submenu action's object name becomes the children's parent, which is why
        // expectedTree uses names like "UntitledMenu7" rather than captions.
        if (action->menu()) {
            walk(action->menu()->actions(), action->objectName(), out);
        }
    }
}

// Builds a fresh list on each call, so it reflects the bar's current actions.
QList<Entry> menuTree() {
    QList<Entry> tree;
    walk(Menu::instance()->actions(), "", tree);
    return tree;
}

using M = Kind;
// Placeholders close each menu and frame the bar itself, and separators also carry object names;
// both must appear in exactly this order.
const QList<Entry> expectedTree = {
    {"", "UntitledMenu9", "", "", M::Placeholder},
    {"", "UntitledMenu7", "File", "", M::Menu},
    {"UntitledMenu7", "FileOpen", "Open", "", M::Menu},
    {"FileOpen", "OpenTabDelimText", "Tab-Delim Text", "Ctrl+T", M::Command},
    {"FileOpen", "OpenZVRADataFile", "Velmor Data File", "Ctrl+O", M::Command},
    {"FileOpen", "UntitledMenu17", "", "", M::Placeholder},
    {"UntitledMenu7", "FileSave", "Save", "", M::Menu},
    {"FileSave", "SaveTabDelimText", "Tab-Delim Text", "Ctrl+B", M::Command},
    {"FileSave", "SaveZVRADataFile", "Velmor Data File", "Ctrl+S", M::Command},
    {"FileSave", "UntitledMenu16", "", "", M::Placeholder},
    {"UntitledMenu7", "UntitledMenu8", "", "", M::Separator},
    {"UntitledMenu7", "FileQuit", "Quit", "Ctrl+Q", M::Command},
    {"UntitledMenu7", "UntitledMenu15", "", "", M::Placeholder},
    {"", "UntitledMenu4", "Edit", "", M::Menu},
    {"UntitledMenu4", "EditCut", "Cut", "Ctrl+X", M::Standard},
    {"UntitledMenu4", "EditCopy", "Copy", "Ctrl+C", M::Standard},
    {"UntitledMenu4", "EditPaste", "Paste Text", "Ctrl+V", M::Standard},
    {"UntitledMenu4", "EditClear", "Clear", "", M::Standard},
    {"UntitledMenu4", "UntitledMenu6", "", "", M::Separator},
    {"UntitledMenu4", "EditPasteData", "Paste Data", "Ctrl+D", M::Command},
    {"UntitledMenu4", "EditPasteDVData", "Paste DV Data", "Ctrl+1", M::Command},
    {"UntitledMenu4", "EditPhasePhaseData", "Paste Phase Data", "Ctrl+2", M::Command},
    {"UntitledMenu4", "UntitledMenu5", "", "", M::Separator},
    {"UntitledMenu4", "EditCopyBothColumns", "Copy Data", "", M::Command},
    {"UntitledMenu4", "EditCopyDVColumn", "Copy DV Data", "", M::Command},
    {"UntitledMenu4", "EditCopyPhaseColumn", "Copy Phase Data", "", M::Command},
    {"UntitledMenu4", "UntitledMenu14", "", "", M::Placeholder},
    {"", "UntitledMenu1", "Data", "", M::Menu},
    {"UntitledMenu1", "DataDeleteRow", "Delete Row", "", M::Command},
    {"UntitledMenu1", "DataClearRow", "Clear Row", "", M::Command},
    {"UntitledMenu1", "UntitledMenu3", "", "", M::Separator},
    {"UntitledMenu1", "DataClearColumn", "Clear DV Column", "", M::Command},
    {"UntitledMenu1", "DataClearPhaseColumn", "Clear Phase Column", "", M::Command},
    {"UntitledMenu1", "UntitledMenu2", "", "", M::Separator},
    {"UntitledMenu1", "DataClearAllData", "Clear All Data", "", M::Command},
    {"UntitledMenu1", "UntitledMenu13", "", "", M::Placeholder},
    {"", "UntitledMenu0", "Analyses", "", M::Menu},
    {"UntitledMenu0", "AnalysesSimulationTest", "Simulation Test", "", M::Command},
    {"UntitledMenu0", "AnalysesCrossCorrelation", "Cross Correlation", "", M::Command},
    {"UntitledMenu0", "AnalysesDescriptives", "Descriptives", "", M::Command},
    {"UntitledMenu0", "AnalysesAutocorrelation", "Autocorrelation", "", M::Command},
    {"UntitledMenu0", "AnalysesPearsonr", "Pearson-r", "", M::Command},
    {"UntitledMenu0", "AnalysesSpearmanRho", "Spearman-Rho", "", M::Command},
    {"UntitledMenu0", "UntitledMenu12", "", "", M::Placeholder},
    {"UntitledMenu0", "UntitledMenu11", "", "", M::Placeholder},
    {"", "UntitledMenu10", "", "", M::Placeholder},
};

using MenuBar = Frame;

TEST_F(MenuBar, HoldsEveryMenuAndItemInOrder) {
    startFrame();
    const QList<Entry> tree = menuTree();
    // Checked with ASSERT first, so the index loop below never reads past either list.
    ASSERT_EQ(tree.size(), expectedTree.size());
    for (qsizetype i = 0; i < tree.size(); ++i) {
        EXPECT_EQ(tree[i], expectedTree[i]) << "at " << i;
    }
    // Every expected name, separators and placeholders included, must be found by Menu::item and
    // resolve to an action with that same object name.
    for (const Entry& e : expectedTree) {
        EXPECT_EQ(Menu::instance()->item(e.name)->objectName(), e.name);
    }
    EXPECT_EQ(Menu::instance()->item("FileQuit")->menuRole(), QAction::QuitRole);
}

// Commands, submenus and the standard items are always available; placeholders never are.
TEST_F(MenuBar, CommandItemsAreAlwaysEnabledAndPlaceholdersNever) {
    startFrame();
    // Only the enabled state is checked here; separators are skipped.
    auto check = [](const char* when) {
        for (const Entry& e : menuTree()) {
            if (e.kind == Kind::Separator) {
                continue;
            }
            EXPECT_EQ(Menu::instance()->item(e.name)->isEnabled(), e.kind != Kind::Placeholder)
                << e << " " << when;
        }
    };
    check("after start-up");
    // These four names are the File, Edit, Data and Analyses menus in expectedTree.
    for (const char* top : {"UntitledMenu7", "UntitledMenu4", "UntitledMenu1", "UntitledMenu0"}) {
        // Emitting aboutToShow runs whatever the menus do on opening without showing a popup; the
        // second check proves that this does not change any item's enabled state.
        emit Menu::instance()->item(top)->menu()->aboutToShow();
    }
    check("after the menus opened");
}

TEST_F(MenuBar, OneBarServesTheApplicationAndTheDataWindow) {
    startFrame();
    EXPECT_EQ(window->menuBar(), Menu::instance());
    EXPECT_EQ(App::instance()->menuBar(), Menu::instance());
    // The item is disabled through the shared bar, and then Event_EnableMenuItems must turn it
    // back on.
    Menu::instance()->item("DataDeleteRow")->setEnabled(false);
    App::instance()->Event_EnableMenuItems();
    // The item is looked up by object name through the window's own bar, which only sees the
    // change if the two bars are the same object.
    EXPECT_TRUE(window->menuBar()->findChild<QAction*>("DataDeleteRow")->isEnabled());
}

}  // namespace
