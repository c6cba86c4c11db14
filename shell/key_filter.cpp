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
#include <QPointer>
#include <memory>
#include <utility>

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

FieldKeyFilter::FieldKeyFilter(QLineEdit* field, std::string_view accepted, KeyDown keyDown,
                               Keys keys)
    : QObject(field),
      field_(field),
      accepted_(accepted),
      keyDown_(std::move(keyDown)),
      keys_(keys) {}

FieldKeyFilter* FieldKeyFilter::install(QLineEdit* field, std::string_view accepted,
                                        KeyDown keyDown, Keys keys) {
    auto* filter = new FieldKeyFilter(field, accepted, std::move(keyDown), keys);
    field->installEventFilter(filter);
    return filter;
}

QString FieldKeyFilter::accepted(const QString& text) const {
    QString kept;
    for (const QChar c : text) {
        // One field takes the text's first field only: joining the next ones would merge numbers
        // ("3", "5" and "4" on lines are no "354").
        if (c == u'\t' || c == u'\r' || c == u'\n') {
            break;
        }
        if (typesCharacterOf(accepted_, c.unicode())) {
            kept += c;
        }
    }
    return kept;
}

void FieldKeyFilter::paste(const QString& text) {
    const QString kept = accepted(text);
    if (!kept.isEmpty() && !field_->isReadOnly()) {
        field_->insert(kept);
    }
}

void FieldKeyFilter::forward(QEvent* event) {
    const QEvent* outer = std::exchange(forwarded_, event);
    // A handler of the field's change may close the window, and the field and this filter with it.
    const QPointer<FieldKeyFilter> self(this);
    QCoreApplication::sendEvent(field_, event);
    if (self) {
        forwarded_ = outer;
    }
}

bool FieldKeyFilter::eventFilter(QObject* watched, QEvent* event) {
    // Not while the field is being destroyed, when it is no longer a QLineEdit.
    if (!qobject_cast<QLineEdit*>(watched) || event == forwarded_ || field_->isReadOnly()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (keys_ == Keys::typed) {
                if (key->matches(QKeySequence::Paste)) {
                    paste(QGuiApplication::clipboard()->text());
                    return true;
                }
                if (isShortcut(key)) {
                    return false;
                }
            }
            return keyDown_(keyText(key));
        }
        case QEvent::ContextMenu: {
            const auto* request = static_cast<QContextMenuEvent*>(event);
            std::unique_ptr<QMenu> menu(field_->createStandardContextMenu());
            // The standard menu's paste item, known by its caption.
            for (QAction* action : menu->actions()) {
                if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                    disconnect(action, nullptr, field_, nullptr);
                    connect(action, &QAction::triggered, this,
                            [this] { paste(QGuiApplication::clipboard()->text()); });
                }
            }
            menu->exec(request->globalPos());
            return true;
        }
        case QEvent::MouseButtonRelease: {
            // On X11 a middle click pastes the selection clipboard directly.
            const auto* mouse = static_cast<QMouseEvent*>(event);
            QClipboard* clipboard = QGuiApplication::clipboard();
            if (mouse->button() != Qt::MiddleButton || !clipboard->supportsSelection()) {
                return false;
            }
            const QString kept = accepted(clipboard->text(QClipboard::Selection));
            if (!kept.isEmpty()) {
                field_->deselect();
                field_->insert(kept);
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString kept = accepted(drop->mimeData()->text());
            if (kept.isEmpty()) {
                drop->ignore();
                return true;
            }
            QMimeData data;
            data.setText(kept);
            QDropEvent filtered(drop->position(), drop->possibleActions(), &data, drop->buttons(),
                                drop->modifiers());
            filtered.setDropAction(drop->dropAction());
            forward(&filtered);
            drop->setDropAction(filtered.dropAction());
            drop->setAccepted(filtered.isAccepted());
            return true;
        }
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString kept = accepted(input->commitString());
            if (kept == input->commitString()) {
                return false;
            }
            QInputMethodEvent filtered(input->preeditString(), input->attributes());
            filtered.setCommitString(kept, input->replacementStart(), input->replacementLength());
            forward(&filtered);
            return true;
        }
        default:
            return false;
    }
}
