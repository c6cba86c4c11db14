#pragma once
// Points where tests answer what a user or a device would: alerts, plain message boxes, file
// choosers, the printer dialog, the Control key and the disk a save writes to. In normal use every
// seam passes straight through to Qt.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QPrinter;
class QWidget;

namespace seams {

enum class AlertAnswer { Action, Cancel, CloseBox };

// While scripted, modal questions do not wait for a user: alerts take the next queued answer
// (Cancel when none is queued), message boxes are only recorded, and file choosers return the next
// queued name ("" = the user cancelled) and the printer dialog the next queued printer (nullptr or
// none queued = the user cancelled).
struct Script {
    bool active = false;
    std::deque<AlertAnswer> alertAnswers;
    std::deque<QString> fileNames;
    std::deque<QString> saveFilters;  // the filter picked in each save chooser ("": the first)
    std::deque<std::shared_ptr<QPrinter>> printers;
    QStringList alertsShown;    // each alert's message, as shown
    QStringList buttonsShown;   // each alert's action-button caption, as shown
    QStringList messagesShown;  // each plain message box's text
    int beeps = 0;              // system beeps, counted instead of sounded
};
Script& script();
void resetScript();  // inactive and empty

// The Control key's present state, read from the device (or from the override).
bool controlKeyDown();
void setControlKeyOverride(std::function<bool()> override);  // empty function: the device again

// A plain modal message box with one OK button and the program's name as its title. The parent
// ignores closing while the box is up.
void plainMessage(QWidget* parent, const QString& text);

// The system beep.
void beep();

// File choosers; "" when the user cancelled.
QString openFileName(QWidget* parent, const QString& filter);
// The save chooser; a name typed without an extension gets defaultSuffix ("zvr", "txt") while the
// first of the filter's ";;"-separated filters is picked, and the first extension of any other one
// picked ("BMP (*.bmp)": "bmp"), before the chooser asks whether to replace an existing file, so no
// file is replaced unasked.
QString saveFileName(QWidget* parent, const QString& filter, const QString& defaultName,
                     const QString& defaultSuffix);

// The device a save writes its bytes through, given the open temporary file: nullptr (write the
// file itself) unless a test has set a wrapper, such as one that fails writes as a full disk does.
using SaveDeviceWrapper = std::function<std::unique_ptr<QIODevice>(QIODevice& file)>;
std::unique_ptr<QIODevice> wrapSaveDevice(QIODevice& file);
void setSaveDeviceWrapper(SaveDeviceWrapper wrapper);  // empty function: the file itself

// The system's printer dialog, attached to no window; the printer it set up, or nullptr when the
// user cancelled.
std::shared_ptr<QPrinter> choosePrinter();

}  // namespace seams
