#pragma once
// The alert dialog: the program's one dialog for questions and notices. A caller sets
// Module1::message, then Module1::button, calls warning::ask() and reads Module1::confirmed. The
// alert grows in height to show the whole message.

#include <QDialog>
#include <QPointer>
#include <string>

class QLabel;
class QPushButton;

class warning : public QDialog {
    Q_OBJECT
  public:
    // The open alert, or a new one built from the layout.
    static warning* instance();
    // Shows the alert modally (builds it afresh) and returns when it has closed.
    static void ask();
    // The protocol in one call: sets message, then button, asks; true when the user confirmed.
    static bool confirm(const std::string& question, const std::string& action);
    // A notice with the button "OK"; whatever the user presses, the caller goes on the same way.
    static void notice(const std::string& text);

    QLabel* st1;
    QPushButton* pb1;
    QPushButton* PushButton2;

    void Event_Open();
    void pb1_Action();
    void PushButton2_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    warning();
    // Makes the alert tall enough for its whole message, within the screen; the buttons stay
    // below the label.
    void fitMessage();
    static QPointer<warning> current_;
};
