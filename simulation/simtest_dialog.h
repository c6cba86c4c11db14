#pragma once
// The "Simulation Model" dialog: collects the two-phase model, the error model, the statistic and
// the tests, estimates the autocorrelations, checks the lags, stores the model and runs the chosen
// simulation test while it is still open.

#include "shell/option_dialog.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTimer;

// showModal builds the dialog and runs its open event; unless that refused the series, it shows the
// dialog modally and returns once it has closed: what the menu command and the Figure window call.
class simtest : public OptionDialogOf<simtest> {
    Q_OBJECT
  public:
    // The controls that the handlers use; the labels and the group box are reached by name.
    QPushButton* PushButton1;  // "OK"
    QPushButton* PushButton2;  // "Cancel"

    // PHASE-A: "N-Size", "Intercept:", "Slope:", "Autocorr:", "Lag:".
    QLineEdit* EditField7;
    QLineEdit* EditField5;
    QLineEdit* EditField6;
    QLineEdit* EditField8;
    QLineEdit* EditField9;

    // PHASE-B, likewise.
    QLineEdit* EditField12;
    QLineEdit* EditField10;
    QLineEdit* EditField11;
    QLineEdit* EditField4;
    QLineEdit* EditField13;

    // ERRORS: "Mean:", "StDev:".
    QLineEdit* EditField1;
    QLineEdit* EditField2;

    // "Overall AR Estimate:" with its lag, and "Use indiv. phase AR estimates".
    QLineEdit* EditField3;
    QLineEdit* EditField14;
    QCheckBox* CheckBox1;

    // STATISTIC.
    QRadioButton* RadioButton4;  // "Partial Correlation"
    QRadioButton* RadioButton1;  // "Pearson R"
    QRadioButton* RadioButton2;  // "Spearman Rho"
    QCheckBox* CheckBox8;        // "Test last data point"
    QLineEdit* EditField15;      // "Number of simulations:"

    // TESTS AND OUTPUT OPTIONS.
    QCheckBox* CheckBox3;  // "Test for level change"
    QCheckBox* CheckBox2;  // "Test for slope change"
    QCheckBox* CheckBox6;  // "Use PHASE vector"
    QCheckBox* CheckBox4;  // "Show significance table(s)"
    QCheckBox* CheckBox5;  // "Test all slope vectors"

    QTimer* Timer1;

    // Key filters; true swallows the key.
    bool EditField15_KeyDown(const QString& key);  // digits
    bool EditField8_KeyDown(const QString& key);   // signed decimals
    bool EditField6_KeyDown(const QString& key);   // signed decimals

    void Event_Open();
    void Timer1_Action();
    void EditField14_TextChange();
    void EditField9_TextChange();
    void EditField13_TextChange();
    void CheckBox1_Action();
    void RadioButton4_Action();
    void CheckBox5_Action();
    void CheckBox6_Action();
    // Also CheckBox3's: `box` is the one that changed.
    void CheckBox2_Action(QCheckBox* box);
    void PushButton1_Action();
    void PushButton2_Action();

  protected:
    bool opened() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    friend class OptionDialogOf<simtest>;
    simtest();
    void checkPhaseLag(QLineEdit* lagField, const QLineEdit* sizeField, QLineEdit* autocorrField,
                       int phase);
};
