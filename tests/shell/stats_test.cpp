/*
 * Tests the statistical output window: appendReport creates the window or adds to the open one,
 * and Save, Close, the close box, Clear and Print each act on its text and on
 * Module1::outputsaved. The OutputWindow fixture resets Module1's shared state before each test,
 * sets CR LF line ends and marks the output saved, so a test can see which step clears the flag.
 * After each test it forces the flag saved, closes any open window and flushes deferred deletes.
 * Tests queue file names, printers and alert answers in seams::script() and read back the alert
 * texts and button labels it records; the fixture holds a ScriptedUi for the whole test.
 */
#include "shell/stats.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <cmath>

#include "core/module1.h"
#include "core/report_frame.h"
#include "fail_device.h"
#include "gui_support.h"

namespace {

using seams::AlertAnswer;

// The output window as after start-up: CR LF line ends, nothing unsaved, no window open.
class OutputWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        Module1::reset();
        // Reports are built with these line ends, and the save tests compare the written bytes
        // against them.
        Module1::cps = "\r\n";
        // Starting saved lets each test show that appending, or typing, is what marks the output
        // unsaved.
        Module1::outputsaved = true;
    }
    void TearDown() override {
        if (stats* window = stats::existing()) {
            // Forced saved so the close asks nothing; with no answer queued the alert would count
            // as Cancel, and the window would stay open into the next test.
            Module1::outputsaved = true;
            window->PushButton3_Action();
        }
        // Frees a window whose deletion was deferred before Module1 is reset under it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Module1::reset();
    }

    static std::string report(const std::string& title, int bodyLines = 2) {
        std::vector<std::string> body;
        for (int i = 1; i <= bodyLines; ++i) {
            body.push_back("Line " + std::to_string(i));
        }
        return reportFrame({{{title}, body}});
    }
    // What the text area shows for a text with CR LF line ends: it keeps paragraphs, not CR.
    static QString shown(const std::string& text) {
        // For example, "a\r\nb\r\n" becomes "a\nb\n", which is what toPlainText returns for that
        // text.
        return QString::fromStdString(text).replace("\r\n", "\n");
    }
    static QString outText() { return stats::instance()->out->toPlainText(); }

    ScriptedUi ui;
};

}  // namespace

// The first append must create the window, show it, and mark the output unsaved.
TEST_F(OutputWindow, AppendToNoWindowBuildsOneHoldingThatReportAlone) {
    ASSERT_EQ(stats::existing(), nullptr);
    const std::string first = report("Descriptives");
    appendReport(first);
    stats* window = stats::existing();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Statistical Output");
    EXPECT_EQ(window->out->toPlainText(), shown(first));
    EXPECT_FALSE(Module1::outputsaved);
}

// The widest report lines, a cross-lag report's, are 76 characters; in Courier at 12 pixels they
// fit the window's design width, so none wraps.
TEST_F(OutputWindow, AReportLineOf76CharactersStaysOneLine) {
    const QString line(76, QLatin1Char('W'));
    appendReport(line.toStdString() + "\r\n");
    QPlainTextEdit* out = stats::instance()->out;
    ASSERT_EQ(stats::instance()->width(), 600);
    EXPECT_EQ(out->font().pixelSize(), 12);
    // The text area's usable width is the viewport less the document margin on both sides, so a
    // line whose advance fits it cannot wrap.
    const int textWidth = out->viewport()->width() - 2 * qRound(out->document()->documentMargin());
    EXPECT_LE(out->fontMetrics().horizontalAdvance(line), textWidth);
    const QTextBlock block = out->document()->firstBlock();
    ASSERT_EQ(block.text(), line);
    // One layout line for the block means the window did not wrap the 76 characters.
    EXPECT_EQ(block.layout()->lineCount(), 1);
}

