// Every field of every dialog and of the Figure, and the grid's cell editor, takes of text that
// arrives other than by typing what comes before its first control character or line or paragraph
// separator, by every route: a copied column's "3", "5" and "4" on lines give "3", and no tab, line
// end, NUL, DEL, C1 control or separator gets into a field, and so into a report. A field that
// filters keys takes that text, its spaces trimmed, only if typing could have entered all of it.

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <string>
#include <vector>

#include "app/menu.h"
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

QString joined(const char* before, char16_t separator, const char* after) {
    return before + QString(QChar(separator)) + after;
}

// The ways pasted text reaches a field (a drop is dragged apart, below). Each starts from the field
// holding "7" all selected, which the text replaces.
struct Route {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> put;
};

const Route routes[] = {
    {"PasteKey",
     [](QLineEdit* field, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         QTest::keySequence(field, QKeySequence::Paste);
     }},
    {"EditMenuPasteText",
     [](QLineEdit*, const QString& text) {
         QGuiApplication::clipboard()->setText(text);
         Menu::instance()->item("EditPaste")->trigger();
     }},
    {"InputMethod",
     [](QLineEdit* field, const QString& text) {
         QInputMethodEvent composed;
         composed.setCommitString(text);
         QApplication::sendEvent(field, &composed);
     }},
};

class PastedText : public Frame {
  protected:
    // Two phases of 10, so that the lags the dialogs check against them may be 0 to 9, and every
    // window with fields open.
    void SetUp() override {
        startFrame();
        for (int row = 1; row <= 20; ++row) {
            dataGrid().setCell(row, GridModel::dvColumn, std::to_string(row % 7));
            dataGrid().setCell(row, GridModel::phaseColumn, row <= 10 ? "0" : "1");
        }
        simtest::instance()->Event_Open();
        crosswindow::instance()->Event_Open();
        windows_ = {
            Window3::existing(),     simtest::instance(), descripts::instance(),
            autocorr::instance(),    pearson::instance(), spearman::instance(),
            crosswindow::instance(),
        };
    }

    // The enabled fields that the user can edit.
    std::vector<QLineEdit*> fields() const {
        std::vector<QLineEdit*> found;
        for (QWidget* window : windows_) {
            EXPECT_NE(window, nullptr);
            if (window == nullptr) {
                continue;
            }
            for (QLineEdit* field : window->findChildren<QLineEdit*>()) {
                if (field->isEnabled() && !field->isReadOnly()) {
                    found.push_back(field);
                }
            }
        }
        return found;
    }

    // Gives the field the focus in its own active window, where the Edit menu finds it.
    static void focus(QLineEdit* field) {
        QWidget* window = field->window();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        field->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), field);
    }

    // The grid's cell editor, open on row 8's DV cell in the active Data Window.
    QLineEdit* cellEditor() const {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        const QModelIndex cell = window->ListBox1->model()->index(8, GridModel::dvColumn);
        window->ListBox1->setCurrentIndex(cell);
        window->ListBox1->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(window->ListBox1->indexWidget(cell));
        EXPECT_NE(editor, nullptr);
        if (editor != nullptr) {
            editor->setFocus();
            EXPECT_EQ(QApplication::focusWidget(), editor);
        }
        return editor;
    }

    // Puts text into the field by every route: the field then holds kept, or, where kept is null,
    // what it held before. Then drags it onto the empty field (a drop inserts where it lands) from
    // a source that copies or moves and from one that only moves, asking for a move: the drag as
    // it enters and moves, and its drop, are answered a move where the text is taken whole, a copy
    // where it is taken in part, so the source keeps its text, and refused where it is refused or
    // would be taken in part from the source that only moves, the field left empty.
    static void expectTaken(QLineEdit* field, const QString& text, const char* kept) {
        for (const Route& route : routes) {
            SCOPED_TRACE(route.name);
            field->setText("7");
            field->selectAll();
            route.put(field, text);
            EXPECT_EQ(field->text(), kept != nullptr ? QString(kept) : QString("7"));
        }
        for (const Qt::DropActions possible :
             {Qt::CopyAction | Qt::MoveAction, Qt::DropActions(Qt::MoveAction)}) {
            const bool copies = possible.testFlag(Qt::CopyAction);
            SCOPED_TRACE(copies ? "DragCopyOrMove" : "DragMoveOnly");
            const bool whole = kept != nullptr && text == kept;
            const bool taken = kept != nullptr && (whole || copies);
            const Qt::DropAction answer = !taken  ? Qt::IgnoreAction
                                          : whole ? Qt::MoveAction
                                                  : Qt::CopyAction;
            field->clear();
            const DragAnswers answers = dragText(field, text, possible, Qt::ShiftModifier);
            EXPECT_EQ(field->text(), taken ? QString(kept) : QString());
            EXPECT_EQ(answers.enter, answer);
            EXPECT_EQ(answers.move, answer);
            EXPECT_EQ(answers.drop, answer);
        }
    }

    std::vector<QWidget*> windows_;
};

