#include "shell/window1.h"
#include "shell/window_instance.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <array>
#include <functional>

#include "core/grid_model.h"
#include "core/module1.h"
#include "shell/cell_text_bound.h"
#include "shell/form_builder.h"
#include "shell/key_filter.h"
#include "shell/pixel_fonts.h"

QPointer<Window1> Window1::current_;

namespace {

QFont gridFont() {
    return namedFont("Times", 12);
}

QFont titleFont() {
    QFont title = gridFont();
    title.setBold(true);
    return title;
}

// The table model over the data grid. It follows the grid's listener, so a command that writes
// cells shows at once.
class GridTableModel : public QAbstractTableModel {
  public:
    explicit GridTableModel(QObject* parent) : QAbstractTableModel(parent) {
        titleFonts_.fill(titleFont());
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
                    return titleFonts_[static_cast<std::size_t>(index.column())];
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

    // The titles in bold, each with its glyphs narrowed where a wider face than the design's
    // stands in and its cell has no room for it. Below three quarters of its width a title would
    // be hard to read; the cell then shortens it as it does any text too long for it.
    void fitTitles(const std::function<int(int column)>& room) {
        for (int column = 0; column < GridModel::columnCount; ++column) {
            const QString text = QString::fromStdString(dataGrid().cell(0, column));
            titleFonts_[static_cast<std::size_t>(column)] =
                narrowedToFit(titleFont(), {text}, room(column), 75);
        }
        emit dataChanged(index(0, 0), index(0, GridModel::columnCount - 1), {Qt::FontRole});
    }

  private:
    std::array<QFont, GridModel::columnCount> titleFonts_;
};

// The in-place editor. Its filter runs the cell key rule on typed keys and takes text that comes
// any other way only if typing could have put all of it there. Control-key combinations are left
// to the menu shortcuts, as in every other window.
class CellEditor : public QLineEdit {
    Q_OBJECT
  public:
    CellEditor(QWidget* parent, FieldKeyFilter::KeyDown keyDown) : QLineEdit(parent) {
        setFrame(false);
        setAlignment(Qt::AlignCenter);
        holdToCell(this);
        FieldKeyFilter::install(this, signedDecimalKeySet, std::move(keyDown),
                                FieldKeyFilter::Keys::every);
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
};

}  // namespace

// Draws the grid's borders and opens the in-place editor under the cell key rule.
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
        const QPersistentModelIndex cell = index;
        auto* editor = new CellEditor(parent, [window = window_, cell](const QString& key) {
            return window->ListBox1_CellKeyDown(cell.row(), cell.column(),
                                                static_cast<int>(keyCode(key)));
        });
        openEditor_ = editor;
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
    // The view installs this filter on the editor after the editor's own, so it sees each key
    // first. Return and Enter end the edit, keeping the text; every other key goes on to the
    // editor's filter, which runs the cell key rule.
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == openEditor_ && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) {
                return false;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

  private:
    Window1* window_;
    mutable QPointer<QWidget> openEditor_;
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
    // The view keeps this margin on either side of a cell's text.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    static_cast<GridTableModel*>(model())->fitTitles([this, margin](int column) {
        return visualRect(model()->index(0, column)).width() - 2 * margin;
    });
}

Window1* Window1::instance(QMenuBar* bar) {
    return shownInstance(current_, [bar] { return new Window1(bar); });
}

Window1* Window1::existing() {
    return current_;
}

void Window1::commitOpenEdit() {
    if (current_) {
        current_->ListBox1->commitOpenEdit();
    }
}

Window1::Window1(QMenuBar* bar) {
    setObjectName("Window1");
    setAttribute(Qt::WA_DeleteOnClose);
    // Before any size is set, so the grid keeps its height below the bar.
    if (bar) {
        setMenuBar(bar);
    }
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
}

void Window1::ListBox1_Change() {
    Module1::datasaved = false;
    Module1::loadinfo();
    emit selectionChanged();
}

void Window1::closeEvent(QCloseEvent* event) {
    // The Data Window has no close box; a close that comes anyway is a Quit.
    if (isSignalConnected(QMetaMethod::fromSignal(&Window1::quitAsked))) {
        event->ignore();
        emit quitAsked();
        return;
    }
    QMainWindow::closeEvent(event);
}

#include "window1.moc"
