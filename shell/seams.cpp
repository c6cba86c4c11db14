#include "shell/seams.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include "shell/file_chooser.h"
#include "shell/pixel_fonts.h"
#include "shell/window_instance.h"

namespace seams {

namespace {
std::function<bool()>& controlOverride() {
    static std::function<bool()> override;
    return override;
}
SaveDeviceWrapper& saveDeviceWrapper() {
    static SaveDeviceWrapper wrapper;
    return wrapper;
}
QString takeFileName() {
    Script& s = script();
    if (s.fileNames.empty()) {
        return {};
    }
    QString name = s.fileNames.front();
    s.fileNames.pop_front();
    return name;
}
// The extension a save chooser adds to a name typed without one while `picked` is the filter
// picked: the caller's for the first filter, else the picked filter's first.
QString suffixFor(const QString& filter, const QString& picked, const QString& defaultSuffix) {
    if (picked.isEmpty() || picked == filter.section(";;", 0, 0)) {
        return defaultSuffix;
    }
    static const QRegularExpression extension(R"(\*\.(\w+))");
    return extension.match(picked).captured(1);
}
// Shows the chooser; the chosen file, or "" when the user cancelled.
QString chosenFile(QFileDialog& chooser) {
    const bool accepted = chooser.exec() == QDialog::Accepted;
    rememberChooserFolder(chooser);
    return accepted ? chooser.selectedFiles().value(0) : QString();
}
}  // namespace

Script& script() {
    static Script s;
    return s;
}

void resetScript() {
    script() = Script{};
}

bool controlKeyDown() {
    if (controlOverride()) {
        return controlOverride()();
    }
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
}

void setControlKeyOverride(std::function<bool()> override) {
    controlOverride() = std::move(override);
}

void plainMessage(QWidget* parent, const QString& text) {
    if (script().active) {
        script().messagesShown << text;
        return;
    }
    // The parent stays open while its message is up, even if its Cancel is pressed from outside
    // (as accessibility tools can), so the code that showed the message does not run on in a
    // deleted dialog. A parent deleted anyway takes the box with it, so the box lives on the heap
    // and is freed here only when it is still there.
    const CloseHold parentStaysOpen(parent);
    const QPointer<QMessageBox> box =
        new QMessageBox(QMessageBox::NoIcon, programName, text, QMessageBox::Ok, parent);
    box->setFont(systemFont());
    box->exec();
    delete box.data();
}

void beep() {
    if (script().active) {
        ++script().beeps;
        return;
    }
    QApplication::beep();
}

QString openFileName(QWidget* parent, const QString& filter) {
    if (script().active) {
        return takeFileName();
    }
    const std::unique_ptr<QFileDialog> chooser = makeFileChooser(parent, filter);
    chooser->setFileMode(QFileDialog::ExistingFile);
    return chosenFile(*chooser);
}

QString saveFileName(QWidget* parent, const QString& filter, const QString& defaultName,
                     const QString& defaultSuffix) {
    if (script().active) {
        const QString name = takeFileName();
        QString picked;
        if (!script().saveFilters.empty()) {
            picked = script().saveFilters.front();
            script().saveFilters.pop_front();
        }
        const QString suffix = suffixFor(filter, picked, defaultSuffix);
        return name.isEmpty() || !QFileInfo(name).suffix().isEmpty() || suffix.isEmpty()
                   ? name
                   : name + "." + suffix;
    }
    const std::unique_ptr<QFileDialog> chooser = makeFileChooser(parent, filter);
    chooser->setAcceptMode(QFileDialog::AcceptSave);
    chooser->setDefaultSuffix(defaultSuffix);
    QObject::connect(chooser.get(), &QFileDialog::filterSelected, chooser.get(),
                     [chooser = chooser.get(), filter, defaultSuffix](const QString& picked) {
                         chooser->setDefaultSuffix(suffixFor(filter, picked, defaultSuffix));
                     });
    chooser->selectFile(defaultName);
    return chosenFile(*chooser);
}

std::unique_ptr<QIODevice> wrapSaveDevice(QIODevice& file) {
    return saveDeviceWrapper() ? saveDeviceWrapper()(file) : nullptr;
}

void setSaveDeviceWrapper(SaveDeviceWrapper wrapper) {
    saveDeviceWrapper() = std::move(wrapper);
}

std::shared_ptr<QPrinter> choosePrinter() {
    Script& s = script();
    if (s.active) {
        if (s.printers.empty()) {
            return nullptr;
        }
        std::shared_ptr<QPrinter> printer = s.printers.front();
        s.printers.pop_front();
        return printer;
    }
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), nullptr);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return printer;
}

}  // namespace seams
