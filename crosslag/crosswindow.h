#pragma once
// The "Simulation Model Cross Lags" dialog: the null model of each of the two columns and the
// run options of the cross-lag analysis, which it runs while it is still open.

#include "shell/option_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

class crosswindow : public OptionDialogOf<crosswindow> {
    Q_OBJECT
  public:
    QPushButton* PushButton1;  // "OK"
    QPushButton* PushButton2;  // "Cancel"

    // DV1: "N-Size", "Intercept:", "Slope:", "Autocorr:", "Lag:", "Mean:", "StDev:".
    QLineEdit* EditField7;
    QLineEdit* EditField5;
    QLineEdit* EditField6;
    QLineEdit* EditField8;
    QLineEdit* EditField9;
    QLineEdit* EditField1;
    QLineEdit* EditField2;

    // DV2, likewise; its "N-Size" is shown only.
    QLineEdit* EditField12;
    QLineEdit* EditField10;
    QLineEdit* EditField11;
    QLineEdit* EditField16;
    QLineEdit* EditField17;
    QLineEdit* EditField13;
    QLineEdit* EditField14;

    QLineEdit* EditField15;  // "Number of Simulations:"
    QLineEdit* EditField4;   // "Number of Lags:"
    QLineEdit* EditField3;   // "Nominal Alpha"
    QCheckBox* CheckBox1;    // "Bonferroni Correct Significance"
    QCheckBox* CheckBox2;    // "Non-Parametric (Spearman Rho)"

    // Key filters; true swallows the key.
    bool EditField1_KeyDown(const QString& key);  // signed decimals
    bool EditField7_KeyDown(const QString& key);  // digits
    bool EditField8_KeyDown(const QString& key);  // signed decimals

    void Event_Open();
    // Also EditField17's: `field` is the "Lag:" field that changed.
    void EditField9_TextChange(QLineEdit* field);
    void PushButton1_Action();
    void PushButton2_Action();

  protected:
    // showModal's open event.
    bool opened() override {
        Event_Open();
        return true;
    }

  private:
    friend class OptionDialogOf<crosswindow>;
    crosswindow();
    void copyPairs();
    bool lagAccepted(const QLineEdit* lagField) const;
};
