/*
 * Builds the single menu bar and turns a chosen item into either a named signal or a direct edit
 * of the focused text field. instance() creates the bar on demand, and the constructor appends six
 * top-level menus in a fixed order through the add helpers. Those helpers give every menu and
 * action an objectName that item() later finds. Commands start disabled unless marked autoEnabled
 * and report only their name through itemChosen, while the standard editing items bypass that
 * signal and act on the focus widget. Every top-level menu's aboutToShow is forwarded as
 * menuOpening so that enabled states can be refreshed.
 */
#include "app/menu.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "shell/cell_text_bound.h"

// This is a QPointer, so it turns null once the bar is destroyed, and instance() then builds a new
// one.
QPointer<Menu> Menu::current_;

namespace {

// The standard editing items have no command of the program: they act on whatever text field
// has the focus, through its own cut, copy and paste slots, except that a paste into a line edit
// goes through the one cut that every other paste into a field takes (shell/cell_text_bound.h).
void editFocusedText(const QString& name) {
    QWidget* focus = QApplication::focusWidget();
    // With no focused widget, every editing item does nothing.
    if (!focus) {
        return;
    }
    // Only a paste into a line edit is diverted here; cut, copy and clear on it, and paste into
    // other widgets, take the paths below.
    if (auto* line = qobject_cast<QLineEdit*>(focus); line && name == "EditPaste") {
        pasteInto(line, QGuiApplication::clipboard()->text());
        return;
    }
    if (name == "EditClear") {
        if (auto* line = qobject_cast<QLineEdit*>(focus)) {
            // Clear deletes only a selection. Without one, del() is not called, so the character
            // beside the cursor is never removed.
            if (!line->isReadOnly() && line->hasSelectedText()) {
                line->del();
            }
        } else if (auto* text = qobject_cast<QTextEdit*>(focus)) {
            if (!text->isReadOnly()) {
                // textCursor() returns a copy, but removing its selection still edits the
                // document.
                text->textCursor().removeSelectedText();
            }
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(focus)) {
            if (!plain->isReadOnly()) {
                plain->textCursor().removeSelectedText();
            }
        }
        // Clear on any other kind of widget does nothing.
        return;
    }
    // Any name other than Cut or Copy maps to paste. A line edit in focus was already handled
    // above for paste.
    const char* slot = name == "EditCut" ? "cut" : name == "EditCopy" ? "copy" : "paste";
    // The slot is looked up by its signature, for example copy(), and invoked only when the focus
    // widget declares it; a widget without that slot is left alone.
    if (focus->metaObject()->indexOfSlot(QByteArray(slot).append("()").constData()) >= 0) {
        QMetaObject::invokeMethod(focus, slot);
    }
}

}  // namespace

Menu* Menu::instance() {
    if (!current_) {
        current_ = new Menu();
    }
    return current_;
}

// The calls append menus from left to right, so their order is the bar's order. The first and last
// are hidden, empty menus.
Menu::Menu() {
    setObjectName("Menu");
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
    Untitled5();
}

QAction* Menu::item(const QString& name) const {
    // findChildren searches recursively, so it also finds submenu actions and the menus' own
    // actions. The first match in child order is returned, and each call walks the whole tree.
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName() == name) {
            return action;
        }
    }
    return nullptr;
}

QMenu* Menu::addTopMenu(const QString& name, const QString& caption) {
    QMenu* menu = addMenu(caption);
    menu->setObjectName(name);
    // The menu and its action get the same name, so item() finds a menu's action under the menu's
    // name.
    menu->menuAction()->setObjectName(name);
    // The toolkit brings the enabled states up to date whenever a menu opens.
    connect(menu, &QMenu::aboutToShow, this, &Menu::menuOpening);
    return menu;
}

QMenu* Menu::addSubmenu(QMenu* parent, const QString& name, const QString& caption) {
    QMenu* menu = parent->addMenu(caption);
    menu->setObjectName(name);
    menu->menuAction()->setObjectName(name);
    menu->menuAction()->setEnabled(false);  // App::Event_EnableMenuItems enables it
    return menu;
}

QAction* Menu::addCommand(QMenu* parent, const QString& name, const QString& caption,
                          const QString& shortcut, bool autoEnabled) {
    QAction* action = parent->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(shortcut));
    // NoRole keeps the platform from moving the item elsewhere because of its text; Quit is given
    // its role explicitly.
    action->setMenuRole(QAction::NoRole);
    // The item stays disabled until App::Event_EnableMenuItems turns it on; autoEnabled items
    // start enabled.
    action->setEnabled(autoEnabled);
    // The name is captured by value, so the signal carries the name the item was built with.
    connect(action, &QAction::triggered, this, [this, name] { emit itemChosen(name); });
    return action;
}

