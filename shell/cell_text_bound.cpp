#include "shell/cell_text_bound.h"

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
#include <QValidator>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/data_file.h"
#include "core/key_rules.h"
#include "core/text_import.h"

namespace {

// Unicode's controls: U+0000 to U+001F, DEL and U+0080 to U+009F.
bool isControl(QChar c) {
    return c.category() == QChar::Other_Control;
}

// What ends text that arrives other than by typing: a control, or the line or paragraph separator
// (U+2028, U+2029).
bool endsTakenText(QChar c) {
    return isControl(c) || c.category() == QChar::Separator_Line ||
           c.category() == QChar::Separator_Paragraph;
}

// A cell's bytes allow no more UTF-16 units than bytes; the line edit's own length limit cuts long
// insertions at once and holds text of one-byte characters exactly. This takes off what characters
// of several bytes put beyond it.
constexpr int maxCellUnits = static_cast<int>(datafile::maxCellBytes);

// The start of UTF-8 text that fits in room bytes, cut at a character.
QString fittingStart(const QByteArray& text, std::size_t room) {
    const std::size_t kept =
        utf8FittingLength({text.constData(), static_cast<std::size_t>(text.size())}, room);
    return QString::fromUtf8(text.first(static_cast<qsizetype>(kept)));
}

// The text inserted last ends at the caret, so what outgrows the cell is cut just before the caret;
// the text around it, already in the cell, stays whole.
class CellBytesValidator : public QValidator {
  public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override {
        // The length limit counts UTF-16 units, so it may have kept the first half of a pair.
        if (pos > 0 && input[pos - 1].isHighSurrogate() &&
            (pos == input.size() || !input[pos].isLowSurrogate())) {
            input.remove(pos - 1, 1);
            --pos;
        }
        const QByteArray before = QStringView(input).first(pos).toUtf8();
        const QByteArray after = QStringView(input).sliced(pos).toUtf8();
        const auto cellBytes = static_cast<qsizetype>(datafile::maxCellBytes);
        if (before.size() + after.size() <= cellBytes) {
            return Acceptable;
        }
        if (after.size() > cellBytes) {
            return Invalid;  // the text after the caret was never in a cell: no cut before it helps
        }
        const QString start =
            fittingStart(before, static_cast<std::size_t>(cellBytes - after.size()));
        input = start + QString::fromUtf8(after);
        pos = static_cast<int>(start.size());
        return Acceptable;
    }
};

// Catches every way text reaches the field other than a typed key, and lets through only what the
// field takes of it; refuses a typed key that would insert a control or a separator.
class PastedTextFilter : public QObject {
    Q_OBJECT
  public:
    explicit PastedTextFilter(QLineEdit* field) : QObject(field), field_(field) {}

    void acceptOnly(std::string_view accepted) { accepted_ = std::string(accepted); }

