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
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/data_file.h"
#include "core/key_rules.h"
#include "core/text_import.h"

namespace {

// A cell's bytes allow no more UTF-16 units than bytes; the line edit's own length limit cuts long
// insertions at once and holds text of one-byte characters exactly. This takes off what characters
// of several bytes put beyond it.
constexpr int maxCellUnits = static_cast<int>(datafile::maxCellBytes);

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
        const std::size_t kept =
            utf8FittingLength({before.constData(), static_cast<std::size_t>(before.size())},
                              static_cast<std::size_t>(cellBytes - after.size()));
        const QString start = QString::fromUtf8(before.first(static_cast<qsizetype>(kept)));
        input = start + QString::fromUtf8(after);
        pos = static_cast<int>(start.size());
        return Acceptable;
    }
};

// Catches every way text reaches the field other than a typed key, and lets through only what the
// field takes of it.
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
    // The text before the first control character, less what the key filter would swallow.
    QString taken(const QString& text) const {
        QString kept;
        for (const QChar c : text) {
            if (c.unicode() < 0x20) {
                break;
            }
            if (!accepted_ || typesCharacterOf(*accepted_, c.unicode())) {
                kept += c;
            }
        }
        return kept;
    }

    // Sends the field an event rebuilt with the text taken, which passes this filter untouched.
    void forward(QEvent* event) {
        const QEvent* outer = std::exchange(forwarded_, event);
        // A handler of the field's change may close the window, and the field and this filter
        // with it.
        const QPointer<PastedTextFilter> self(this);
        QCoreApplication::sendEvent(field_, event);
        if (self) {
            forwarded_ = outer;
        }
    }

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
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
                paste(QGuiApplication::clipboard()->text());
                return true;
            }
            return false;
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
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString kept = taken(drop->mimeData()->text());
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
    field->setMaxLength(maxCellUnits);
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