void Menu::addStandardEditItem(QMenu* parent, const QString& name, const QString& caption,
                               const QString& shortcut) {
    QAction* action = parent->addAction(caption);
    action->setObjectName(name);
    action->setShortcut(QKeySequence(shortcut));
    action->setMenuRole(QAction::NoRole);
    // These items never emit itemChosen, so no handler, open-edit commit or series reload follows
    // them. They keep the default enabled state.
    connect(action, &QAction::triggered, this, [name] { editFocusedText(name); });
}

void Menu::addSeparator(QMenu* parent, const QString& name) {
    parent->addSeparator()->setObjectName(name);
}

QAction* Menu::addPlaceholder(QMenu* parent, const QString& name) {
    QAction* action = parent->addAction(QString());
    action->setObjectName(name);
    action->setMenuRole(QAction::NoRole);
    action->setEnabled(false);
    action->setVisible(false);  // an empty, never enabled row would only be clutter
    return action;
}

void Menu::Untitled0() {
    // With an empty caption and a hidden, disabled action, this menu takes a place in the bar but
    // shows nothing.
    QMenu* placeholder = addTopMenu("UntitledMenu9", QString());
    placeholder->menuAction()->setEnabled(false);
    placeholder->menuAction()->setVisible(false);
}

void Menu::Untitled1() {
    QMenu* file = addTopMenu("UntitledMenu7", "File");
    QMenu* open = addSubmenu(file, "FileOpen", "Open");
    addCommand(open, "OpenTabDelimText", "Tab-Delim Text", "Ctrl+T");
    addCommand(open, "OpenZVRADataFile", "Velmor Data File", "Ctrl+O");
    addPlaceholder(open, "UntitledMenu17");
    QMenu* save = addSubmenu(file, "FileSave", "Save");
    addCommand(save, "SaveTabDelimText", "Tab-Delim Text", "Ctrl+B");
    addCommand(save, "SaveZVRADataFile", "Velmor Data File", "Ctrl+S");
    addPlaceholder(save, "UntitledMenu16");
    addSeparator(file, "UntitledMenu8");
    // Quit is the one File command built enabled, and QuitRole lets the platform place it where it
    // puts Quit.
    addCommand(file, "FileQuit", "Quit", "Ctrl+Q", true)->setMenuRole(QAction::QuitRole);
    addPlaceholder(file, "UntitledMenu15");
}

void Menu::Untitled2() {
    QMenu* edit = addTopMenu("UntitledMenu4", "Edit");
    addStandardEditItem(edit, "EditCut", "Cut", "Ctrl+X");
    addStandardEditItem(edit, "EditCopy", "Copy", "Ctrl+C");
    addStandardEditItem(edit, "EditPaste", "Paste Text", "Ctrl+V");
    addStandardEditItem(edit, "EditClear", "Clear");
    addSeparator(edit, "UntitledMenu6");
    addCommand(edit, "EditPasteData", "Paste Data", "Ctrl+D");
    addCommand(edit, "EditPasteDVData", "Paste DV Data", "Ctrl+1");
    addCommand(edit, "EditPhasePhaseData", "Paste Phase Data", "Ctrl+2");
    addSeparator(edit, "UntitledMenu5");
    addCommand(edit, "EditCopyBothColumns", "Copy Data");
    addCommand(edit, "EditCopyDVColumn", "Copy DV Data");
    addCommand(edit, "EditCopyPhaseColumn", "Copy Phase Data");
    addPlaceholder(edit, "UntitledMenu14");
}

void Menu::Untitled3() {
    QMenu* data = addTopMenu("UntitledMenu1", "Data");
    addCommand(data, "DataDeleteRow", "Delete Row");
    addCommand(data, "DataClearRow", "Clear Row");
    addSeparator(data, "UntitledMenu3");
    addCommand(data, "DataClearColumn", "Clear DV Column");
    addCommand(data, "DataClearPhaseColumn", "Clear Phase Column");
    addSeparator(data, "UntitledMenu2");
    addCommand(data, "DataClearAllData", "Clear All Data");
    addPlaceholder(data, "UntitledMenu13");
}

void Menu::Untitled4() {
    QMenu* analyses = addTopMenu("UntitledMenu0", "Analyses");
    addCommand(analyses, "AnalysesSimulationTest", "Simulation Test");
    // Cross Correlation starts enabled and is absent from App's list of items to enable.
    addCommand(analyses, "AnalysesCrossCorrelation", "Cross Correlation", {}, true);
    addCommand(analyses, "AnalysesDescriptives", "Descriptives");
    addCommand(analyses, "AnalysesAutocorrelation", "Autocorrelation");
    addCommand(analyses, "AnalysesPearsonr", "Pearson-r");
    addCommand(analyses, "AnalysesSpearmanRho", "Spearman-Rho");
    addPlaceholder(analyses, "UntitledMenu12");
    addPlaceholder(analyses, "UntitledMenu11")->setMenuRole(QAction::ApplicationSpecificRole);
}

void Menu::Untitled5() {
    QMenu* placeholder = addTopMenu("UntitledMenu10", QString());
    placeholder->menuAction()->setEnabled(false);
    placeholder->menuAction()->setVisible(false);
}
