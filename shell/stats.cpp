#include "shell/stats.h"
#include "shell/window_instance.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>

#include "core/module1.h"
#include "shell/file_save.h"
#include "shell/file_types.h"
#include "shell/pixel_fonts.h"
#include "shell/seams.h"
#include "shell/warning.h"

namespace {

constexpr int kDesignWidth = 600;
constexpr int kDesignHeight = 480;
constexpr int kButtonRowHeight = 30;  // below the text area

// The "text/plain" file type's extensions.

// The text area keeps paragraphs, not line ends; the file gets the program's line end, CR LF.
QByteArray fileBytes(const QString& text) {
    QString withLineEnds = text;
    withLineEnds.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return withLineEnds.toUtf8();
}

}  // namespace

QPointer<stats> stats::current_;

stats::stats() {
    setObjectName("stats");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Statistical Output");
    // Minimise and maximise only: the window closes through its "Close" button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    resize(kDesignWidth, kDesignHeight);

    out = new QPlainTextEdit(this);
    out->setObjectName("out");
    out->setFont(namedFont("Courier", 12, QFont::TypeWriter));
    QPalette palette = out->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    out->setPalette(palette);
    out->setFrameShape(QFrame::StyledPanel);
    out->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    out->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    out->setTabChangesFocus(true);

    const QFont buttonFont = namedFont("Times", 12);
    const auto makeButton = [&](const char* name, const char* caption) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        button->setFont(buttonFont);
        button->setAutoDefault(false);
        return button;
    };
    PushButton1 = makeButton("PushButton1", "Print");
    PushButton2 = makeButton("PushButton2", "Save");
    PushButton3 = makeButton("PushButton3", "Close");
    PushButton4 = makeButton("PushButton4", "Clear");
    setTabOrder(out, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, PushButton3);
    setTabOrder(PushButton3, PushButton4);

    connect(out, &QPlainTextEdit::textChanged, this, &stats::out_TextChange);
    connect(PushButton1, &QPushButton::clicked, this, &stats::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &stats::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &stats::PushButton3_Action);
    connect(PushButton4, &QPushButton::clicked, this, &stats::PushButton4_Action);

    centreOnMainScreen(this);
}

stats* stats::instance() {
    return shownInstance(current_, [] { return new stats(); });
}

stats* stats::existing() {
    return current_;
}

void stats::resizeEvent(QResizeEvent* event) {
    // The text area follows all four edges; the buttons keep their distance from the right and
    // bottom edges.
    const int w = width();
    const int h = height();
    out->setGeometry(0, 0, w, std::max(0, h - kButtonRowHeight));
    const int buttonTop = h - (kDesignHeight - 456);
    PushButton1->setGeometry(w - (kDesignWidth - 511), buttonTop, 69, 18);
    PushButton2->setGeometry(w - (kDesignWidth - 435), buttonTop, 69, 18);
    PushButton3->setGeometry(w - (kDesignWidth - 359), buttonTop, 69, 18);
    PushButton4->setGeometry(w - (kDesignWidth - 283), buttonTop, 69, 18);
    QWidget::resizeEvent(event);
}

void stats::out_TextChange() {
    Module1::outputsaved = false;
}

void stats::PushButton1_Action() {
    const std::shared_ptr<QPrinter> printer = seams::choosePrinter();
    if (!printer) {
        return;
    }
    printBlocks(printer.get(), out->toPlainText(), out->font());
}

void stats::PushButton2_Action() {
    const QString path =
        seams::saveFileName(this, FileTypes::TextPlain().chooserFilter(), "Output.txt", "txt");
    if (path.isEmpty()) {
        return;
    }
    if (const auto reason = filesave::saveWhole(path, fileBytes(out->toPlainText()))) {
        warning::notice(filesave::failureMessage("output", path, *reason).toStdString());
        return;
    }
    Module1::outputsaved = true;
}

void stats::PushButton3_Action() {
    if (!Module1::outputsaved &&
        !warning::confirm("Are you sure you want to close the window without saving your output?",
                          "Close")) {
        return;
    }
    Module1::outputsaved = true;
    closeConfirmed_ = true;
    // From the close box the pending close event completes the close.
    if (!inCloseEvent_) {
        close();
    }
}

void stats::PushButton4_Action() {
    if (!Module1::outputsaved &&
        !warning::confirm("Are you sure you want to clear the window without saving your output?",
                          "Clear")) {
        return;
    }
    out->clear();
    // After the text-changed handler has marked the output unsaved.
    Module1::outputsaved = true;
}

void stats::closeEvent(QCloseEvent* event) {
    // Any close but the Close button's own (the close box, a system request) runs the Close
    // button's handler, question included.
    if (!closeConfirmed_) {
        inCloseEvent_ = true;
        PushButton3_Action();
        inCloseEvent_ = false;
    }
    if (!closeConfirmed_) {
        event->ignore();
        return;
    }
    if (current_ == this) {
        current_ = nullptr;
    }
    event->accept();
}

void appendReport(std::string_view report) {
    QPlainTextEdit* out = stats::instance()->out;
    // The insertion point goes to the very end first, so neither the user's insertion point nor a
    // selection decides where the report lands, and nothing already there is replaced.
    QTextCursor cursor = out->textCursor();
    cursor.movePosition(QTextCursor::End);
    out->setTextCursor(cursor);
    out->insertPlainText(QString::fromUtf8(report.data(), static_cast<qsizetype>(report.size())));
    out->ensureCursorVisible();
}

int printBlocks(QPrinter* printer, const QString& text, const QFont& font) {
    // Trailing line ends would only add blank lines, and could add a page with nothing on it.
    qsizetype length = text.size();
    while (length > 0 &&
           (text[length - 1] == QLatin1Char('\n') || text[length - 1] == QLatin1Char('\r') ||
            text[length - 1] == QChar::ParagraphSeparator ||
            text[length - 1] == QChar::LineSeparator)) {
        --length;
    }
    if (length == 0) {
        return 0;
    }

    // Laid out in the printer's own units. The window's pixels are the 72-dpi points of the
    // block's size, so 12 of them print 12 points high.
    QFont printed = font;
    if (font.pixelSize() > 0) {
        printed.setPointSizeF(font.pixelSize());
    }
    QTextDocument document;
    document.documentLayout()->setPaintDevice(printer);
    document.setDocumentMargin(0);
    document.setDefaultFont(printed);
    document.setPlainText(text.left(length));
    const QRectF printable = printer->pageRect(QPrinter::DevicePixel);
    const double unitX = printer->logicalDpiX() / 72.0;
    const double unitY = printer->logicalDpiY() / 72.0;
    const QSizeF block(std::min(540.0 * unitX, printable.width()),
                       std::min(720.0 * unitY, printable.height()));
    // A page size makes the layout move a line that would cross a block's edge to the next block.
    document.setPageSize(block);

    QPainter painter;
    if (!painter.begin(printer)) {
        return 0;
    }
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            printer->newPage();
        }
        const QRectF area(0, page * block.height(), block.width(), block.height());
        painter.save();
        painter.translate(0, -area.top());
        document.drawContents(&painter, area);
        painter.restore();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    painter.end();
    return pages;
}
