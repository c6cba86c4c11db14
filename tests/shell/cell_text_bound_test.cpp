// Fields hold at most a data cell's 255 bytes of UTF-8, counted in bytes, never cutting a
// character: shown on a field as the form builder makes every dialog's.

#include "shell/cell_text_bound.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "core/key_rules.h"
#include "gui_support.h"
#include "shell/form_builder.h"

namespace {

const QString eAcute = QString::fromUtf8("\xC3\xA9");        // 2 bytes
const QString euro = QString::fromUtf8("\xE2\x82\xAC");      // 3 bytes
const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80");  // 4 bytes, two UTF-16 units

qsizetype bytes(const QString& text) {
    return text.toUtf8().size();
}

class CellTextBound : public testing::Test {
  protected:
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 40);
        const FormControl field[] = {
            {.kind = ControlKind::Field, .name = "Field", .text = "5", .box = {10, 10, 100, 18}}};
        field_ = buildForm(window_.get(), field).get<QLineEdit>("Field");
        ASSERT_NE(field_, nullptr);
    }
    // Pastes `text` with the caret at `caret` of `start`.
    void paste(const QString& start, int caret, const QString& text) {
        field_->setText(start);
        field_->setCursorPosition(caret);
        QGuiApplication::clipboard()->setText(text);
        QTest::keySequence(field_, QKeySequence::Paste);
    }

    std::unique_ptr<QWidget> window_;
    QLineEdit* field_ = nullptr;
};

TEST_F(CellTextBound, AMebibytePasteOrDropKeepsTheFirst255Bytes) {
    const QString mebibyte(1 << 20, u'4');
    paste("", 0, mebibyte);
    EXPECT_EQ(field_->text(), QString(255, u'4'));

    field_->clear();
    dropText(field_, mebibyte);
    EXPECT_EQ(field_->text(), QString(255, u'4'));

    // Characters of several bytes fill the bytes, not the characters, and none is cut.
    paste("", 0, QString(200, eAcute[0]));
    EXPECT_EQ(field_->text(), QString(127, eAcute[0]));
    paste("", 0, euro.repeated(1000));
    EXPECT_EQ(field_->text(), euro.repeated(85));
    paste("", 0, grin.repeated(1000));
    EXPECT_EQ(field_->text(), grin.repeated(63));
}

