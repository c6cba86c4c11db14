/*
 * Connects the shared menu bar to the command handlers and runs the frame's start-up and
 * shut-down. Menu emits an item's name, and menuItemChosen looks that name up in handlers_, which
 * ApplicationAddMenuHandlers fills. It then commits any open cell edit and runs the handler. It
 * reloads the series and redraws the Figure only when the grid's revision moved.
 * Event_EnableMenuItems turns on the items the bar builds disabled, both when the bar is wired and
 * whenever a top-level menu opens. startUp creates the App and registers its handlers before the
 * Data Window is given the bar, and shutDown deletes the windows before the App.
 */
#include "app/app.h"

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <cstdint>

#include "app/data_commands.h"
#include "app/menu.h"
#include "bootstrap/autocorr_dialog.h"
#include "bootstrap/correlation_dialogs.h"
#include "bootstrap/descripts_dialog.h"
#include "core/grid_model.h"
#include "core/module1.h"
#include "crosslag/crosswindow.h"
#include "figure/window3.h"
#include "shell/file_types.h"
#include "shell/splashwin.h"
#include "shell/window1.h"
#include "shell/window_instance.h"
#include "simulation/simtest_dialog.h"

namespace {
// The object App::instance() returns. Only the destructor of that same object clears it, so when a
// second App replaces it, destroying the older one leaves the newer one registered.
App* registeredApp = nullptr;

// The items App::Event_EnableMenuItems enables, in its order.
constexpr const char* enabledItems[] = {
    "AnalysesDescriptives",
    "AnalysesAutocorrelation",
    "AnalysesPearsonr",
    "AnalysesSpearmanRho",
    "AnalysesSimulationTest",
    "FileOpen",
    "FileSave",
    "OpenTabDelimText",
    "EditPasteData",
    "DataDeleteRow",
    "DataClearColumn",
    "DataClearPhaseColumn",
    "DataClearRow",
    "DataClearAllData",
    "EditCopyBothColumns",
    "EditCopyDVColumn",
    "EditCopyPhaseColumn",
    "EditPhasePhaseData",
    "EditPasteDVData",
    "SaveZVRADataFile",
    "OpenZVRADataFile",
    "SaveTabDelimText",
    "FileQuit",
};
// The grid's selected row, -1 when none is selected or the Data Window is gone.
int selectedGridRow() {
    Window1* window = Window1::existing();
    // A -1 here fails isObservationRow in the row commands, so Delete Row and Clear Row then ask
    // nothing and change nothing.
    return window ? window->ListBox1->selectedRow() : -1;
}
// After something that may have written cells: when the grid changed since `before`, the series is
// reloaded and the Figure redrawn, so it neither shows nor splits old data. The unsaved flag stays
// as the writer left it.
void reloadSeriesIfChanged(std::uint64_t before) {
    // An equal revision means nothing wrote to the grid since `before`, so a cancelled dialog or a
    // copy command costs no reload.
    if (dataGrid().revision() == before) {
        return;
    }
    Module1::loadinfo();
    // The series is reloaded either way; the Figure is redrawn only when one exists.
    if (Window3* figure = Window3::existing()) {
        figure->seriesLoaded();
    }
}
}  // namespace

App::App() {
    setObjectName("App");
    registeredApp = this;
}

App::~App() {
    if (registeredApp == this) {
        registeredApp = nullptr;
    }
}

App* App::instance() {
    return registeredApp;
}

Menu* App::menuBar() {
    Menu* bar = Menu::instance();
    // wiredBar_ is a QPointer, so it turns null once the old bar is destroyed and the next bar
    // from Menu::instance() is wired anew. The same bar is never connected twice.
    if (bar != wiredBar_) {
        // This is assigned before Event_EnableMenuItems runs. That call re-enters menuBar(), which
        // now finds the bar already wired and returns it instead of recursing.
        wiredBar_ = bar;
        connect(bar, &Menu::itemChosen, this, &App::menuItemChosen);
        connect(bar, &Menu::menuOpening, this, &App::Event_EnableMenuItems);
        Event_EnableMenuItems();
    }
    return bar;
}

void App::Event_Open() {
    splashwin::instance();
    Module1::cps = "\r\n";
    // With both flags true, a Quit before any change ends the program without a question
    // (fileQuitDecision).
    Module1::datasaved = true;
    Module1::outputsaved = true;
}

