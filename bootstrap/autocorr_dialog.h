#pragma once
// The "Bootstrapped Autocorrelation" dialog: the number of resamples, the number of lags and the
// series to use (raw data, OLS residuals or the phase effect removed); OK runs the analysis while
// the dialog is still open, then closes it.

#include "shell/option_dialog.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

class autocorr : public OptionDialogOf<autocorr> {
    Q_OBJECT
  public:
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

  private:
    friend class OptionDialogOf<autocorr>;
    autocorr();
};
