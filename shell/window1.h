#pragma once
// The Data Window: the program's main window, whose grid ListBox1 shows and edits the data grid
// (dataGrid()). Its menu bar is the one the application hands it; it tells the application what
// happened by signals.

#include <QMainWindow>
#include <QMenuBar>
#include <QPointer>
#include <QTableView>

class GridDelegate;

// The grid view: 200 rows by 3 columns over dataGrid(), columns at 20, 40 and 40 per cent of its
// width, one row selected at most, data cells edited in place under the cell key rule.
class GridView : public QTableView {
    Q_OBJECT
  public:
    explicit GridView(QWidget* parent, GridDelegate* delegate);

    // The selected row, or -1 when no row is selected.
    int selectedRow() const;

    // Commits and closes the in-place editor, if one is open.
    void commitOpenEdit();
    // Commits the open editor and opens the editor on (row, column), selecting that row.
    void moveEditor(int row, int column);

    // Typing never moves the current cell: a key no cell takes (as in the Time column) does
    // nothing, rather than jumping to the row whose number it starts.
    void keyboardSearch(const QString& search) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    GridDelegate* delegate_;
};

class Window1 : public QMainWindow {
    Q_OBJECT
  public:
    // The open Data Window, or a new one (with an empty grid and the given menu bar, which it
    // takes over), shown at once.
    static Window1* instance(QMenuBar* bar = nullptr);
    // The open Data Window, or null.
    static Window1* existing();
    // Commits a cell that is being edited in the Data Window, if any.
    static void commitOpenEdit();

    GridView* ListBox1;

    // The key rule of the in-place editor of cell (row, column); key is the character code (9 Tab,
    // 28 to 31 the arrows, 8 backspace, 127 delete). Returns true to swallow the key.
    bool ListBox1_CellKeyDown(int row, int column, int key);
    // Builds the grid's rows: titles, row numbers, empty data cells.
    void ListBox1_Open();
    // The selected row changed: the data counts as unsaved and the series is reloaded.
    void ListBox1_Change();

  signals:
    // The window was asked to close: it has no close box, so the application treats it as Quit.
    // With nothing connected the window simply closes.
    void quitAsked();
    // The selected row changed and the series was reloaded; the Figure follows it.
    void selectionChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    explicit Window1(QMenuBar* bar);

    int lastSelectedRow_ = -1;
    static QPointer<Window1> current_;
};
