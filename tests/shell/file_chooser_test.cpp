#include "shell/file_chooser.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <mutex>

#include "shell/seams.h"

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

// Qt's messages while alive, instead of printing them; the previous handler comes back afterwards.
class CapturedMessages {
  public:
    CapturedMessages() { previous_ = qInstallMessageHandler(&CapturedMessages::capture); }
    ~CapturedMessages() { qInstallMessageHandler(previous_); }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    static QStringList& messages() {
        static QStringList shown;
        return shown;
    }

  private:
    // The chooser's file model lists folders on a thread of its own.
    static void capture(QtMsgType, const QMessageLogContext&, const QString& text) {
        static std::mutex guard;
        const std::lock_guard lock(guard);
        messages() << text;
    }
    QtMessageHandler previous_ = nullptr;
};

// Every icon a chooser shows is a picture: a missing one made Qt warn about a null pixmap.
TEST(FileChooser, ShowsAnIconForEveryEntryAndWarnsOfNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"data.zvr", "data.txt", "no extension"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    const NameOnlyIconProvider provider;
    for (const auto type : {QAbstractFileIconProvider::Computer, QAbstractFileIconProvider::Desktop,
                            QAbstractFileIconProvider::Trashcan, QAbstractFileIconProvider::Network,
                            QAbstractFileIconProvider::Drive, QAbstractFileIconProvider::Folder,
                            QAbstractFileIconProvider::File}) {
        EXPECT_FALSE(provider.icon(type).isNull()) << type;
    }
    for (const QFileInfo& entry :
         QDir(dir.path()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        EXPECT_FALSE(provider.icon(entry).isNull()) << entry.fileName().toStdString();
    }

    CapturedMessages captured;
    CapturedMessages::messages().clear();
    {
        const std::unique_ptr<QFileDialog> chooser = makeFileChooser(nullptr, "All (*)");
        auto* model = chooser->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        QEventLoop listed;
        QObject::connect(model, &QFileSystemModel::directoryLoaded, &listed,
                         [&listed, &dir](const QString& folder) {
                             if (folder == dir.path()) {
                                 listed.quit();
                             }
                         });
        chooser->setDirectory(dir.path());
        chooser->show();
        listed.exec();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser.get()));
        chooser->grab();
    }
    // The offscreen platform, unlike X11, cannot pass a window's size limits on, and says so.
    CapturedMessages::messages().removeAll("This plugin does not support propagateSizeHints()");
    EXPECT_EQ(CapturedMessages::messages().join("\n").toStdString(), "");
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

// A name typed without an extension gets the extension of the filter the user picked: the caller's
// for the first filter, the picked one's own for any other.
TEST(FileChooser, SaveAddsThePickedFiltersExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString filter = "PNG (*.png);;BMP (*.bmp);;JPEG (*.jpg *.jpeg)";
    struct Case {
        QString picked;
        int position;  // in the chooser's list of filters; none picked when `picked` is ""
        QString expected;
    };
    const Case cases[] = {{"", 0, "plain.png"},
                          {"BMP (*.bmp)", 1, "plain.bmp"},
                          {"JPEG (*.jpg *.jpeg)", 2, "plain.jpg"},
                          {"PNG (*.png)", 0, "plain.png"}};
    for (const Case& c : cases) {
        // The user steps through the list of filters with the arrow keys, then types a name.
        QTimer::singleShot(0, [&] {
            auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            chooser->setDirectory(dir.path());
            auto* filters = chooser->findChild<QComboBox*>("fileTypeCombo");
            if (!c.picked.isEmpty()) {
                // To the last filter and back, so that picking the first again is seen too.
                for (int i = 0; i < 2; ++i) {
                    QTest::keyClick(filters, Qt::Key_Down);
                }
                for (int i = filters->currentIndex(); i > c.position; --i) {
                    QTest::keyClick(filters, Qt::Key_Up);
                }
            }
            chooser->findChild<QLineEdit*>("fileNameEdit")->setText("plain");
            QMetaObject::invokeMethod(chooser, "accept");
        });
        EXPECT_EQ(seams::saveFileName(nullptr, filter, "Figure.png", "png").toStdString(),
                  QDir(dir.path()).filePath(c.expected).toStdString())
            << c.picked.toStdString();
    }

    // The scripted chooser answers the same way.
    seams::resetScript();
    seams::script().active = true;
    for (const Case& c : cases) {
        seams::script().fileNames.push_back("plain");
        seams::script().saveFilters.push_back(c.picked);
        EXPECT_EQ(seams::saveFileName(nullptr, filter, "Figure.png", "png"), c.expected);
    }
    seams::resetScript();
}

}  // namespace