TEST_F(OutputWindow, AppendGoesToTheEndWhateverIsSelected) {
    const std::string first = report("First");
    const std::string second = report("Second");
    appendReport(first);
    QPlainTextEdit* out = stats::instance()->out;
    QTextCursor cursor = out->textCursor();
    // Selects characters 3 to 20 inside the first report, so an append that went to the cursor
    // would replace them.
    cursor.setPosition(3);
    cursor.setPosition(20, QTextCursor::KeepAnchor);
    out->setTextCursor(cursor);
    // Reset to saved so the second append is seen to clear the flag by itself.
    Module1::outputsaved = true;

    appendReport(second);
    EXPECT_EQ(outText(), shown(first + second));
    EXPECT_FALSE(Module1::outputsaved);
}

TEST_F(OutputWindow, TypedTextStaysAndTheNextReportFollowsItOnTheSameLine) {
    appendReport(report("First"));
    QPlainTextEdit* out = stats::instance()->out;
    // With the caret at the end, the note follows the first report's final line end.
    out->moveCursor(QTextCursor::End);
    Module1::outputsaved = true;
    QTest::keyClicks(out, "my note");
    EXPECT_FALSE(Module1::outputsaved) << "typing marks the output unsaved";

    const std::string second = report("Second");
    appendReport(second);
    // The second report follows "my note" directly, with no line break added between them.
    EXPECT_EQ(outText(), shown(report("First") + "my note" + second));
}

TEST_F(OutputWindow, SaveWritesTheExactTextWithCrLfAndMarksItSaved) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Output.txt");
    {
        // A longer file already at the path: a save that did not replace it whole would leave its
        // tail after the report.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older and much longer file that must be replaced whole");
    }
    const std::string text = report("Descriptives");
    appendReport(text);
    // This name answers the save dialog that the button opens.
    seams::script().fileNames.push_back(path);
    stats::instance()->PushButton2->click();

    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // Byte for byte equal to the report, so the text area's paragraphs are written back as CR LF.
    EXPECT_EQ(bytes.toStdString(), text);
    EXPECT_TRUE(bytes.startsWith(QByteArray(25, '_') + "\r\n"));
    EXPECT_TRUE(bytes.endsWith(QByteArray(36, '_') + "\r\n\r\n"));
    EXPECT_TRUE(Module1::outputsaved);
    EXPECT_EQ(outText(), shown(text)) << "saving leaves the text as it was";
}

TEST_F(OutputWindow, SaveAddsTheExtensionToANameWithout) {
    QTemporaryDir dir;
    appendReport(report("Descriptives"));
    // A name given without an extension.
    seams::script().fileNames.push_back(dir.filePath("results"));
    stats::instance()->PushButton2_Action();
    EXPECT_TRUE(QFile::exists(dir.filePath("results.txt")));
    EXPECT_TRUE(Module1::outputsaved);
}

TEST_F(OutputWindow, SaveCancelledOrFailingLeavesTheOutputUnsaved) {
    QTemporaryDir dir;
    appendReport(report("Descriptives"));

    // The first save gets no file: it must show no alert and leave the flag unsaved.
    seams::script().fileNames.push_back("");
    stats::instance()->PushButton2_Action();
    EXPECT_FALSE(Module1::outputsaved);
    EXPECT_TRUE(seams::script().alertsShown.isEmpty());

    // The folder does not exist, so opening the file fails, and the alert gives the path and the
    // system's reason with one OK button.
    const QString unwritable = dir.filePath("no such folder/Output.txt");
    seams::script().fileNames.push_back(unwritable);
    stats::instance()->PushButton2_Action();
    EXPECT_FALSE(Module1::outputsaved);
    EXPECT_FALSE(QFile::exists(unwritable));
    EXPECT_EQ(seams::script().alertsShown,
              QStringList{"The output could not be saved to " + unwritable +
                          ": No such file or directory."});
    EXPECT_EQ(seams::script().buttonsShown, QStringList{"OK"});
}

TEST_F(OutputWindow, SaveOnAFullDiskKeepsTheOldFileAndLeavesTheOutputUnsaved) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Output.txt");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old report");
    }
    appendReport(report("Descriptives"));
    {
        // While `disk` is in scope the save is expected to fail with "No space left on device".
        const FullDisk disk(8);
        seams::script().fileNames.push_back(path);
        stats::instance()->PushButton2_Action();
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // The failed save must leave the file's earlier bytes in place.
    EXPECT_EQ(kept.readAll(), "the old report");
    EXPECT_EQ(seams::script().alertsShown, QStringList{"The output could not be saved to " + path +
                                                       ": No space left on device."});
    EXPECT_FALSE(Module1::outputsaved);
}

