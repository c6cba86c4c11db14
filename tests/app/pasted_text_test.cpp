// Every field of every dialog and of the Figure takes, of pasted or dropped text, what comes before
// its first control character, whether or not it filters keys: a copied column's "3", "5" and "4"
// on lines give "3", and no tab, line end or NUL gets into a field, and so into a report.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <string>

#include "bootstrap/autocorr_dialog.h"
#include "bootstrap/correlation_dialogs.h"
#include "bootstrap/descripts_dialog.h"
#include "core/grid_model.h"
#include "crosslag/crosswindow.h"
#include "figure/window3.h"
#include "frame_fixture.h"
#include "simulation/simtest_dialog.h"

namespace {

std::string nameOf(const QWidget* widget) {
    return widget->objectName().toStdString();
}

using PastedText = Frame;

TEST_F(PastedText, EveryFieldTakesTheTextBeforeItsFirstControlCharacter) {
    startFrame();
    // "0" passes every field's keys and is a value no field's change refuses here.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"LinesEndingInCrLf", "0\r\n5\r\n4\r\n"},
        {"LinesEndingInLf", "0\n5\n4"},
        {"LinesEndingInCr", "0\r5"},
        {"Tabs", "0\t5\t4"},
        {"Nul", QString("0") + QChar(0) + "54"},
        {"OtherControl", "0\x1b[2J"},
    };
    // Two phases of 10, so that the lags the dialogs check against them may be 0.
    for (int row = 1; row <= 20; ++row) {
        dataGrid().setCell(row, GridModel::dvColumn, std::to_string(row % 7));
        dataGrid().setCell(row, GridModel::phaseColumn, row <= 10 ? "0" : "1");
    }
    simtest* model = simtest::instance();
    model->Event_Open();
    crosswindow* crossLags = crosswindow::instance();
    crossLags->Event_Open();
    QWidget* const windows[] = {
        Window3::existing(),
        model,
        descripts::instance(),
        autocorr::instance(),
        pearson::instance(),
        spearman::instance(),
        crossLags,
    };
    int fields = 0;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
            if (!field->isEnabled() || field->isReadOnly()) {
                continue;
            }
            ++fields;
            SCOPED_TRACE(nameOf(window) + "." + nameOf(field));
            // Put back afterwards: other fields' changes read it.
            const QString original = field->text();
            for (const auto& c : cases) {
                SCOPED_TRACE(c.name);
                field->clear();
                QGuiApplication::clipboard()->setText(c.text);
                QTest::keySequence(field, QKeySequence::Paste);
                EXPECT_EQ(field->text(), "0") << "pasted";
                field->clear();
                dropText(field, c.text);
                EXPECT_EQ(field->text(), "0") << "dropped";
            }
            // With nothing before the first control character the field keeps what it had.
            field->setText("0");
            field->selectAll();
            QGuiApplication::clipboard()->setText("\r\n5");
            QTest::keySequence(field, QKeySequence::Paste);
            dropText(field, QString(QChar(0)) + "5");
            EXPECT_EQ(field->text(), "0");
            field->setText(original);
        }
    }
    // The Figure's 2 fields, the simulation model's 15, and 17 of Cross Correlation among them.
    EXPECT_GE(fields, 2 + 15 + 17);
}

}  // namespace
