#include "shell/file_types.h"

namespace {

struct Registry {
    FileType textPlain;
    FileType applicationBinary;
    QList<FileType> all;
};

Registry& registry() {
    static Registry r;
    return r;
}

}  // namespace

QString FileType::chooserFilter() const {
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << "*" + extension;
    }
    return name + " (" + patterns.join(' ') + ")";
}

bool FileType::matches(const QString& fileName) const {
    for (const QString& extension : extensions) {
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
    Registry& r = registry();
    if (!r.all.isEmpty()) {
        return;
    }
    r.textPlain = {"text/plain", {".asc", ".ascii", ".text", ".txt"}};
    r.all << r.textPlain;
    r.applicationBinary = {"application/binary", {".zvr"}};
    r.all << r.applicationBinary;
}

}  // namespace FileTypes
