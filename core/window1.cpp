#include "core/window1.h"
#include "core/window_instance.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/grid_model.h"
#include "core/module1.h"
#include "shell/app.h"
#include "shell/menu.h"

QPointer<Window1> Window1::current_;

namespace {

QFont gridFont() {
    return QFont("Times", 12);
}

// What typing can put into a cell; pasted, dropped and composed text keeps only these.
QString typeableText(const QString& text) {
    static const QString typeable = "0123456789.-";
    QString kept;
    for (const QChar c : text) {
        if (typeable.contains(c)) {
            kept += c;
        }
    }
    return kept;
}

// The key as the cell key rule numbers it: the character it types, or the code of a navigation
// or deletion key; 0 for a key that types nothing.
int keyCode(const QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return 9;
        case Qt::Key_Left:
            return 28;
        case Qt::Key_Right:
            return 29;
        case Qt::Key_Up:
            return 30;
        case Qt::Key_Down:
            return 31;
        case Qt::Key_Backspace:
            return 8;
        case Qt::Key_Delete:
            return 127;
        case Qt::Key_Escape:
            return 27;
        default:
            break;
    }
    const QString text = event->text();
    return text.size() == 1 ? text.at(0).unicode() : 0;
}

// The table model over the data grid. It follows the grid's listener, so a command that writes
// cells shows at once.
class GridTableModel : public QAbstractTableModel {
  public:
    explicit GridTableModel(QObject* parent) : QAbstractTableModel(parent) {
        dataGrid().setListener([this](int row, int column) {
            if (row < 0) {
                emit dataChanged(index(0, 0),
                                 index(GridModel::rowCount - 1, GridModel::columnCount - 1));
            } else {
                emit dataChanged(index(row, column), index(row, column));
            }
        });
    }
    ~GridTableModel() override { dataGrid().setListener({}); }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : GridModel::rowCount;
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : GridModel::columnCount;
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole:
                return QString::fromStdString(dataGrid().cell(index.row(), index.column()));
            case Qt::TextAlignmentRole:
                return int(Qt::AlignCenter);
            case Qt::FontRole:
                if (index.row() == 0) {
                    QFont title = gridFont();
                    title.setBold(true);
                    return title;
                }
                return {};
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (GridModel::isEditable(index.row(), index.column())) {
            flags |= Qt::ItemIsEditable;
        }
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole || !GridModel::isEditable(index.row(), index.column())) {
            return false;
        }
        std::string text = value.toString().toStdString();
        if (text != dataGrid().cell(index.row(), index.column())) {
            Module1::datasaved = false;  // typing into a cell is a change to the data
            dataGrid().setCell(index.row(), index.column(), std::move(text));
        }
        return true;
    }
};

// The in-place editor. Keys go through the cell key rule (the delegate's filter); text that comes
// any other way keeps only what typing could have put there. Control-key combinations are left
// to the menu shortcuts, as in every other window.
class CellEditor : public QLineEdit {
    Q_OBJECT
  public:
    explicit CellEditor(QWidget* parent) : QLineEdit(parent) {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
    }

  public slots:
    // Hides QLineEdit::paste: the Edit menu's "Paste Text" and the editor's own context menu
    // call the paste slot by name, and so reach this one. Text with nothing typeable leaves the
    // field as it was, as swallowed keys do, rather than replacing a selection with nothing.
    void paste() {
        const QString kept = typeableText(QGuiApplication::clipboard()->text());
        if (!isReadOnly() && !kept.isEmpty()) {
            insert(kept);
        }
    }

  protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::ShortcutOverride &&
            static_cast<QKeyEvent*>(event)->modifiers().testFlag(Qt::ControlModifier)) {
            event->ignore();
            return true;
        }
        return QLineEdit::event(event);
    }

    void dropEvent(QDropEvent* event) override {
        if (!event->mimeData()->hasText()) {
            event->ignore();
            return;
        }
        QMimeData kept;
        kept.setText(typeableText(event->mimeData()->text()));
        QDropEvent filtered(event->position(), event->possibleActions(), &kept, event->buttons(),
                            event->modifiers());
        filtered.setDropAction(event->dropAction());
        QLineEdit::dropEvent(&filtered);
        event->setDropAction(filtered.dropAction());
        event->setAccepted(filtered.isAccepted());
    }

    // On X11 a middle click pastes the selection clipboard directly; it keeps what typing could
    // enter, like every other paste.
    void mouseReleaseEvent(QMouseEvent* event) override {
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (event->button() != Qt::MiddleButton || !clipboard->supportsSelection()) {
            QLineEdit::mouseReleaseEvent(event);
            return;
        }
        const QString kept = typeableText(clipboard->text(QClipboard::Selection));
        if (!isReadOnly() && !kept.isEmpty()) {
            deselect();
            insert(kept);
        }
        event->accept();
    }

    void inputMethodEvent(QInputMethodEvent* event) override {
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(typeableText(event->commitString()), event->replacementStart(),
                                 event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
};

}  // namespace

