#pragma once
// The "Descriptives" dialog: which statistics each block of the report shows, which bootstrapped
// intervals of the mean it prints and how many resamples it draws; OK runs the analysis while the
// dialog is open and then closes it.

#include "shell/option_dialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class descripts : public OptionDialogOf<descripts> {
    Q_OBJECT
  public:
    QCheckBox* CheckBox1;      // "N-Sizes"
    QCheckBox* CheckBox2;      // "Means"
    QCheckBox* CheckBox3;      // "Std Dev's"
    QCheckBox* CheckBox4;      // "Slopes"
    QCheckBox* CheckBox5;      // "Intercepts"
    QPushButton* PushButton1;  // "OK"
    QPushButton* PushButton2;  // "Cancel"
    QCheckBox* CheckBox6;      // "Show 90% CI"
    QCheckBox* CheckBox7;      // "Show 95% CI"
    QCheckBox* CheckBox8;      // "Show 97.5% CI"
    QCheckBox* CheckBox9;      // "Show 99% CI"
    QLineEdit* EditField1;     // "Number of Iterations:"
    QLabel* StaticText2;
    QCheckBox* CheckBox10;  // "Medians"
    QLabel* Label4;         // "BOOT-STRAPPED CI's"

    // Digits only; true swallows the key.
    bool EditField1_KeyDown(const QString& key);
    void PushButton1_Action();
    void PushButton2_Action();

  private:
    friend class OptionDialogOf<descripts>;
    descripts();
};
