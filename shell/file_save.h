#pragma once
// The one way the program writes a file: whole and atomically, so a failed save never leaves a
// damaged or empty file behind, and the caller learns why it failed.

#include <QByteArray>
#include <QString>
#include <optional>

namespace filesave {

// Writes `bytes` as the whole new content of the file at `path` (replacing any file there)
// through a temporary file that takes the file's place only once every byte is on the disk.
// Nothing on success; on failure the old file is left as it was and the system's reason is
// returned. An existing target that is not a regular file, such as a pipe or a device, is refused
// with the reason "not a regular file" before anything is opened; a link to a regular file saves
// into the file it names and stays a link.
std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes);

// The alert for a failed save: "The <what> could not be saved to <full path>: <reason>."
QString failureMessage(const QString& what, const QString& path, const QString& reason);

}  // namespace filesave
