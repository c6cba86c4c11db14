#include "shell/key_filter.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <memory>

namespace {

// The key as a key handler sees it; "" for a key with no character.
QString keyText(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Backspace:
            return QString(QChar(8));
        case Qt::Key_Delete:
            return QString(QChar(127));
        case Qt::Key_Left:
            return QString(QChar(28));
        case Qt::Key_Right:
            return QString(QChar(29));
        case Qt::Key_Up:
            return QString(QChar(30));
        case Qt::Key_Down:
            return QString(QChar(31));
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

bool keyPasses(QStringView set, const QString& key) {
    if (key.size() != 1) {
        return false;
    }
    if (set.contains(key.front())) {
        return true;
    }
    const char16_t code = key.front().unicode();
    return code == 8 || code == 127 || (code >= 28 && code <= 31);
}

FieldKeyFilter::FieldKeyFilter(QLineEdit* field, KeyDown keyDown)
    : QObject(field), keyDown_(std::move(keyDown)) {}

void FieldKeyFilter::install(QLineEdit* field, KeyDown keyDown) {
    field->installEventFilter(new FieldKeyFilter(field, std::move(keyDown)));
}

QString FieldKeyFilter::passed(const QString& text) const {
    QString kept;
    for (const QChar c : text) {
        if (!keyDown_(QString(c))) {
            kept += c;
        }
    }
    return kept;
}

void FieldKeyFilter::insertPassed(QLineEdit* field, const QString& text) {
    const QString kept = passed(text);
    // Nothing passes: as with typed keys that are all swallowed, the field does not change.
    if (!kept.isEmpty()) {
        field->insert(kept);
    }
}

bool FieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Not while the field is being destroyed, when it is no longer a QLineEdit.
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (!field || forwarding_ || field->isReadOnly()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                insertPassed(field, QGuiApplication::clipboard()->text());
                return true;
            }
            if (isShortcut(key)) {
                return false;
            }
            return keyDown_(keyText(key));
        }
        case QEvent::ContextMenu: {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            std::unique_ptr<QMenu> menu(field->createStandardContextMenu());
            // The standard menu's paste item, known by its caption.
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                    disconnect(action, nullptr, field, nullptr);
                    connect(action, &QAction::triggered, this, [this, field] {
                        insertPassed(field, QGuiApplication::clipboard()->text());
                    });
                }
            }
            menu->exec(request->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) {
                return false;
            }
            field->deselect();
            insertPassed(field, clipboard->text(QClipboard::Selection));
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString kept = passed(drop->mimeData()->text());
            if (kept.isEmpty()) {
                drop->ignore();
                return true;
            }
            QMimeData data;
            data.setText(kept);
            QDropEvent filtered(drop->position(), drop->possibleActions(), &data, drop->buttons(),
                                drop->modifiers());
            filtered.setDropAction(drop->dropAction());
            forwarding_ = true;
            QCoreApplication::sendEvent(field, &filtered);
            forwarding_ = false;
            drop->setDropAction(filtered.dropAction());
            drop->setAccepted(filtered.isAccepted());
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString kept = passed(input->commitString());
            if (kept == input->commitString()) {
                return false;
            }
            QInputMethodEvent filtered(input->preeditString(), input->attributes());
            filtered.setCommitString(kept, input->replacementStart(), input->replacementLength());
            forwarding_ = true;
            QCoreApplication::sendEvent(field, &filtered);
            forwarding_ = false;
            return true;
        }
        default:
            return false;
    }
}
