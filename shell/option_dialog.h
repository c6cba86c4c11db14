#pragma once
// What the option dialogs of the Analyses share. Each class has one instance: naming the class
// gives the open dialog, or builds a new one with its design values, so a closed dialog comes back
// fresh. It is shown modally; neither Return nor Escape presses a button; the close box, where the
// window has one, is Cancel. OK runs the analysis while the dialog stays open and inert, then
// closes it.

#include <QDialog>
#include <QPointer>
#include <functional>

class OptionDialog : public QDialog {
  public:
    // Closed by any means: no longer its class's instance, though Qt deletes it only later.
    bool isClosed() const { return closed_; }

  protected:
    OptionDialog();
    // The open event, run before the dialog is first shown; false when it refused and closed the
    // dialog, which is then never shown.
    virtual bool opened() { return true; }
    // Runs the analysis with the dialog inert, then closes the dialog unless the run already did.
    void runThenClose(const std::function<void()>& run);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    bool closed_ = false;
};

// The instance of one option dialog class. Dialog derives from OptionDialogOf<Dialog, Base>, and
// Base from OptionDialog.
template <class Dialog, class Base = OptionDialog>
class OptionDialogOf : public Base {
  public:
    // The open dialog, or a new one with the design values; building runs no handler.
    static Dialog* instance() {
        if (!current_ || current_->isClosed()) {
            current_ = new Dialog();
        }
        return current_;
    }
    // The open dialog, or nullptr; builds nothing.
    static Dialog* existing() {
        return current_ && !current_->isClosed() ? current_.data() : nullptr;
    }
    // Runs the open event of the instance and, unless it refused, shows the dialog modally and
    // returns once it has closed. A dialog already up is left as it is.
    static void showModal() {
        if (existing() && existing()->isVisible()) {
            return;
        }
        QPointer<Dialog> dialog = instance();
        // Through this class, which may call the open event however the dialog declares it.
        const bool open = static_cast<OptionDialogOf*>(dialog.data())->opened();
        if (!open || !dialog || dialog->isClosed()) {
            return;
        }
        dialog->exec();
    }

  protected:
    using Base::Base;

  private:
    static inline QPointer<Dialog> current_;
};
