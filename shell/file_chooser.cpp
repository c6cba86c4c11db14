#include "shell/file_chooser.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMimeType>

namespace {

QMimeType typeByName(const QMimeDatabase& types, const QFileInfo& info) {
    return types.mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

// One provider for the whole run: a chooser's file model may still ask it while the chooser is
// being destroyed.
NameOnlyIconProvider& provider() {
    static NameOnlyIconProvider shared;
    return shared;
}

QString& chooserFolder() {
    static QString folder = QDir::currentPath();
    return folder;
}

}  // namespace

NameOnlyIconProvider::NameOnlyIconProvider() {
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const {
    if (info.isDir()) {
        return icon(Folder);
    }
    const QIcon byName = QIcon::fromTheme(typeByName(mimeTypes_, info).iconName());
    return byName.isNull() ? icon(File) : byName;
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const {
    // Qt's own answer reads only a regular file; the rest (drives, folders, links) it names by
    // their kind.
    if (!info.isFile()) {
        return QFileIconProvider::type(info);
    }
    const QMimeType byName = typeByName(mimeTypes_, info);
    return byName.comment().isEmpty() ? byName.name() : byName.comment();
}

std::unique_ptr<QFileDialog> makeFileChooser(QWidget* parent, const QString& filter) {
    // Built on the root folder, which holds folders: the chooser's model starts listing its folder
    // while it is built, before it can be given the provider, and Qt would otherwise start it on
    // the folder last visited, which may be /proc.
    auto chooser = std::make_unique<QFileDialog>(parent, QString(), QDir::rootPath(), filter);
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setIconProvider(&provider());
    chooser->setDirectory(chooserFolder());
    return chooser;
}

void rememberChooserFolder(const QFileDialog& chooser) {
    chooserFolder() = chooser.directory().absolutePath();
}
