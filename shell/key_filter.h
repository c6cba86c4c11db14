#pragma once
// The typed-text filter of numeric fields and of the grid's cell editor. A typed key reaches the
// field's key handler as text: its character, or the code of a key that types none (see
// core/key_rules.h); the handler returns true to swallow it. Text that arrives otherwise (a paste
// by key, menu or middle button, a drop, an input method) is cut before its first tab or line end,
// since a field takes one field of it, and keeps only the characters the field accepts; when none
// is left the field stays as it was, as with typed keys that are all swallowed. Text that the
// program sets is never filtered.

#include <QObject>
#include <QString>
#include <functional>
#include <string>
#include <string_view>

#include "core/key_rules.h"

class QLineEdit;

// The code of a key as a key handler sees it: its one character, else 0.
char32_t keyCode(const QString& key);

// Whether a key passes a numeric field's filter that holds set.
bool keyPasses(std::string_view set, const QString& key);

class FieldKeyFilter : public QObject {
  public:
    // true: swallow the key.
    using KeyDown = std::function<bool(const QString& key)>;

    // Which typed keys reach the key handler.
    enum class Keys {
        // A dialog field's: Tab moves the focus and the editing shortcuts (copy, cut, undo, select
        // all) work as in any field; a paste key pastes what the field accepts.
        typed,
        // The grid's cell editor's: every key, Tab and command keys too (the window's menu takes
        // the command keys it has shortcuts for before they reach the editor).
        every,
    };

    // Filters what reaches `field` for as long as the field lives; `accepted` holds the characters
    // it keeps of text that is not typed.
    static FieldKeyFilter* install(QLineEdit* field, std::string_view accepted, KeyDown keyDown,
                                   Keys keys = Keys::typed);

    // Inserts at the caret, replacing a selection, the characters of text's first field that the
    // field accepts.
    void paste(const QString& text);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FieldKeyFilter(QLineEdit* field, std::string_view accepted, KeyDown keyDown, Keys keys);
    QString accepted(const QString& text) const;
    // Sends the field an event rebuilt with filtered text, which passes this filter untouched.
    void forward(QEvent* event);

    QLineEdit* field_;
    std::string accepted_;
    KeyDown keyDown_;
    Keys keys_;
    // The rebuilt event on its way to the field. Only that one event passes: a handler it runs may
    // show a message box, and what arrives during the box's loop is filtered as ever.
    const QEvent* forwarded_ = nullptr;
};