    void paste(const QString& text) {
        const QString kept = taken(text);
        if (!kept.isEmpty() && !field_->isReadOnly()) {
            field_->insert(kept);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // The text before its first control character or separator; where the field filters keys,
    // that text with the spaces around it trimmed, if typing could have entered every character
    // of it, else nothing: a number is taken whole or not at all, never changed ("1e5" is not 15).
    QString taken(const QString& text) const {
        const QString kept =
            text.first(std::find_if(text.cbegin(), text.cend(), endsTakenText) - text.cbegin());
        if (!accepted_) {
            return kept;
        }
        const QString trimmed = kept.trimmed();
        const bool typeable = std::all_of(trimmed.cbegin(), trimmed.cend(), [this](QChar c) {
            return typesCharacterOf(*accepted_, c.unicode());
        });
        return typeable ? trimmed : QString();
    }

    // Sends the field an event past this filter: one rebuilt with the text taken, or a drag's own,
    // whose answer this filter then changes. False when a handler of the field's change closed the
    // window, and the field and this filter with it.
    bool forward(QEvent* event) {
        const QEvent* outer = std::exchange(forwarded_, event);
        const QPointer<PastedTextFilter> self(this);
        QCoreApplication::sendEvent(field_, event);
        if (!self) {
            return false;
        }
        forwarded_ = outer;
        return true;
    }

    // What the field takes of text dragged over it or dropped on it.
    struct Dropped {
        QString kept;        // empty: refused
        bool whole = false;  // all of the dragged text
    };
    Dropped droppedOf(const QDropEvent& drag) const;
    QString fitting(const QString& text) const;
    bool dragOver(QDragMoveEvent* drag);
    bool drop(QDropEvent* drop);

    QLineEdit* field_;
    // The characters typing can enter; every one when the field has no key filter.
    std::optional<std::string> accepted_;
    // The rebuilt event on its way to the field. Only that one event passes: a handler it runs may
    // show a message box, and what arrives during the box's loop is cut as ever.
    const QEvent* forwarded_ = nullptr;
};

bool PastedTextFilter::eventFilter(QObject* watched, QEvent* event) {
    // Not while the field is being destroyed, when it is no longer a QLineEdit.
    if (!qobject_cast<QLineEdit*>(watched) || event == forwarded_ || field_->isReadOnly()) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Paste)) {
                paste(QGuiApplication::clipboard()->text());
                return true;
            }
            // A key whose text would insert a control or a separator (an input method's or a
            // compose key's) is refused. Keys whose text starts with a control (Backspace, Delete,
            // Tab, Return, Escape, Control combinations) insert nothing and keep their roles.
            const QString typed = key->text();
            return !typed.isEmpty() && !isControl(typed.front()) &&
                   std::any_of(typed.cbegin(), typed.cend(), endsTakenText);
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
            const QString kept = taken(clipboard->text(QClipboard::Selection));
            if (!kept.isEmpty()) {
                field_->deselect();
                field_->insert(kept);
            }
            return true;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
            return dragOver(static_cast<QDragMoveEvent*>(event));
        case QEvent::Drop:
            return drop(static_cast<QDropEvent*>(event));
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString kept = taken(input->commitString());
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

// A source that moves what it drags deletes all of it once the drop is accepted as a move, and some
// (Qt's on X11) take the answer to the drag's last move as the drop's. So the drag, while it moves,
// and its drop get one answer: text taken whole gets the field's own; text taken only in part, a
// copy, so the source keeps its text; text refused, or that would be taken in part from a source
// that cannot copy, is refused.
PastedTextFilter::Dropped PastedTextFilter::droppedOf(const QDropEvent& drag) const {
    const QString text = drag.mimeData()->text();
    const QString kept = fitting(taken(text));
    const bool whole = kept == text;
    if (kept.isEmpty() || (!whole && !drag.possibleActions().testFlag(Qt::CopyAction))) {
        return {};
    }
    return {kept, whole};
}

// Of text to drop, what the room the field's text leaves in a cell holds, cut at a character. A
// drop replaces nothing (moving the caret to it drops the selection), so the room is known before
// the insert, and while the drag still moves.
QString PastedTextFilter::fitting(const QString& text) const {
    const auto used = static_cast<std::size_t>(field_->text().toUtf8().size());
    const std::size_t room = datafile::maxCellBytes - std::min(used, datafile::maxCellBytes);
    // No character takes less than a byte, so what lies beyond the room's units never fits.
    const QByteArray bytes =
        QStringView(text).first(std::min(text.size(), static_cast<qsizetype>(room) + 1)).toUtf8();
    return static_cast<std::size_t>(bytes.size()) <= room ? text : fittingStart(bytes, room);
}

bool PastedTextFilter::dragOver(QDragMoveEvent* drag) {
    const Dropped dropped = droppedOf(*drag);
    if (dropped.whole) {
        return false;
    }
    // Taken in part, the field still shows the caret where the text would go.
    if (!dropped.kept.isEmpty() && forward(drag)) {
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
    } else {
        drag->ignore();
    }
    return true;
}

bool PastedTextFilter::drop(QDropEvent* drop) {
    const Dropped dropped = droppedOf(*drop);
    if (dropped.whole) {
        return false;
    }
    if (!dropped.kept.isEmpty()) {
        QMimeData data;
        data.setText(dropped.kept);
        QDropEvent filtered(drop->position(), Qt::CopyAction, &data, drop->buttons(),
                            drop->modifiers());
        filtered.setDropAction(Qt::CopyAction);
        if (forward(&filtered) && filtered.isAccepted()) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            return true;
        }
    }
    drop->ignore();
    return true;
}

PastedTextFilter* pastedTextFilterOf(QLineEdit* field) {
    auto* filter = field->findChild<PastedTextFilter*>(QString(), Qt::FindDirectChildrenOnly);
    if (filter == nullptr) {
        holdToCell(field);
        filter = field->findChild<PastedTextFilter*>(QString(), Qt::FindDirectChildrenOnly);
    }
    return filter;
}

}  // namespace

void holdToCell(QLineEdit* field) {
    // Setting the length limit sets the text again, which moves the caret to its end and drops
    // the selection: a field first held on a paste pastes where the caret was.
    const int caret = field->cursorPosition();
    const int selectionStart = field->selectionStart();
    const int selectionLength = static_cast<int>(field->selectedText().size());
    field->setMaxLength(maxCellUnits);
    if (selectionStart < 0) {
        field->setCursorPosition(caret);
    } else if (caret == selectionStart) {
        field->setSelection(selectionStart + selectionLength, -selectionLength);
    } else {
        field->setSelection(selectionStart, selectionLength);
    }
    field->setValidator(new CellBytesValidator(field));
    field->installEventFilter(new PastedTextFilter(field));
}

void acceptOnly(QLineEdit* field, std::string_view accepted) {
    pastedTextFilterOf(field)->acceptOnly(accepted);
}

void pasteInto(QLineEdit* field, const QString& text) {
    pastedTextFilterOf(field)->paste(text);
}

#include "cell_text_bound.moc"