namespace {

// The three commands that can throw away unsaved output.
enum class Command { CloseButton, CloseBox, Clear };

// One row of the close-and-clear table: `saved` is the flag before the command, `answer` is queued
// for the alert, `asks` says whether an alert is expected, and `discards` says whether the text
// goes.
struct UnsavedCase {
    const char* name;
    Command command;
    bool saved;
    AlertAnswer answer;
    bool asks;
    bool discards;
};

// Lets gtest print a failing case by its name.
void PrintTo(const UnsavedCase& c, std::ostream* os) {
    *os << c.name;
}

class OutputWindowCloseClear : public OutputWindow,
                               public ::testing::WithParamInterface<UnsavedCase> {};

}  // namespace

TEST_P(OutputWindowCloseClear, AsksOnlyWhenUnsavedAndKeepsTheFlagRules) {
    const UnsavedCase& c = GetParam();
    const std::string text = report("Descriptives");
    appendReport(text);
    // Set after the append, since appending marks the output unsaved.
    Module1::outputsaved = c.saved;
    // Queued in every case; when no alert is expected it is left unused.
    seams::script().alertAnswers.push_back(c.answer);
    // A QPointer, because closing may delete the window.
    QPointer<stats> window = stats::instance();

    switch (c.command) {
        case Command::CloseButton:
            window->PushButton3->click();
            break;
        case Command::CloseBox:
            window->close();
            break;
        case Command::Clear:
            window->PushButton4->click();
            break;
    }

    const bool isClear = c.command == Command::Clear;
    if (c.asks) {
        ASSERT_EQ(seams::script().alertsShown.size(), 1);
        EXPECT_EQ(seams::script().alertsShown[0],
                  isClear
                      ? "Are you sure you want to clear the window without saving your output?"
                      : "Are you sure you want to close the window without saving your output?");
        EXPECT_EQ(seams::script().buttonsShown[0], isClear ? "Clear" : "Close");
    } else {
        EXPECT_TRUE(seams::script().alertsShown.isEmpty());
    }

    // The flag ends true when the text was discarded or already saved; an unsaved output whose
    // alert was refused stays unsaved.
    EXPECT_EQ(Module1::outputsaved, c.discards || c.saved);
    if (!c.discards) {
        EXPECT_EQ(stats::existing(), window.data());
        EXPECT_EQ(window->out->toPlainText(), shown(text));
    } else if (isClear) {
        EXPECT_EQ(stats::existing(), window.data()) << "the window stays open after Clear";
        EXPECT_EQ(window->out->toPlainText(), "");
    } else {
        EXPECT_EQ(stats::existing(), nullptr);
        // A closed window may already be deleted, or only hidden.
        EXPECT_FALSE(window && window->isVisible());
        // The text went with the window: the next report starts a new, empty one.
        const std::string next = report("Next");
        // With no window open, this append builds a new one.
        appendReport(next);
        EXPECT_EQ(outText(), shown(next));
    }
}

