// The File, Edit and Data commands reached through the application's menu dispatch.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include "bootstrap/autocorr_dialog.h"
#include "bootstrap/descriptives.h"
#include "bootstrap/descripts_dialog.h"
#include "core/grid_model.h"
#include "core/random.h"
#include "frame_fixture.h"
#include "shell/stats.h"
#include "simulation/simtest_dialog.h"

using AppCommands = Frame;

// The first scripted answer, Cancel, leaves quitRequested unemitted after exactly one alert that
// names the Quit button. The second, Action, given while the data is still unsaved, emits it once.
TEST_F(AppCommands, QuitAsksAboutUnsavedDataAndEndsOnlyWhenConfirmed) {
    startFrame();
    QSignalSpy quit(App::instance(), &App::quitRequested);
    window->ListBox1->selectRow(3);  // any selection change marks the data unsaved

    seams::script().alertAnswers = {seams::AlertAnswer::Cancel};
    EXPECT_TRUE(App::instance()->menuItemChosen("FileQuit"));
    EXPECT_EQ(quit.count(), 0);
    ASSERT_EQ(seams::script().alertsShown.size(), 1);
    EXPECT_EQ(seams::script().alertsShown.last(),
              "Are you sure you want to Quit without saving your data?");
    EXPECT_EQ(seams::script().buttonsShown.last(), "Quit");

    seams::script().alertAnswers = {seams::AlertAnswer::Action};
    EXPECT_TRUE(App::instance()->menuItemChosen("FileQuit"));
    EXPECT_EQ(quit.count(), 1);
}

// Deleting selected row 2 moves row 3's value up into it, while column 0 still shows the row
// number 2. The scripted Action answers any alert the deletion shows.
TEST_F(AppCommands, DeleteRowActsOnTheGridsSelectedRow) {
    startFrame();
    GridModel& grid = dataGrid();
    grid.setCell(2, 1, "20");
    grid.setCell(3, 1, "30");
    window->ListBox1->selectRow(2);
    seams::script().alertAnswers = {seams::AlertAnswer::Action};
    App::instance()->menuItemChosen("DataDeleteRow");
    EXPECT_EQ(grid.cell(2, 1), "30");
    EXPECT_EQ(grid.cell(2, 0), "2");
}

// Twelve rows of values and phases, plus the last row 199, go out to a .zvr file under a scripted
// file name, and saving sets datasaved. Clearing all data, confirmed by Action, empties the grid.
// Opening the same file must then bring back every written cell.
TEST_F(AppCommands, DataFileSavedClearedAndOpenedComesBackCellForCell) {
    startFrame();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("series.zvr");
    GridModel& grid = dataGrid();
    for (int r = 1; r <= 12; ++r) {
        // std::to_string prints six decimals, e.g. 1.500000, so the text checked after reopening
        // must be exactly that string.
        grid.setCell(r, 1, std::to_string(r * 1.5));
        grid.setCell(r, 2, r <= 6 ? "0" : "1");
    }
    grid.setCell(199, 1, "-7.25");

    seams::script().fileNames = {path};
    App::instance()->menuItemChosen("SaveZVRADataFile");
    EXPECT_TRUE(Module1::datasaved);

    seams::script().alertAnswers = {seams::AlertAnswer::Action};
    App::instance()->menuItemChosen("DataClearAllData");
    EXPECT_EQ(grid.cell(1, 1), "");

    seams::script().fileNames = {path};
    App::instance()->menuItemChosen("OpenZVRADataFile");
    for (int r = 1; r <= 12; ++r) {
        EXPECT_EQ(grid.cell(r, 1), std::to_string(r * 1.5)) << r;
        EXPECT_EQ(grid.cell(r, 2), r <= 6 ? "0" : "1") << r;
    }
    EXPECT_EQ(grid.cell(199, 1), "-7.25");
}

