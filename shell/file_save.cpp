#include "shell/file_save.h"

#include <QFileInfo>
#include <QSaveFile>
#include <memory>

#include "shell/seams.h"

namespace filesave {

std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes) {
    // The temporary file would take the place of a pipe or a device, so only a regular file (a link
    // to one included) is replaced. A folder is left to QSaveFile, which refuses it by name.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir()) {
        return QStringLiteral("not a regular file");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    // Returning before commit() discards the temporary file and keeps the old one.
    const std::unique_ptr<QIODevice> wrapper = seams::wrapSaveDevice(file);
    QIODevice& device = wrapper ? *wrapper : file;
    if (device.write(bytes) != bytes.size()) {
        return device.errorString();
    }
    // commit() flushes the last buffered bytes itself but (Qt 6.4) renames the temporary file
    // into place even when that flush failed, as on a full disk: flush and check first.
    if (!file.flush() || !file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

QString failureMessage(const QString& what, const QString& path, const QString& reason) {
    return QString("The %1 could not be saved to %2: %3.")
        .arg(what, QFileInfo(path).absoluteFilePath(), reason);
}

}  // namespace filesave
