#pragma once
// The key filters of numeric fields. A typed key reaches the field's key handler as text: its
// character, or the code 8 (backspace), 127 (delete) or 28 to 31 (left, right, up and down arrow);
// the handler returns true to swallow it. Tab (focus) and the editing shortcuts (copy, cut, undo,
// select all) are not typed keys and pass untouched. Text that arrives otherwise (a paste by key,
// menu or middle button, a drop, an input method) keeps only the characters that the handler
// passes one by one. Text that the program sets is never filtered.

#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>

class QLineEdit;

// The sets of the two filters.
inline constexpr QStringView digitsKeySet = u"0123456789";
inline constexpr QStringView signedDecimalKeySet = u"0123456789.-";

// Whether a key passes a filter that holds `set`: a character of the set, else backspace, delete
// or an arrow key.
bool keyPasses(QStringView set, const QString& key);

class FieldKeyFilter : public QObject {
  public:
    // true: swallow the key.
    using KeyDown = std::function<bool(const QString& key)>;

    // Filters what reaches `field` through keyDown for as long as the field lives.
    static void install(QLineEdit* field, KeyDown keyDown);

    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FieldKeyFilter(QLineEdit* field, KeyDown keyDown);
    QString passed(const QString& text) const;
    void insertPassed(QLineEdit* field, const QString& text);

    KeyDown keyDown_;
    bool forwarding_ = false;  // an event rebuilt with filtered text is on its way to the field
};
