#pragma once
// The progress window: which computation runs, how many of its iterations are done, and how to
// cancel it. Passive: the run helper writes its labels, shows and closes it.

#include <QPointer>
#include <QWidget>

class QLabel;

class prog : public QWidget {
    Q_OBJECT
  public:
    // The open progress window, or a new one with the design texts, built and shown at once.
    static prog* instance();
    // The open progress window, or nullptr; builds nothing.
    static prog* existing();

    QLabel* main;
    QLabel* sublabel;
    QLabel* proggoal;
    QLabel* prognum;
    QLabel* StaticText1;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    prog();
    static QPointer<prog> current_;
};
