#include <QApplication>

#include "app/app.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    startUp();
    QObject::connect(
        App::instance(), &App::quitRequested, &application,
        [](int exitCode) { QCoreApplication::exit(exitCode); }, Qt::QueuedConnection);
    // Documents handed over at start (Qt has already taken its own options out of argv).
    for (int i = 1; i < argc; ++i) {
        App::instance()->Event_OpenDocument(QString::fromLocal8Bit(argv[i]));
    }
    const int exitCode = application.exec();
    shutDown();
    return exitCode;
}