void App::Event_OpenDocument(const QString& path) {
    // The revision is taken before the open, so a refused file, which leaves every cell as it was,
    // causes no reload.
    const std::uint64_t before = dataGrid().revision();
    datacommands::openDocument(path);
    reloadSeriesIfChanged(before);
}

void App::Event_EnableMenuItems() {
    Menu* bar = menuBar();
    // Names the bar lacks are skipped, and the loop only ever enables. Items not listed keep the
    // state they were built with: Cross Correlation and Quit start enabled, as do the standard
    // editing items.
    for (const char* name : enabledItems) {
        if (QAction* action = bar->item(name)) {
            action->setEnabled(true);
        }
    }
}

bool App::AnalysesDescriptives_Action() {
    descripts::showModal();
    // Only Quit returns true; menuItemChosen hands this value back to whoever chose the item.
    return false;
}

bool App::AnalysesAutocorrelation_Action() {
    autocorr::showModal();
    return false;
}

bool App::AnalysesPearsonr_Action() {
    pearson::showModal();
    return false;
}

bool App::AnalysesSpearmanRho_Action() {
    spearman::showModal();
    return false;
}

bool App::AnalysesSimulationTest_Action() {
    simtest::showModal();
    return false;
}

bool App::OpenTabDelimText_Action() {
    // The Data Window, or null when there is none, becomes the parent of the file chooser.
    datacommands::openTabDelimText(Window1::existing());
    return false;
}

bool App::EditPasteData_Action() {
    datacommands::editPasteData();
    return false;
}

bool App::DataDeleteRow_Action() {
    // The row is read here, after menuItemChosen has already committed any open edit.
    datacommands::dataDeleteRow(selectedGridRow());
    return false;
}

bool App::DataClearColumn_Action() {
    datacommands::dataClearColumn();
    return false;
}

bool App::DataClearPhaseColumn_Action() {
    datacommands::dataClearPhaseColumn();
    return false;
}

bool App::DataClearRow_Action() {
    datacommands::dataClearRow(selectedGridRow());
    return false;
}

bool App::DataClearAllData_Action() {
    datacommands::dataClearAllData();
    return false;
}

bool App::EditCopyDVColumn_Action() {
    datacommands::editCopyDVColumn();
    return false;
}

bool App::EditCopyPhaseColumn_Action() {
    datacommands::editCopyPhaseColumn();
    return false;
}

bool App::EditCopyBothColumns_Action() {
    datacommands::editCopyBothColumns();
    return false;
}

bool App::EditPhasePhaseData_Action() {
    datacommands::editPhasePhaseData();
    return false;
}

bool App::EditPasteDVData_Action() {
    datacommands::editPasteDVData();
    return false;
}

bool App::SaveZVRADataFile_Action() {
    datacommands::saveZVRADataFile(Window1::existing());
    return false;
}

bool App::OpenZVRADataFile_Action() {
    datacommands::openZVRADataFile(Window1::existing());
    return false;
}

bool App::SaveTabDelimText_Action() {
    datacommands::saveTabDelimText(Window1::existing());
    return false;
}

bool App::FileQuit_Action() {
    // Quit returns true whether or not the user confirmed. Only a confirmed Quit emits
    // quitRequested, which main connects queued to QCoreApplication::exit, so the loop ends after
    // this handler has returned.
    if (datacommands::fileQuitDecision()) {
        emit quitRequested(0);
    }
    return true;
}

bool App::AnalysesCrossCorrelation_Action() {
    crosswindow::showModal();
    return false;
}

void App::addMenuHandler(const QString& itemName, Handler handler) {
    // insert replaces a handler already registered under the same name, so the last registration
    // wins.
    handlers_.insert(itemName, handler);
}

