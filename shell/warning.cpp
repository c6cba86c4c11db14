#include "shell/warning.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "core/module1.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

QPointer<warning> warning::current_;

warning::warning() {
    setObjectName("warning");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Alert");
    setModal(true);
    // Movable and resizable, with close, minimize and maximize boxes; the controls keep their
    // places and a long message wraps inside the label, so the dialog never grows.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(295, 78);
    centreOnMainScreen(this);

    st1 = new QLabel(this);
    st1->setObjectName("st1");
    st1->setGeometry(4, 6, 287, 38);
    st1->setAlignment(Qt::AlignCenter);
    st1->setWordWrap(true);
    QFont bold = st1->font();
    bold.setBold(true);
    st1->setFont(bold);
    QPalette black = st1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    st1->setPalette(black);

    const QFont buttonFont("Times", 12);
    pb1 = new QPushButton(this);
    pb1->setObjectName("pb1");
    pb1->setGeometry(186, 47, 69, 20);
    pb1->setFont(buttonFont);
    pb1->setDefault(true);

    PushButton2 = new QPushButton("Cancel", this);
    PushButton2->setObjectName("PushButton2");
    PushButton2->setGeometry(47, 47, 69, 20);
    PushButton2->setFont(buttonFont);
    PushButton2->setAutoDefault(false);

    setTabOrder(pb1, PushButton2);
    connect(pb1, &QPushButton::clicked, this, &warning::pb1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &warning::PushButton2_Action);
}

warning* warning::instance() {
    if (!current_) {
        current_ = new warning();
    }
    return current_;
}

void warning::ask() {
    QPointer<warning> dialog = instance();
    dialog->Event_Open();
    seams::Script& script = seams::script();
    if (script.active) {
        script.alertsShown << dialog->st1->text();
        script.buttonsShown << dialog->pb1->text();
        seams::AlertAnswer answer = seams::AlertAnswer::Cancel;
        if (!script.alertAnswers.empty()) {
            answer = script.alertAnswers.front();
            script.alertAnswers.pop_front();
        }
        switch (answer) {
            case seams::AlertAnswer::Action:
                dialog->pb1_Action();
                break;
            case seams::AlertAnswer::Cancel:
                dialog->PushButton2_Action();
                break;
            case seams::AlertAnswer::CloseBox:
                dialog->close();
                break;
        }
        // Gone at once, so the next scripted alert is built afresh and not handed this one's
        // answer (no event loop runs here to carry out a deferred delete).
        delete dialog.data();
        return;
    }
    dialog->exec();
}

bool warning::confirm(const std::string& question, const std::string& action) {
    Module1::message = question;
    Module1::button = action;
    ask();
    return Module1::confirmed;
}

void warning::notice(const std::string& text) {
    Module1::message = text;
    Module1::button = "OK";
    ask();
}

void warning::Event_Open() {
    st1->setText(QString::fromStdString(Module1::message));
    pb1->setText(QString::fromStdString(Module1::button));
}

void warning::pb1_Action() {
    Module1::confirmed = true;
    done(Accepted);
}

void warning::PushButton2_Action() {
    Module1::confirmed = false;
    done(Rejected);
}

void warning::closeEvent(QCloseEvent* event) {
    // The close box answers as Cancel does; a button has already set the answer.
    if (result() != Accepted) {
        Module1::confirmed = false;
    }
    QDialog::closeEvent(event);
}

void warning::keyPressEvent(QKeyEvent* event) {
    // Escape is bound to neither button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
