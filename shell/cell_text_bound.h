#pragma once
// Fields and the grid's cell editor hold no more than a data cell does, 255 bytes of UTF-8, so no
// edit makes a cell that the data file refuses, and no paste, however long, stalls a field. Text
// that arrives other than by typing (a paste by key, context menu, Edit menu or middle button, a
// drop, an input method) is one field's worth: what comes before its first control character
// (U+0000 to U+001F, U+007F to U+009F: tab, line ends, NUL, DEL, NEL) or line or paragraph
// separator (U+2028, U+2029), so a copied column's "3", "5" and "4" on lines give "3", never
// "354". A typed key that would insert one of them is refused, so none gets into a report. Where
// the field filters keys, the text, its spaces around it trimmed, is taken only if typing could
// have entered all of it, so no pasted number changes its meaning. Text that the program sets is
// never cut.

#include <QString>
#include <string_view>

class QLineEdit;

// Bounds what the field takes: a typed character that does not fit, or that is a control or a
// separator, is refused; text that arrives otherwise is cut before its first control character or
// separator, and where it is longer than the room left, at a character boundary. When nothing of
// it is left the field stays as it was. A drop is cut to the room left before it is inserted; one
// taken only in part is answered to its source as a copy, and the drag as it moves over the field
// the same, so a source that moves text keeps what the field did not take.
void holdToCell(QLineEdit* field);

// Of text that arrives other than by typing, the field then takes the text, its spaces around it
// trimmed, only if every character of it is one that its key filter, holding `accepted`, lets
// typing enter; otherwise it stays as it was. Holds the field to a cell first if it is not.
void acceptOnly(QLineEdit* field, std::string_view accepted);

// Inserts text at the caret, replacing a selection, as a paste into the field: cut and taken as
// above. Every paste into a field comes here.
void pasteInto(QLineEdit* field, const QString& text);