void App::ApplicationAddMenuHandlers() {
    // These names must match the objectNames Menu gives its actions. For a name without a handler,
    // menuItemChosen returns false and does nothing.
    addMenuHandler("AnalysesDescriptives", &App::AnalysesDescriptives_Action);
    addMenuHandler("AnalysesAutocorrelation", &App::AnalysesAutocorrelation_Action);
    addMenuHandler("AnalysesPearsonr", &App::AnalysesPearsonr_Action);
    addMenuHandler("AnalysesSpearmanRho", &App::AnalysesSpearmanRho_Action);
    addMenuHandler("AnalysesSimulationTest", &App::AnalysesSimulationTest_Action);
    addMenuHandler("OpenTabDelimText", &App::OpenTabDelimText_Action);
    addMenuHandler("EditPasteData", &App::EditPasteData_Action);
    addMenuHandler("DataDeleteRow", &App::DataDeleteRow_Action);
    addMenuHandler("DataClearColumn", &App::DataClearColumn_Action);
    addMenuHandler("DataClearPhaseColumn", &App::DataClearPhaseColumn_Action);
    addMenuHandler("DataClearRow", &App::DataClearRow_Action);
    addMenuHandler("DataClearAllData", &App::DataClearAllData_Action);
    addMenuHandler("EditCopyDVColumn", &App::EditCopyDVColumn_Action);
    addMenuHandler("EditCopyPhaseColumn", &App::EditCopyPhaseColumn_Action);
    addMenuHandler("EditCopyBothColumns", &App::EditCopyBothColumns_Action);
    addMenuHandler("EditPhasePhaseData", &App::EditPhasePhaseData_Action);
    addMenuHandler("EditPasteDVData", &App::EditPasteDVData_Action);
    addMenuHandler("SaveZVRADataFile", &App::SaveZVRADataFile_Action);
    addMenuHandler("OpenZVRADataFile", &App::OpenZVRADataFile_Action);
    addMenuHandler("SaveTabDelimText", &App::SaveTabDelimText_Action);
    addMenuHandler("FileQuit", &App::FileQuit_Action);
    addMenuHandler("AnalysesCrossCorrelation", &App::AnalysesCrossCorrelation_Action);
}

bool App::menuItemChosen(const QString& name) {
    const auto found = handlers_.constFind(name);
    // An unknown name returns before the commit, so no edit is committed and no reload follows.
    if (found == handlers_.constEnd()) {
        return false;
    }
    // The revision is taken before commitOpenEdit, so a cell written by the commit alone also
    // triggers the reload, even when the handler writes nothing.
    const std::uint64_t before = dataGrid().revision();
    // A command sees what the user typed into a cell that is still being edited.
    Window1::commitOpenEdit();
    // The call goes through the member pointer; the handlers are virtual, so a subclass's override
    // runs.
    const bool handled = (this->*found.value())();
    reloadSeriesIfChanged(before);
    return handled;
}

void startUp() {
    // Only Quit ends the program, never the closing of its last window.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::setApplicationName(programName);
    QCoreApplication::setApplicationVersion("11.0.0");

    FileTypes::Initialize();
    // An App already registered is reused; otherwise one is made here, and shutDown deletes it.
    App* app = App::instance() ? App::instance() : new App();
    // Handlers go in before the Data Window takes the bar, so any item chosen from then on finds
    // its handler.
    app->ApplicationAddMenuHandlers();
    // menuBar() wires the bar to this App and enables its items before the window receives it.
    Window1* dataWindow = Window1::instance(app->menuBar());
    // The Figure opens with the Data Window, beside it so that the grid stays in view, and follows
    // every reload of the series.
    Window3* figureWindow = Window3::instance();
    figureWindow->placeBeside(dataWindow->frameGeometry());
    QObject::connect(dataWindow, &Window1::selectionChanged, figureWindow, &Window3::seriesLoaded);
    QObject::connect(figureWindow, &Window3::testAsked, app, [] { simtest::showModal(); });
    // The Data Window's request to quit takes the same path as the menu item, so the open edit is
    // committed and both questions are asked.
    QObject::connect(dataWindow, &Window1::quitAsked, app,
                     [app] { app->menuItemChosen("FileQuit"); });
    app->Event_Open();
}

void shutDown() {
    // Deleted, not closed: closing the Data Window runs Quit.
    QList<QPointer<QWidget>> windows;
    // Only parentless top-level widgets are collected; a parented one goes with its parent.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parent()) {
            // The windows are collected first, so the deletions never run over QApplication's list
            // while windows leave it.
            windows << widget;
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        // A QPointer turns null for a window that an earlier delete already destroyed, and
        // deleting null does nothing.
        delete window.data();
    }
    // The App goes last, after every window connected to it.
    delete App::instance();
}
