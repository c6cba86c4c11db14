#pragma once
// The typed-key filter of numeric fields and of the grid's cell editor. A typed key reaches the
// field's key handler as text: its character, or the code of a key that types none (see
// core/key_rules.h); the handler returns true to swallow it. Text that arrives otherwise (a paste
// by key, menu or middle button, a drop, an input method) is cut by the field's cell bound (see
// shell/cell_text_bound.h), which takes it only if this filter's set lets typing enter all of it.
// Text that the program sets is never filtered.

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
        // all, paste) work as in any field.
        typed,
        // The grid's cell editor's: every key, Tab and command keys too (the window's menu takes
        // the command keys it has shortcuts for before they reach the editor).
        every,
    };

    // Filters the keys typed into `field` for as long as the field lives; `accepted` holds the
    // characters that typing can enter, which text that is not typed must keep to.
    static FieldKeyFilter* install(QLineEdit* field, std::string_view accepted, KeyDown keyDown,
                                   Keys keys = Keys::typed);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FieldKeyFilter(QLineEdit* field, KeyDown keyDown, Keys keys);

    KeyDown keyDown_;
    Keys keys_;
};
