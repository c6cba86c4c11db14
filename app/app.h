#pragma once
// The application object: the menu-command handlers, the registry that dispatches a chosen menu
// item to its handler by the item's name, and the start-up of the whole frame.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

class Menu;

class App : public QObject {
    Q_OBJECT
  public:
    using Handler = bool (App::*)();

    // Registers itself as the application object; one instance at a time.
    App();
    ~App() override;

    // The registered application object, or null before start-up has created it.
    static App* instance();

    // The shared menu bar, built with its commands wired to this object when there is none.
    Menu* menuBar();

    // Shows the splash window and sets the line end and both unsaved-work flags.
    void Event_Open();
    // A document handed to the program at start; the Figure then shows the data it brought.
    void Event_OpenDocument(const QString& path);
    // Enables every command item and both submenus, with no condition.
    void Event_EnableMenuItems();

    // The menu-command handlers, reached by their item's name. Only Quit returns true: it
    // handles quitting wholly by itself.
    virtual bool AnalysesDescriptives_Action();
    virtual bool AnalysesAutocorrelation_Action();
    virtual bool AnalysesPearsonr_Action();
    virtual bool AnalysesSpearmanRho_Action();
    virtual bool AnalysesSimulationTest_Action();
    virtual bool OpenTabDelimText_Action();
    virtual bool EditPasteData_Action();
    virtual bool DataDeleteRow_Action();
    virtual bool DataClearColumn_Action();
    virtual bool DataClearPhaseColumn_Action();
    virtual bool DataClearRow_Action();
    virtual bool DataClearAllData_Action();
    virtual bool EditCopyDVColumn_Action();
    virtual bool EditCopyPhaseColumn_Action();
    virtual bool EditCopyBothColumns_Action();
    virtual bool EditPhasePhaseData_Action();
    virtual bool EditPasteDVData_Action();
    virtual bool SaveZVRADataFile_Action();
    virtual bool OpenZVRADataFile_Action();
    virtual bool SaveTabDelimText_Action();
    virtual bool FileQuit_Action();
    virtual bool AnalysesCrossCorrelation_Action();

    // Registers a handler under a menu item's name.
    void addMenuHandler(const QString& itemName, Handler handler);
    // Registers the 22 command handlers.
    void ApplicationAddMenuHandlers();

    // A menu item was chosen: a cell being edited is committed first, then the handler registered
    // under the name runs; when the two changed the grid, the series is reloaded and the Figure
    // redrawn. Returns the handler's result; false when no handler is registered.
    bool menuItemChosen(const QString& name);

  signals:
    // Ends the event loop with this exit code; start-up connects it.
    void quitRequested(int exitCode);

  private:
    QHash<QString, Handler> handlers_;
    QPointer<Menu> wiredBar_;
};

// Start-up, in order: the file types, the application object with its menu bar, the command
// registration, the Data Window as the default window, the Figure window beside it (redrawn at
// every selection change of the grid, its "Test" wired to the simulation model dialog), then the
// application's open event.
// Ending the event loop is connected to App::quitRequested.
void startUp();
// Closes every window of the frame and releases the application object.
void shutDown();
