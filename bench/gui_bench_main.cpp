// Main of the benchmarks that drive real windows: one QApplication on the platform the environment
// names (offscreen when none), a fixed seed, and every window gone before the application.
#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "bench_run.h"
#include "core/random.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    seedRandom(1);
    const int status = runBenchmarks(argc, argv);
    QList<QPointer<QWidget>> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!widget->parent()) {
            windows << widget;
        }
    }
    for (const QPointer<QWidget>& window : windows) {
        delete window.data();
    }
    return status;
}