// Draws the grid's borders and runs the key rule of the in-place editor.
class GridDelegate : public QStyledItemDelegate {
  public:
    explicit GridDelegate(Window1* window) : QStyledItemDelegate(window), window_(window) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyledItemDelegate::paint(painter, option, index);
        // Thick lines: under the title row and right of the row numbers.
        const QRect cell = option.rect;
        if (index.row() == 0) {
            painter->fillRect(QRect(cell.left(), cell.bottom() - 1, cell.width(), 2), Qt::black);
        }
        if (index.column() == 0) {
            painter->fillRect(QRect(cell.right() - 1, cell.top(), 2, cell.height()), Qt::black);
        }
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex& index) const override {
        auto* editor = new CellEditor(parent);
        openEditor_ = editor;
        openIndex_ = index;
        return editor;
    }

    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == openEditor_) {
            openEditor_ = nullptr;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    QWidget* openEditor() const { return openEditor_; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == openEditor_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Return and Enter end the edit, keeping the text, before the key rule sees them.
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
                return window_->ListBox1_CellKeyDown(openIndex_.row(), openIndex_.column(),
                                                     keyCode(key));
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    Window1* window_;
    mutable QPointer<QWidget> openEditor_;
    mutable QPersistentModelIndex openIndex_;
};

GridView::GridView(QWidget* parent, GridDelegate* delegate)
    : QTableView(parent), delegate_(delegate) {
    setModel(new GridTableModel(this));
    setItemDelegate(delegate);
    setFont(gridFont());
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setMinimumSectionSize(0);
    verticalHeader()->setDefaultSectionSize(20);
    setShowGrid(true);
    setGridStyle(Qt::SolidLine);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(false);
    setDragEnabled(false);
    setCornerButtonEnabled(false);
    setWordWrap(false);
}

int GridView::selectedRow() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void GridView::commitOpenEdit() {
    if (QWidget* editor = delegate_->openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void GridView::moveEditor(int row, int column) {
    commitOpenEdit();
    const QModelIndex target = model()->index(row, column);
    setCurrentIndex(target);
    edit(target);
}

void GridView::keyboardSearch(const QString&) {}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    // Also reached when the viewport narrows for the vertical scroll bar.
    const int width = viewport()->width();
    const int time = width * 20 / 100;
    const int dv = width * 40 / 100;
    setColumnWidth(0, time);
    setColumnWidth(1, dv);
    setColumnWidth(2, width - time - dv);
}

Window1* Window1::instance() {
    return shownInstance(current_, [] { return new Window1(); });
}

Window1* Window1::existing() {
    return current_;
}

void Window1::commitOpenEdit() {
    if (current_) {
        current_->ListBox1->commitOpenEdit();
    }
}

Window1::Window1() {
    setObjectName("Window1");
    setAttribute(Qt::WA_DeleteOnClose);
    setMenuBar(Menu::instance());
    setWindowTitle("Data Window");
    // A document window with minimize and maximize boxes and no close box.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinMaxButtonsHint);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    ListBox1 = new GridView(this, new GridDelegate(this));
    ListBox1->setObjectName("ListBox1");
    setCentralWidget(ListBox1);
    resize(250, 480 + menuBar()->sizeHint().height());
    connect(ListBox1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = ListBox1->selectedRow();
        if (row != lastSelectedRow_) {
            lastSelectedRow_ = row;
            ListBox1_Change();
        }
    });
    ListBox1_Open();
}

bool Window1::ListBox1_CellKeyDown(int row, int column, int key) {
    const CellKeyOutcome outcome = cellKeyDown(row, column, key);
    if (outcome.move) {
        ListBox1->moveEditor(outcome.targetRow, outcome.targetColumn);
    }
    return outcome.swallow;
}

void Window1::ListBox1_Open() {
    dataGrid().open();
    showFigure();
}

void Window1::ListBox1_Change() {
    Module1::datasaved = false;
    Module1::loadinfo();
    redrawFigure();
}

void Window1::showFigure() {}

void Window1::redrawFigure() {}

void Window1::closeEvent(QCloseEvent* event) {
    // The Data Window has no close box; a close that comes anyway is a Quit.
    if (App* app = App::instance()) {
        event->ignore();
        app->menuItemChosen("FileQuit");
        return;
    }
    QMainWindow::closeEvent(event);
}

#include "window1.moc"
