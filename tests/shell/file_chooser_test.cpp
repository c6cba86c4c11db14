#include "shell/file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The first bytes of a PNG picture: enough for a content sniffer to call the file an image.
const QByteArray pngBytes("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16);

TEST(FileChooser, TypesAFileByItsNameAlone) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"picture", "picture.png"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(pngBytes);
    }
    const QFileInfo unnamed(dir.filePath("picture"));
    // Qt's own provider reads the file and finds the picture; the fault this guards against.
    ASSERT_EQ(QFileIconProvider().type(unnamed), "PNG image");

    const NameOnlyIconProvider provider;
    EXPECT_FALSE(provider.type(unnamed).contains("image", Qt::CaseInsensitive))
        << provider.type(unnamed).toStdString();
    EXPECT_FALSE(provider.type(unnamed).contains("PNG")) << provider.type(unnamed).toStdString();
    EXPECT_EQ(provider.type(QFileInfo(dir.filePath("picture.png"))), "PNG image");
    EXPECT_EQ(provider.type(QFileInfo(dir.path())),
              QFileIconProvider().type(QFileInfo(dir.path())));
}

// Reading /proc/kmsg blocks until the kernel logs something; only root may open it. A chooser that
// read it would never finish listing /proc, and this test would hang.
TEST(FileChooser, ListsProcAndCompletesANameTypedThere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can open /proc/kmsg";
    }
    const std::unique_ptr<QFileDialog> chooser = makeFileChooser(nullptr, "All (*)");
    auto* model = chooser->findChild<QFileSystemModel*>();
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(dynamic_cast<NameOnlyIconProvider*>(model->iconProvider()));

    QEventLoop listed;
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &listed,
                     [&listed](const QString& folder) {
                         if (folder == "/proc") {
                             listed.quit();
                         }
                     });
    chooser->setDirectory("/proc");
    listed.exec();
    const QModelIndex kmsg = model->index("/proc/kmsg", 2);
    ASSERT_TRUE(kmsg.isValid());
    EXPECT_EQ(model->data(kmsg).toString(), NameOnlyIconProvider().type(QFileInfo("/proc/kmsg")));

    chooser->show();
    auto* name = chooser->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    QTest::keyClicks(name, "/proc/km");
    QCoreApplication::processEvents();
    EXPECT_EQ(name->text(), "/proc/km");
}

}  // namespace
