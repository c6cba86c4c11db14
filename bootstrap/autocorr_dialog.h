#pragma once
// The "Bootstrapped Autocorrelation" dialog: the number of resamples, the number of lags and the
// series to use (raw data, OLS residuals or the phase effect removed); OK runs the analysis while
// the dialog is still open, then closes it.

#include <QDialog>
#include <QPointer>

class QLineEdit;
class QPushButton;
class QRadioButton;

class autocorr : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog modally and returns once it has closed. What the menu command calls.
    static void showModal();
    // The open dialog, or a new one with the design values; building runs no handler.
    static autocorr* instance();
    // The open dialog, or nullptr; builds nothing.
    static autocorr* existing();

    QLineEdit* EditField1;       // "Number of Bootstraps:"
    QLineEdit* EditField2;       // "Number of Lags:"
    QPushButton* PushButton1;    // "OK"
    QPushButton* PushButton2;    // "Cancel"
    QRadioButton* RadioButton3;  // "Use raw data"
    QRadioButton* RadioButton4;  // "Use residuals of fitted OLS model"
    QRadioButton* RadioButton1;  // "Remove phase effect (algebraic)"

    // Key filters; true swallows the key. Both fields take digits only.
    bool EditField1_KeyDown(const QString& key);
    bool EditField2_KeyDown(const QString& key);
    void PushButton1_Action();
    void PushButton2_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    autocorr();
    static QPointer<autocorr> current_;
};
