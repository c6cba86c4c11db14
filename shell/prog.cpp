/*
 * Builds the progress window: fixed-size, always on top, its five labels at fixed positions.
 * current_ holds the one live window; instance() hands it out or builds and shows a new one, and
 * only a programmatic close clears it, so the next run starts from the design texts.
 */
#include "shell/prog.h"
#include "shell/window_instance.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>

#include "shell/form_builder.h"
#include "shell/pixel_fonts.h"

QPointer<prog> prog::current_;

prog::prog() {
    setObjectName("prog");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Progress");
    // Floats above every window and offers no title-bar box at all.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint);
    setFixedSize(300, 106);

    const auto makeLabel = [this](const char* name, const QRect& geometry, Qt::Alignment alignment,
                                  bool bold, const char* text) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        label->setGeometry(geometry);
        label->setAlignment(alignment | Qt::AlignVCenter);
        label->setTextInteractionFlags(Qt::NoTextInteraction);
        QFont font = systemFont();
        font.setBold(bold);
        label->setFont(font);
        // Repaints of the counter draw their background too, so no old digits show through.
        label->setAutoFillBackground(true);
        fitCaption(label);
        return label;
    };
    main = makeLabel("main", {14, 8, 266, 20}, Qt::AlignHCenter, true, "Working...");
    sublabel = makeLabel("sublabel", {20, 36, 268, 20}, Qt::AlignHCenter, false,
                         "Number of iterations completed:");
    // prognum ends at x 128 (28 + 100), right-aligned, and proggoal starts at 135, left-aligned,
    // so the count and "of 1000" read as one phrase across a 7-pixel gap.
    proggoal = makeLabel("proggoal", {135, 57, 100, 20}, Qt::AlignLeft, false, "of 1000");
    prognum = makeLabel("prognum", {28, 57, 100, 20}, Qt::AlignRight, false, "0");
    StaticText1 = makeLabel("StaticText1", {14, 80, 272, 20}, Qt::AlignHCenter, true,
                            "Press the CNTRL key to Cancel.");

    centreOnMainScreen(this);
}

prog* prog::instance() {
    return shownInstance(current_, [] { return new prog(); });
}

prog* prog::existing() {
    return current_;
}

void prog::closeEvent(QCloseEvent* event) {
    // The user cannot close it; only the running analysis does.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    // An older window closing must not clear a newer one that has already replaced it.
    if (current_ == this) {
        current_ = nullptr;
    }
    event->accept();
}
