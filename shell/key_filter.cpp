#include "shell/key_filter.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

#include "shell/cell_text_bound.h"

namespace {

// The key as a key handler sees it; "" for a key with no character.
QString keyText(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            return QString(QChar(keycode::backspace));
        case Qt::Key_Delete:
            return QString(QChar(keycode::deletion));
        case Qt::Key_Left:
            return QString(QChar(keycode::left));
        case Qt::Key_Right:
            return QString(QChar(keycode::right));
        case Qt::Key_Up:
            return QString(QChar(keycode::up));
        case Qt::Key_Down:
            return QString(QChar(keycode::down));
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QString(QChar(keycode::tab));
        case Qt::Key_Escape:
            return QString(QChar(keycode::escape));
        default:
            return event->text();
    }
}

// A key combination that edits or moves the focus rather than types a character.
bool isShortcut(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        return true;
    }
    const bool command = event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const QString text = event->text();
    return command && (text.isEmpty() || !text.front().isPrint());
}

}  // namespace

char32_t keyCode(const QString& key) {
    return key.size() == 1 ? key.front().unicode() : 0;
}

bool keyPasses(std::string_view set, const QString& key) {
    return fieldKeyPasses(set, keyCode(key));
}

FieldKeyFilter::FieldKeyFilter(QLineEdit* field, KeyDown keyDown, Keys keys)
    : QObject(field), keyDown_(std::move(keyDown)), keys_(keys) {}

FieldKeyFilter* FieldKeyFilter::install(QLineEdit* field, std::string_view accepted,
                                        KeyDown keyDown, Keys keys) {
    acceptOnly(field, accepted);
    auto* filter = new FieldKeyFilter(field, std::move(keyDown), keys);
    field->installEventFilter(filter);
    return filter;
}

bool FieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Not while the field is being destroyed, when it is no longer a QLineEdit.
    const auto* field = qobject_cast<QLineEdit*>(watched);
    if (field == nullptr || field->isReadOnly() || event->type() != QEvent::KeyPress) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // A paste goes on to the field's cell bound, which takes it if typing could have entered it.
    if (keys_ == Keys::typed && (key->matches(QKeySequence::Paste) || isShortcut(key))) {
        return false;
    }
    return keyDown_(keyText(key));
}
