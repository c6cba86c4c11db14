#pragma once
// The file choosers' common make. A chooser shows each file's icon and type; Qt's own provider
// guesses them from the file's contents, and a read of a kernel file such as /proc/kmsg blocks for
// good, freezing the program. These choosers type every file by its name alone.

#include <QFileIconProvider>
#include <QMimeDatabase>
#include <QString>
#include <memory>

class QFileDialog;
class QWidget;

// Icons and type names from a file's name; it never opens a file. Its kinds' icons (folder, file,
// computer, ...) come from the icon theme or else from the style, so there is always a picture:
// without a theme, as on a bare X server, an empty icon made the chooser warn of null pixmaps.
class NameOnlyIconProvider final : public QFileIconProvider {
  public:
    NameOnlyIconProvider();
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

  private:
    QMimeDatabase mimeTypes_;
};

// A chooser (Qt's own widgets, not the platform's dialog, which would not use the provider)
// offering the files that `filter` names, listing the folder the last chooser ended in.
std::unique_ptr<QFileDialog> makeFileChooser(QWidget* parent, const QString& filter);
// Keeps the folder a closed chooser ended in for the next chooser.
void rememberChooserFolder(const QFileDialog& chooser);
