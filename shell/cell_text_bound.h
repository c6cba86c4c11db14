#pragma once
// Fields and the grid's cell editor hold no more than a data cell does, 255 bytes of UTF-8, so no
// edit makes a cell that the data file refuses, and no paste, however long, stalls a field.

class QLineEdit;

// Bounds what the field takes: a typed character that does not fit is refused, and pasted,
// dropped or composed text longer than the room left is cut at a character boundary.
void holdToCell(QLineEdit* field);