TEST_F(PastedText, EveryFieldTakesTheTextBeforeItsFirstControlCharacterOrSeparator) {
    // "0" passes every field's keys and is a value no field's change refuses here.
    const struct {
        const char* name;
        QString text;
    } cases[] = {
        {"LinesEndingInCrLf", "0\r\n5\r\n4\r\n"},
        {"LinesEndingInLf", "0\n5\n4"},
        {"LinesEndingInCr", "0\r5"},
        {"Tabs", "0\t5\t4"},
        {"Nul", joined("0", 0, "54")},
        {"Escape", "0\x1b[2J"},
        {"Delete", joined("0", 0x7f, "5")},
        {"NextLine", joined("0", 0x85, "5")},
        {"LastC1Control", joined("0", 0x9f, "5")},
        {"LineSeparators", joined("0", 0x2028, "5") + QChar(0x2028) + "4"},
        {"ParagraphSeparator", joined("0", 0x2029, "5")},
    };
    int count = 0;
    for (QLineEdit* field : fields()) {
        ++count;
        SCOPED_TRACE(nameOf(field->window()) + "." + nameOf(field));
        focus(field);
        // Put back afterwards: other fields' changes read it.
        const QString original = field->text();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            expectTaken(field, c.text, "0");
        }
        // With nothing before the first control character or separator the field keeps what it
        // had.
        expectTaken(field, "\r\n5", nullptr);
        expectTaken(field, joined("", 0x2028, "5"), nullptr);
        // A typed key whose text is a separator is refused; Delete, whose text is DEL, deletes.
        field->setText("00");
        field->setCursorPosition(0);
        for (const char16_t separator : {u'\u2028', u'\u2029'}) {
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(QChar(separator)),
                                Qt::NoModifier);
        }
        EXPECT_EQ(field->text(), "00");
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_Delete, QString(QChar(0x7f)),
                            Qt::NoModifier);
        EXPECT_EQ(field->text(), "0");
        field->setText(original);
    }
    // The Figure's 2 fields, the simulation model's 15, and 17 of Cross Correlation among them.
    EXPECT_GE(count, 2 + 15 + 17);
}

// A number pasted or dropped into a field that filters keys is taken whole or not at all, never
// changed: "1e5" is never 15, "2.5" never 25 in a count field, "-3" never 3.
TEST_F(PastedText, AFieldThatFiltersKeysTakesANumberWholeOrNotAtAll) {
    const struct {
        const char* name;
        QString text;
        const char* count;    // what a count field takes; null: refused
        const char* decimal;  // what a decimal field, or a grid cell, takes
    } cases[] = {
        {"Whole", "4", "4", "4"},
        {"SpacesAround", " 4  ", "4", "4"},
        {"FirstLineInSpaces", " 3\r\n5", "3", "3"},
        {"Exponent", "1e5", nullptr, nullptr},
        {"NegativeExponent", "1e-3", nullptr, nullptr},
        {"Fraction", "2.5", nullptr, "2.5"},
        {"Negative", "-3", nullptr, "-3"},
        {"NegativeWithExponent", "-3.5e2", nullptr, nullptr},
        {"SpaceWithin", "1 2", nullptr, nullptr},
        {"Letters", "x9", nullptr, nullptr},
    };
    const auto check = [&cases](QLineEdit* field, bool count) {
        const QString original = field->text();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            expectTaken(field, c.text, count ? c.count : c.decimal);
        }
        field->setText(original);
    };
    int counts = 0;
    int decimals = 0;
    for (QLineEdit* field : fields()) {
        SCOPED_TRACE(nameOf(field->window()) + "." + nameOf(field));
        focus(field);
        // A field that filters keys swallows a typed letter; a count field a minus sign too.
        const QString original = field->text();
        field->clear();
        QTest::keyClick(field, Qt::Key_A);
        const bool filters = field->text().isEmpty();
        QTest::keyClick(field, Qt::Key_Minus);
        const bool count = field->text().isEmpty();
        field->setText(original);
        if (filters) {
            check(field, count);
            ++(count ? counts : decimals);
        }
    }
    EXPECT_GE(counts, 5);
    EXPECT_GE(decimals, 5);
    SCOPED_TRACE("CellEditor");
    // The Data Window's menu takes the editor's paste key once no dialog is up.
    for (QWidget* shown : windows_) {
        if (shown != Window3::existing()) {
            shown->hide();
        }
    }
    QLineEdit* editor = cellEditor();
    ASSERT_NE(editor, nullptr);
    check(editor, false);
}

}  // namespace
