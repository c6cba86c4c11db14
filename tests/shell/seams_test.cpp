#include "shell/seams.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "shell/pixel_fonts.h"

namespace {

// The box a plain message shows, once it is up.
QMessageBox* shownBox() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// Shows a real message box over `parent` and, once it is up, runs `whileUp` on it; the box is gone
// when this returns.
void showAndRun(QWidget* parent, const std::function<void(QMessageBox*)>& whileUp) {
    QTimer::singleShot(0, [whileUp] {
        QMessageBox* box = shownBox();
        ASSERT_NE(box, nullptr);
        whileUp(box);
    });
    seams::plainMessage(parent, "The Number of Iterations must be a whole number.");
}

// A dialog as the analyses have: deleted once closed, closed by its Cancel.
QDialog* optionDialog() {
    auto* dialog = new QDialog();
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* cancel = new QPushButton("Cancel", dialog);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::close);
    dialog->show();
    return dialog;
}

TEST(PlainMessage, ShowsTheTextWithOneOkButtonUnderTheProgramsName) {
    QPointer<QDialog> dialog = optionDialog();
    QPointer<QMessageBox> shown;
    showAndRun(dialog, [&](QMessageBox* box) {
        shown = box;
        EXPECT_EQ(box->windowTitle(), "Velmor");
        EXPECT_EQ(box->text(), "The Number of Iterations must be a whole number.");
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        EXPECT_EQ(box->font().pixelSize(), systemFontPixels);
        EXPECT_EQ(box->parentWidget(), dialog.data());
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(shown.isNull()) << "the box is freed once answered";
    delete dialog.data();
}

// Cancel activated from outside while the box is up, as accessibility tools can: the dialog stays
// open under its box, so the code that showed the message does not go on in a deleted dialog.
TEST(PlainMessage, TheDialogIgnoresClosingWhileItsBoxIsUp) {
    QPointer<QDialog> dialog = optionDialog();
    showAndRun(dialog, [&](QMessageBox* box) {
        dialog->findChild<QPushButton*>()->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(dialog.isNull());
        EXPECT_TRUE(dialog->isVisible());
        box->button(QMessageBox::Ok)->click();
    });
    ASSERT_FALSE(dialog.isNull());
    dialog->findChild<QPushButton*>()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull()) << "closing works again once the box is answered";
}

// Deleted under its box, the dialog takes the box with it, and nothing frees the box a second
// time (AddressSanitizer would report it).
TEST(PlainMessage, ADialogDeletedUnderItsBoxFreesTheBoxOnce) {
    QPointer<QDialog> dialog = optionDialog();
    QPointer<QMessageBox> shown;
    showAndRun(dialog, [&](QMessageBox* box) {
        shown = box;
        delete dialog.data();
    });
    EXPECT_TRUE(dialog.isNull());
    EXPECT_TRUE(shown.isNull());
}

TEST(PlainMessage, WithoutAParentShowsAndFreesItsBox) {
    QPointer<QMessageBox> shown;
    showAndRun(nullptr, [&](QMessageBox* box) {
        shown = box;
        box->button(QMessageBox::Ok)->click();
    });
    EXPECT_TRUE(shown.isNull());
}

}  // namespace