// In the table, `asks` is false exactly when `saved` is true, and `discards` is false only for an
// unsaved case whose alert is answered Cancel or closed.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutputWindowCloseClear,
    ::testing::Values(
        UnsavedCase{"CloseSaved", Command::CloseButton, true, AlertAnswer::Cancel, false, true},
        UnsavedCase{"CloseUnsavedCancel", Command::CloseButton, false, AlertAnswer::Cancel, true,
                    false},
        UnsavedCase{"CloseUnsavedAlertClosed", Command::CloseButton, false, AlertAnswer::CloseBox,
                    true, false},
        UnsavedCase{"CloseUnsavedConfirmed", Command::CloseButton, false, AlertAnswer::Action, true,
                    true},
        UnsavedCase{"CloseBoxSaved", Command::CloseBox, true, AlertAnswer::Cancel, false, true},
        UnsavedCase{"CloseBoxUnsavedCancel", Command::CloseBox, false, AlertAnswer::Cancel, true,
                    false},
        UnsavedCase{"CloseBoxUnsavedConfirmed", Command::CloseBox, false, AlertAnswer::Action, true,
                    true},
        UnsavedCase{"ClearSaved", Command::Clear, true, AlertAnswer::Cancel, false, true},
        UnsavedCase{"ClearUnsavedCancel", Command::Clear, false, AlertAnswer::Cancel, true, false},
        UnsavedCase{"ClearUnsavedConfirmed", Command::Clear, false, AlertAnswer::Action, true,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

namespace {

// The number of pages in a PDF that Qt wrote: one page object each.
int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An unreadable file counts as no pages, so the page-count check fails.
        return 0;
    }
    // Latin-1 maps each byte to one character, so dictionary keys can be found even among binary
    // streams.
    const QString content = QString::fromLatin1(file.readAll());
    // The lookahead leaves out "/Type /Pages", the page-tree node; "/Type/Page" and "/Type /Page"
    // each count once.
    return static_cast<int>(content.count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

std::shared_ptr<QPrinter> pdfPrinter(const QString& path) {
    // Prints to a Letter-sized PDF file so the page count can be read back.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::Letter));
    return printer;
}

// Lines of the output window's font that fit in one block 720 points high; its 12 pixels print
// 12 points high.
int linesPerPage(QPrinter* printer, const QFont& font) {
    QFont printed = font;
    // The window's 12-pixel font is printed at 12 points.
    printed.setPointSizeF(font.pixelSize());
    const QFontMetricsF metrics(printed, printer);
    // 720 points in printer units; for example, at 1200 dpi this is 720 × 1200 / 72 = 12000.
    const double blockHeight = 720.0 * printer->logicalDpiY() / 72.0;
    // Only whole lines fit, hence the floor.
    return static_cast<int>(std::floor(blockHeight / metrics.height()));
}

}  // namespace

TEST_F(OutputWindow, PrintsALongReportOneBlockPerPageWithNoEmptyLastPage) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.pdf");
    const std::shared_ptr<QPrinter> printer = pdfPrinter(path);
    appendReport(report("Long"));
    const int perPage = linesPerPage(printer.get(), stats::instance()->out->font());
    // The report body below needs 3 × perPage − 6 lines, so perPage must be large enough for that
    // count to be a real report.
    ASSERT_GT(perPage, 20);
    // Heading frame (5 lines), body and closing rule fill exactly three blocks; the report's last
    // blank line must not start a fourth page.
    stats::instance()->out->clear();
    // 5 heading lines, the body and the closing rule make 3 × perPage lines; for example, perPage
    // 50 gives 144 body lines and 150 lines in all.
    const std::string text = report("Long", 3 * perPage - 6);
    appendReport(text);
    // Set unsaved so the check below shows that printing leaves the flag alone.
    Module1::outputsaved = false;

    // This printer answers the print dialog.
    seams::script().printers.push_back(printer);
    stats::instance()->PushButton1->click();
    EXPECT_EQ(pdfPageCount(path), 3);
    EXPECT_FALSE(Module1::outputsaved) << "printing changes no flag";
    EXPECT_EQ(outText(), shown(text));

    // One line more starts a fourth page.
    const QString longer = dir.filePath("longer.pdf");
    QString oneMore = shown(text);
    // The text ends in a blank line; replacing that line with "x" adds one non-empty line beyond
    // the three blocks.
    oneMore.chop(1);
    oneMore += "x\n";
    // printBlocks returns the number of blocks it printed, here one per page.
    EXPECT_EQ(printBlocks(pdfPrinter(longer).get(), oneMore, stats::instance()->out->font()), 4);
    EXPECT_EQ(pdfPageCount(longer), 4);
}

TEST_F(OutputWindow, PrintCancelledPrintsNothing) {
    QTemporaryDir dir;
    appendReport(report("Descriptives"));
    Module1::outputsaved = true;
    // A null printer answers the dialog as cancelled.
    seams::script().printers.push_back(nullptr);
    stats::instance()->PushButton1_Action();
    // Nothing may be written into the temporary folder.
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
    EXPECT_TRUE(Module1::outputsaved);
}