// Pasted text is cut where the room before the text after the caret ends, at a character.
TEST_F(CellTextBound, APasteTakesTheRoomLeftWholeCharactersOnly) {
    const QString ones250(250, u'1');
    const struct {
        const char* name;
        QString start;
        int caret;
        QString pasted;
        QString kept;
    } cases[] = {
        {"TwoByteCharacters", ones250, 250, eAcute.repeated(3), ones250 + eAcute.repeated(2)},
        {"NoRoomForAThreeByteOne", ones250 + "123", 253, euro, ones250 + "123"},
        {"ThreeByteAtTheEdge", ones250 + "12", 252, euro.repeated(2), ones250 + "12" + euro},
        {"FourByteWholeOrNot", ones250 + "1", 251, grin.repeated(2), ones250 + "1" + grin},
        {"FourByteAtTheLastUnits", QString(254, u'1'), 254, grin, QString(254, u'1')},
        {"InTheMiddle", "12", 1, eAcute.repeated(300), "1" + eAcute.repeated(126) + "2"},
        {"OneByteText", ones250, 100, "987654321",
         ones250.first(100) + "98765" + ones250.sliced(100)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        paste(c.start, c.caret, c.pasted);
        EXPECT_EQ(field_->text(), c.kept);
        EXPECT_LE(bytes(field_->text()), 255);
        EXPECT_EQ(field_->cursorPosition(), c.kept.size() - (c.start.size() - c.caret))
            << "the caret ends after what was kept";
    }
}

TEST_F(CellTextBound, TypedCharactersBeyondTheRoomAreRefused) {
    const auto type = [this](const QString& character) {
        QTest::sendKeyEvent(QTest::Click, field_, Qt::Key_unknown, character, Qt::NoModifier);
    };
    const QString ones(253, u'1');
    field_->setText(ones + "2");
    type(eAcute);
    EXPECT_EQ(field_->text(), ones + "2");
    type("3");
    EXPECT_EQ(field_->text(), ones + "23");
    type("4");
    EXPECT_EQ(field_->text(), ones + "23");
    QTest::keyClick(field_, Qt::Key_Backspace);
    QTest::keyClick(field_, Qt::Key_Backspace);
    for (const QString& tooLong : {euro, grin}) {
        type(tooLong);
        EXPECT_EQ(field_->text(), ones);
    }
    type(eAcute);
    EXPECT_EQ(field_->text(), ones + eAcute);
}

// A drop proposing a move, as a source that moves what it drags (an editor, the Statistical
// Output) sends it, deletes what it dragged when the drop is answered as the move, and some sources
// (Qt's on X11) take the answer to the drag's last move as that answer. So the drag as it enters,
// as it moves and as it drops gets one answer: taken whole, the move; taken in part, a copy, so the
// source keeps its text; refused, or in part from a source that only moves, refused, the field
// unchanged.
TEST_F(CellTextBound, ADragAndItsDropTakenInPartAreACopyAndRefusedAreRefused) {
    const FormControl counted[] = {
        {.kind = ControlKind::Field, .name = "Count", .text = "", .box = {10, 30, 100, 18}}};
    auto* count = buildForm(window_.get(), counted).get<QLineEdit>("Count");
    ASSERT_NE(count, nullptr);
    acceptOnly(count, digitsKeySet);
    const Qt::DropActions copyOrMove = Qt::CopyAction | Qt::MoveAction;
    // All one digit, so that where the drop lands in it shows in no text.
    const QString fours253(253, u'4');
    const struct {
        const char* name;
        QLineEdit* field;
        Qt::DropActions possible;
        QString start;
        QString text;
        QString kept;
        Qt::DropAction answer;  // IgnoreAction: refused
    } cases[] = {
        {"Whole", field_, copyOrMove, "", "12", "12", Qt::MoveAction},
        {"WholeFromASourceThatOnlyMoves", field_, Qt::MoveAction, "", "12", "12", Qt::MoveAction},
        {"FirstLine", field_, copyOrMove, "", "3\r\n5\r\n4", "3", Qt::CopyAction},
        {"FirstLineFromASourceThatOnlyMoves", field_, Qt::MoveAction, "", "3\n5", "",
         Qt::IgnoreAction},
        {"BeyondTheCell", field_, copyOrMove, "", QString(300, u'4'), QString(255, u'4'),
         Qt::CopyAction},
        {"BeyondTheCellFromASourceThatOnlyMoves", field_, Qt::MoveAction, "", QString(300, u'4'),
         "", Qt::IgnoreAction},
        {"BeyondTheRoomLeft", field_, copyOrMove, fours253, "4" + euro, fours253 + "4",
         Qt::CopyAction},
        {"BeyondTheRoomLeftFromASourceThatOnlyMoves", field_, Qt::MoveAction, fours253, "4" + euro,
         fours253, Qt::IgnoreAction},
        {"FillingTheRoomLeft", field_, Qt::MoveAction, fours253, "44", fours253 + "44",
         Qt::MoveAction},
        {"WholeNumber", count, copyOrMove, "", "500", "500", Qt::MoveAction},
        {"NumberInSpaces", count, copyOrMove, "", " 12 ", "12", Qt::CopyAction},
        {"NumberInSpacesFromASourceThatOnlyMoves", count, Qt::MoveAction, "", " 12 ", "",
         Qt::IgnoreAction},
        {"NumberTypingCannotEnter", count, copyOrMove, "", "1e5", "", Qt::IgnoreAction},
        {"NothingBeforeALineEnd", field_, copyOrMove, "", "\n5", "", Qt::IgnoreAction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.field->setText(c.start);
        const DragAnswers answers = dragText(c.field, c.text, c.possible, Qt::ShiftModifier);
        EXPECT_EQ(c.field->text(), c.kept);
        EXPECT_EQ(answers.enter, c.answer);
        EXPECT_EQ(answers.move, c.answer);
        EXPECT_EQ(answers.drop, c.answer);
    }
}

}  // namespace
