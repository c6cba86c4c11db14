#pragma once
// The option dialogs of the bootstrapped correlations, "Bootstrapped Pearson-r" (pearson) and
// "Bootstrapped Rho" (spearman): twins over one implementation that ask for the number of
// iterations and start their analysis. They differ in title, size, control positions and the
// analysis OK runs.

#include <QPoint>
#include <QSize>

#include "bootstrap/bootstrap_correlation.h"
#include "shell/option_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// What tells the twins apart.
struct CorrelationDialogDesign {
    const char* name;
    const char* title;
    QSize size;  // the content area
    QPoint ok;
    QPoint cancel;
    QPoint field;
    QPoint label;
    bootstrap::CorrelationKind kind;
};

class CorrelationDialog : public OptionDialog {
  public:
    QPushButton* PushButton1;  // "OK"
    QPushButton* PushButton2;  // "Cancel"
    QLineEdit* EditField1;     // the number of iterations
    QLabel* StaticText1;       // "Number of Iterations:"

    // The digits filter; true swallows the key.
    bool EditField1_KeyDown(const QString& key);
    // Refuses a count the run cannot take; else runs the analysis with the count and closes.
    void PushButton1_Action();
    void PushButton2_Action();

  protected:
    explicit CorrelationDialog(const CorrelationDialogDesign& design);

  private:
    bootstrap::CorrelationKind kind_;
};

class pearson final : public OptionDialogOf<pearson, CorrelationDialog> {
  private:
    friend class OptionDialogOf<pearson, CorrelationDialog>;
    pearson();
};

class spearman final : public OptionDialogOf<spearman, CorrelationDialog> {
  private:
    friend class OptionDialogOf<spearman, CorrelationDialog>;
    spearman();
};
