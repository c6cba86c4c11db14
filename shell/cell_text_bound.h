#pragma once
// Fields and the grid's cell editor hold no more than a data cell does, 255 bytes of UTF-8, so no
// edit makes a cell that the data file refuses, and no paste, however long, stalls a field. Text
// that arrives other than by typing (a paste by key, menu or middle button, a drop, an input
// method) is one field's worth: what comes before its first control character (tab, line end, NUL,
// anything below U+0020), so a copied column's "3", "5" and "4" on lines give "3", never "354",
// and no field lets a control character through into a report. Text that the program sets is
// never cut.

#include <QString>
#include <string_view>

class QLineEdit;

// Bounds what the field takes: a typed character that does not fit is refused; text that arrives
// otherwise is cut before its first control character, and where it is longer than the room left,
// at a character boundary. When nothing of it is left the field stays as it was.
void holdToCell(QLineEdit* field);

// Of text that arrives other than by typing, the field also keeps only the characters that its
// key filter, holding `accepted`, lets typing enter. Holds the field to a cell first if it is not.
void acceptOnly(QLineEdit* field, std::string_view accepted);

// Inserts text at the caret, replacing a selection, as a paste into the field: cut and kept as
// above.
void pasteInto(QLineEdit* field, const QString& text);
