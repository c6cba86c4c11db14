#pragma once
// The File, Edit and Data menu commands that move the grid's observation rows in and out of the
// program: data files, tab-delimited text, a document handed over at start, the clipboard, the
// row and column commands, and Quit's questions. Each function does the whole work of its menu
// handler; the handler only calls it (and, for Quit, ends the program when told to).
//
// The application reloads the series and redraws the Figure after a command that wrote cells
// (App::menuItemChosen). Questions and notices go through the alert dialog.

#include <QString>

class QWidget;

namespace datacommands {

// File > Open > "Velmor Data File": chooser, then the data-file reader. A file that is not a
// complete data file is refused and the grid stays as it was. The unsaved-data flag is unchanged.
void openZVRADataFile(QWidget* parent = nullptr);
// File > Save > "Velmor Data File": chooser (default "Untitled.zvr", ".zvr" added to a name
// without extension), atomic write; marks the data saved only once the file is in place.
void saveZVRADataFile(QWidget* parent = nullptr);
// File > Open > "Tab-Delim Text": chooser, then the text import of both data columns.
void openTabDelimText(QWidget* parent = nullptr);
// File > Save > "Tab-Delim Text": chooser (default "Untitled.txt", ".txt" added to a name without
// extension), atomic write; marks the data saved only once the file is in place.
void saveTabDelimText(QWidget* parent = nullptr);
// A document handed to the program at start: a name ending in ".asc", ".ascii", ".text" or
// ".txt" (any letter case) goes to the text import, any other file to the data-file reader.
void openDocument(const QString& path);

// Edit > "Paste Data", "Paste DV Data", "Paste Phase Data": ask first; only then read the
// clipboard. A clipboard without text changes nothing.
void editPasteData();
void editPasteDVData();
void editPhasePhaseData();

// Edit > "Copy Data", "Copy DV Data", "Copy Phase Data": never ask. Copy Data marks the data
// saved.
void editCopyBothColumns();
void editCopyDVColumn();
void editCopyPhaseColumn();

// Data > "Delete Row", "Clear Row": selectedRow is the grid's selected row, -1 when none is
// selected. Row 0 (the titles) counts as no selection: nothing is asked and nothing changes.
void dataDeleteRow(int selectedRow);
void dataClearRow(int selectedRow);
// Data > "Clear DV Column", "Clear Phase Column", "Clear All Data".
void dataClearColumn();
void dataClearPhaseColumn();
void dataClearAllData();

// File > "Quit": asks about unsaved output, then about unsaved data; true when the program is to
// end. A confirmed output question marks the output saved even if the data question is declined.
bool fileQuitDecision();

}  // namespace datacommands