// A tab-delimited text with CRLF line ends, handed over through Event_OpenDocument, lands one line
// per row, its first field in column 1 and its second in column 2.
TEST_F(AppCommands, ADocumentHandedOverAtStartIsImported) {
    startFrame();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("series.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("4\t0\r\n5\t1\r\n");
    file.close();
    App::instance()->Event_OpenDocument(path);
    EXPECT_EQ(dataGrid().cell(1, 1), "4");
    EXPECT_EQ(dataGrid().cell(2, 2), "1");
}

TEST_F(AppCommands, SimulationTestRunsFromTheMenuAndAppendsOneReport) {
    startFrame();
    const char* values[] = {"3", "4", "3", "5", "4", "7", "8", "7", "9", "8"};
    for (int r = 1; r <= 10; ++r) {
        dataGrid().setCell(r, 1, values[r - 1]);
        dataGrid().setCell(r, 2, r <= 5 ? "0" : "1");
    }
    // Set true first, so the check at the end shows that appending the report cleared it.
    Module1::outputsaved = true;
    bool pressedOk = false;
    // Once the dialog is up and its estimates are in, ask for a short run and press OK.
    QTimer::singleShot(0, [&] {
        simtest* dialog = simtest::existing();
        ASSERT_NE(dialog, nullptr);
        // Timer1 is fired directly, so the dialog's timed work is done before the simulation count
        // is edited and OK is pressed.
        fireTimer(dialog->Timer1);
        dialog->EditField15->setText("50");
        dialog->PushButton1->click();
        pressedOk = true;
    });
    // The zero-delay shot fires from the event loop that runs while the dialog is up, so pressedOk
    // is already set when menuItemChosen returns.
    App::instance()->menuItemChosen("AnalysesSimulationTest");
    EXPECT_TRUE(pressedOk);
    EXPECT_EQ(simtest::existing(), nullptr);
    ASSERT_NE(stats::existing(), nullptr);
    const QString report = stats::existing()->out->toPlainText();
    EXPECT_EQ(report.count("Simulation Modeling"), 1);
    EXPECT_TRUE(report.contains("Pearson - R"));
    EXPECT_TRUE(report.contains("Number of simulations = 50"));
    // Rows 1..5 carry phase 0, hence a phase-A size of 5.
    EXPECT_TRUE(report.contains("Phase-A N-size = 5"));
    EXPECT_FALSE(Module1::outputsaved);
}

TEST_F(AppCommands, DescriptivesRunsFromTheMenuAndAppendsTheEnginesReport) {
    startFrame();
    const char* values[] = {"2", "4", "3", "5", "9", "8", "10", "12", "11"};
    for (int r = 1; r <= 9; ++r) {
        dataGrid().setCell(r, 1, values[r - 1]);
        dataGrid().setCell(r, 2, r <= 4 ? "0" : "1");
    }
    Module1::outputsaved = true;
    bool pressedOk = false;
    QTimer::singleShot(0, [&] {
        descripts* dialog = descripts::existing();
        ASSERT_NE(dialog, nullptr);
        dialog->EditField1->setText("300");
        // The same seed 8 is set before OK here and again before the direct engine call below, so
        // both runs draw the same resamples.
        seedRandom(8);
        dialog->PushButton1->click();
        pressedOk = true;
    });
    App::instance()->menuItemChosen("AnalysesDescriptives");
    EXPECT_TRUE(pressedOk);
    EXPECT_EQ(descripts::existing(), nullptr);
    ASSERT_NE(stats::existing(), nullptr);

    bootstrap::DescriptivesOptions options;
    options.resamples = 300;
    seedRandom(8);
    NoProgress quiet;
    const std::string report = bootstrap::runDescriptives(options, quiet).report;
    // The window's text must equal the engine's report once its CRLF line ends become LF.
    EXPECT_EQ(stats::existing()->out->toPlainText(),
              QString::fromStdString(report).replace("\r\n", "\n"));
}

TEST_F(AppCommands, AutocorrelationRunsFromTheMenuAndAppendsOneReport) {
    startFrame();
    const char* values[] = {"3", "4", "3", "5", "4", "7"};
    for (int r = 1; r <= 6; ++r) {
        dataGrid().setCell(r, 1, values[r - 1]);
    }
    bool pressedOk = false;
    QTimer::singleShot(0, [&] {
        autocorr* dialog = autocorr::existing();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isModal());
        dialog->EditField1->setText("100");
        dialog->PushButton1->click();
        pressedOk = true;
    });
    // Unlike FileQuit, this handler returns false. Only column 1 is filled, with six values, which
    // the report gives as N-Size = 6.
    EXPECT_FALSE(App::instance()->menuItemChosen("AnalysesAutocorrelation"));
    EXPECT_TRUE(pressedOk);
    EXPECT_EQ(autocorr::existing(), nullptr);
    ASSERT_NE(stats::existing(), nullptr);
    const QString report = stats::existing()->out->toPlainText();
    EXPECT_EQ(report.count("Autocorrelations"), 1);
    EXPECT_TRUE(report.contains("ALL DATA\nN-Size = 6\n\n\nLag-1 = "));
    EXPECT_TRUE(report.contains("Lag-3 = "));
}
