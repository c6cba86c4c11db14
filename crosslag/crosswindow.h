#pragma once
// The "Simulation Model Cross Lags" dialog: the null model of each of the two columns and the
// run options of the cross-lag analysis, which it runs while it is still open.

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QLineEdit;
class QPushButton;

class crosswindow : public QDialog {
    Q_OBJECT
  public:
    // Builds the dialog, runs its open event, shows it modally and returns once it has closed.
    // What the menu command calls.
    static void showModal();
    // The open dialog, or a new one with the design values; building runs no handler, and the
    // open event is showModal's.
    static crosswindow* instance();
    // The open dialog, or nullptr; builds nothing.
    static crosswindow* existing();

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
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    crosswindow();
    void copyPairs();
    bool lagAccepted(const QLineEdit* lagField) const;
    static QPointer<crosswindow> current_;
};
