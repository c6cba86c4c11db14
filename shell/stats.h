#pragma once
// The output window: every analysis report is appended to its text, from which the user prints,
// saves, clears or closes it. Module1::outputsaved follows every change of the text.

#include <QPointer>
#include <QWidget>
#include <string_view>

class QPlainTextEdit;
class QPrinter;
class QPushButton;

class stats : public QWidget {
    Q_OBJECT
  public:
    // The open output window, or a new, empty one built and shown at once.
    static stats* instance();
    // The open output window, or nullptr; builds nothing.
    static stats* existing();

    QPlainTextEdit* out;
    QPushButton* PushButton1;  // "Print"
    QPushButton* PushButton2;  // "Save"
    QPushButton* PushButton3;  // "Close"
    QPushButton* PushButton4;  // "Clear"

    void out_TextChange();
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();
    void PushButton4_Action();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    stats();
    bool closeConfirmed_ = false;
    bool inCloseEvent_ = false;
    static QPointer<stats> current_;
};

// Appends one finished report at the very end of the output window's text (building the window
// when none is open), leaving everything already there unchanged; marks the output unsaved.
void appendReport(std::string_view report);

// Prints text in blocks of 540 by 720 points (at most the printable area), one block per page,
// lines kept whole, with no page for trailing blank lines; yields once per page. Returns the
// number of pages printed: 0 for text with nothing to print or a printer that cannot start. A font
// sized in pixels prints that many points high.
int printBlocks(QPrinter* printer, const QString& text, const QFont& font);
