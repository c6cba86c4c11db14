#include "shell/warning.h"

#include <QAbstractTextDocumentLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <memory>

#include "core/module1.h"
#include "shell/pixel_fonts.h"
#include "shell/seams.h"
#include "shell/window_instance.h"

namespace {

constexpr QSize designSize(295, 78);
constexpr QRect labelBox(4, 6, 287, 38);
constexpr QPoint actionButtonPlace(186, 47);
constexpr QPoint cancelButtonPlace(47, 47);

// The label's text laid out at a width: wrapped at word boundaries, and anywhere within a word
// wider than a line, such as a long file path.
std::unique_ptr<QTextDocument> wrappedText(const QLabel* label, int width) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(label->font());
    QTextOption option(label->alignment() & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    document->setPlainText(label->text());
    document->setTextWidth(width);
    return document;
}

// The alert's label, drawing its text wrapped as wrappedText lays it out, centred in its box.
class MessageLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        const QRect area = contentsRect();
        const std::unique_ptr<QTextDocument> text = wrappedText(this, area.width());
        const double top = area.top() + std::max(0.0, (area.height() - text->size().height()) / 2);
        QPainter painter(this);
        painter.setClipRect(area);
        painter.translate(area.left(), top);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
        text->documentLayout()->draw(&painter, context);
    }
};

}  // namespace

QPointer<warning> warning::current_;

warning::warning() {
    setObjectName("warning");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Alert");
    setModal(true);
    // Movable and resizable, with close, minimize and maximize boxes; the controls keep their
    // places. The alert is as tall as its message needs (fitMessage).
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    resize(designSize);
    centreOnMainScreen(this);

    st1 = new MessageLabel(this);
    st1->setObjectName("st1");
    st1->setGeometry(labelBox);
    st1->setAlignment(Qt::AlignCenter);
    st1->setWordWrap(true);
    QFont bold = systemFont();
    bold.setBold(true);
    st1->setFont(bold);
    QPalette black = st1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    st1->setPalette(black);

    const QFont buttonFont = namedFont("Times", 12);
    pb1 = new QPushButton(this);
    pb1->setObjectName("pb1");
    pb1->setGeometry({actionButtonPlace, QSize(69, 20)});
    pb1->setFont(buttonFont);
    pb1->setDefault(true);

    PushButton2 = new QPushButton("Cancel", this);
    PushButton2->setObjectName("PushButton2");
    PushButton2->setGeometry({cancelButtonPlace, QSize(69, 20)});
    PushButton2->setFont(buttonFont);
    PushButton2->setAutoDefault(false);

    setTabOrder(pb1, PushButton2);
    connect(pb1, &QPushButton::clicked, this, &warning::pb1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &warning::PushButton2_Action);
}

warning* warning::instance() {
    if (!current_) {
        current_ = new warning();
    }
    return current_;
}

void warning::ask() {
    QPointer<warning> dialog = instance();
    dialog->Event_Open();
    seams::Script& script = seams::script();
    if (script.active) {
        script.alertsShown << dialog->st1->text();
        script.buttonsShown << dialog->pb1->text();
        seams::AlertAnswer answer = seams::AlertAnswer::Cancel;
        if (!script.alertAnswers.empty()) {
            answer = script.alertAnswers.front();
            script.alertAnswers.pop_front();
        }
        switch (answer) {
            case seams::AlertAnswer::Action:
                dialog->pb1_Action();
                break;
            case seams::AlertAnswer::Cancel:
                dialog->PushButton2_Action();
                break;
            case seams::AlertAnswer::CloseBox:
                dialog->close();
                break;
        }
        // Gone at once, so the next scripted alert is built afresh and not handed this one's
        // answer (no event loop runs here to carry out a deferred delete).
        delete dialog.data();
        return;
    }
    dialog->exec();
}

bool warning::confirm(const std::string& question, const std::string& action) {
    Module1::message = question;
    Module1::button = action;
    ask();
    return Module1::confirmed;
}

void warning::notice(const std::string& text) {
    Module1::message = text;
    Module1::button = "OK";
    ask();
}

void warning::Event_Open() {
    st1->setText(QString::fromStdString(Module1::message));
    pb1->setText(QString::fromStdString(Module1::button));
    fitMessage();
}

void warning::fitMessage() {
    const int textHeight =
        static_cast<int>(std::ceil(wrappedText(st1, labelBox.width())->size().height()));
    int grown = std::max(0, textHeight - labelBox.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The frame is not known before the alert shows; a title bar's height above and below
        // keeps it on the screen once centred.
        const int frame = style()->pixelMetric(QStyle::PM_TitleBarHeight);
        const int tallest = screen->availableGeometry().height() - 2 * frame;
        grown = std::max(0, std::min(grown, tallest - designSize.height()));
    }
    resize(designSize.width(), designSize.height() + grown);
    st1->setGeometry(labelBox.adjusted(0, 0, 0, grown));
    pb1->move(actionButtonPlace + QPoint(0, grown));
    PushButton2->move(cancelButtonPlace + QPoint(0, grown));
    centreOnMainScreen(this);
}

void warning::pb1_Action() {
    Module1::confirmed = true;
    done(Accepted);
}

void warning::PushButton2_Action() {
    Module1::confirmed = false;
    done(Rejected);
}

void warning::closeEvent(QCloseEvent* event) {
    // The close box answers as Cancel does; a button has already set the answer.
    if (result() != Accepted) {
        Module1::confirmed = false;
    }
    QDialog::closeEvent(event);
}

void warning::keyPressEvent(QKeyEvent* event) {
    // Escape is bound to neither button.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
