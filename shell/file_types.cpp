/*
 * Keeps the two file types in one registry, built once on first use, and hands them out by
 * reference. Each type makes its chooser filter and tests file names from its own list of
 * extensions.
 */
#include "shell/file_types.h"

namespace {

struct Registry {
    FileType textPlain;
    FileType applicationBinary;
    QList<FileType> all;
};

Registry makeRegistry() {
    Registry r;
    r.textPlain = {"text/plain", {".asc", ".ascii", ".text", ".txt"}};
    // `all` holds copies, text first, so the accessors and the list agree only while nothing edits
    // the registry.
    r.all << r.textPlain;
    r.applicationBinary = {"application/binary", {".zvr"}};
    r.all << r.applicationBinary;
    return r;
}

// Built on first use, so a chooser opened before start-up has run still offers the types.
Registry& registry() {
    static Registry r = makeRegistry();
    return r;
}

}  // namespace

QString FileType::chooserFilter() const {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << "*" + extension;
    }
    // For text/plain this gives "text/plain (*.asc *.ascii *.text *.txt)".
    return name + " (" + patterns.join(' ') + ")";
}

bool FileType::matches(const QString& fileName) const {
    for (const QString& extension : extensions) {
        // "notes.TXT" matches ".txt", since letter case is ignored.
        if (fileName.endsWith(extension, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

namespace FileTypes {

const FileType& TextPlain() {
    return registry().textPlain;
}

const FileType& ApplicationBinary() {
    return registry().applicationBinary;
}

const QList<FileType>& pAllFileTypes() {
    return registry().all;
}

void Initialize() {
    // Only forces the one-time build; later calls find it done.
    registry();
}

}  // namespace FileTypes
