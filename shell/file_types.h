#pragma once
// The program's two file types: the choosers name them, and a document handed to the program is
// typed by its extension.

#include <QList>
#include <QString>
#include <QStringList>

struct FileType {
    QString name;            // "text/plain", "application/binary"
    QStringList extensions;  // each with its leading dot

    // The chooser filter that offers files of this type: "text/plain (*.asc *.ascii ...)".
    QString chooserFilter() const;
    // Whether a file name ends in one of the extensions (letter case ignored).
    bool matches(const QString& fileName) const;
};

namespace FileTypes {

const FileType& TextPlain();
const FileType& ApplicationBinary();
const QList<FileType>& pAllFileTypes();

// Registers both types, text first; running it again changes nothing.
void Initialize();

}  // namespace FileTypes
