#pragma once
// The splash window: the splash picture, in front of every window, for 3000 ms after start; it
// closes itself and the user cannot close it.

#include <QImage>
#include <QPointer>
#include <QWidget>

class QTimer;

class splashwin : public QWidget {
    Q_OBJECT
  public:
    // The open splash window, or a new one, shown at once, with its timer started.
    static splashwin* instance();
    // The open splash window, or null.
    static splashwin* existing();

    QTimer* Timer1;

    void Timer1_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    splashwin();

    bool closingByTimer_ = false;
    static QPointer<splashwin> current_;
};

// The splash picture from the resources, read once per run; a null picture when the resources
// hold none.
QImage Velmor_Splash();
