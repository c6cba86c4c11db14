/*
 * Option dialogs delete themselves on close and run modally; an accepted close sets closed_, after
 * which the instance lookup builds a fresh dialog.
 */
#include "shell/option_dialog.h"

#include <QCloseEvent>
#include <QKeyEvent>

#include "shell/run_helper.h"

OptionDialog::OptionDialog() {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(true);
}

void OptionDialog::runThenClose(const std::function<void()>& run) {
    // The run may close, and so delete, the dialog; self turns null then and no second close
    // follows.
    QPointer<OptionDialog> self(this);
    {
        RunGuard guard(this);
        run();
    }
    if (self) {
        close();
    }
}

void OptionDialog::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (event->isAccepted()) {
        closed_ = true;
    }
}

void OptionDialog::keyPressEvent(QKeyEvent* event) {
    // Escape would reject the dialog and Return press a default button; here they do neither.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}
