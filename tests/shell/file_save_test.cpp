#include "shell/file_save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "fail_device.h"

namespace {

const QByteArray oldBytes = "an older and much longer file, whose bytes must survive a failed save";
const QByteArray newBytes = "new bytes";

class FileSave : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Everything in the folder, temporary files included.
    QStringList entries() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(FileSave, ReplacesTheWholeFileOrCreatesIt) {
    writeFile("old.txt", oldBytes);
    EXPECT_EQ(filesave::saveWhole(path("old.txt"), newBytes), std::nullopt);
    EXPECT_EQ(filesave::saveWhole(path("new.txt"), newBytes), std::nullopt);
    EXPECT_EQ(filesave::saveWhole(path("empty.txt"), QByteArray()), std::nullopt);
    EXPECT_EQ(readFile("old.txt"), newBytes);
    EXPECT_EQ(readFile("new.txt"), newBytes);
    EXPECT_TRUE(QFile::exists(path("empty.txt")));
    EXPECT_EQ(entries(), (QStringList{"empty.txt", "new.txt", "old.txt"}));
}

TEST_F(FileSave, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    writeFile("old.txt", oldBytes);
    for (const qint64 room : {qint64{0}, qint64{4}, newBytes.size() - 1}) {
        FullDisk disk(room);
        EXPECT_EQ(filesave::saveWhole(path("old.txt"), newBytes), FailDevice::reason) << room;
        EXPECT_EQ(filesave::saveWhole(path("new.txt"), newBytes), FailDevice::reason) << room;
        EXPECT_EQ(readFile("old.txt"), oldBytes) << room;
        EXPECT_EQ(entries(), QStringList{"old.txt"}) << "no temporary file left; room " << room;
    }
}

TEST_F(FileSave, AFileThatCannotBeCreatedGivesTheSystemsReason) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    for (const char* name : {"no such folder/x.txt", "folder.txt"}) {
        const auto reason = filesave::saveWhole(path(name), newBytes);
        ASSERT_TRUE(reason.has_value()) << name;
        EXPECT_FALSE(reason->isEmpty());
    }
    EXPECT_EQ(entries(), QStringList{"folder.txt"});
}

TEST_F(FileSave, TheFailureMessageNamesTheWholePath) {
    EXPECT_EQ(filesave::failureMessage("data", "/tmp/a b/x.zvr", "Permission denied"),
              "The data could not be saved to /tmp/a b/x.zvr: Permission denied.");
    EXPECT_EQ(filesave::failureMessage("output", "Output.txt", "Disk quota exceeded"),
              "The output could not be saved to " + QDir::current().absoluteFilePath("Output.txt") +
                  ": Disk quota exceeded.");
}

// A small tmpfs mounted over a folder for the life of the object.
class SmallTmpfs {
  public:
    explicit SmallTmpfs(const QString& folder) : folder_(QFile::encodeName(folder)) {
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
        error_ = errno;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(folder_.constData(), MNT_DETACH);
        }
    }
    SmallTmpfs(const SmallTmpfs&) = delete;
    SmallTmpfs& operator=(const SmallTmpfs&) = delete;

    bool mounted() const { return mounted_; }
    int error() const { return error_; }

  private:
    QByteArray folder_;
    bool mounted_ = false;
    int error_ = 0;
};

TEST_F(FileSave, ARealFullFileSystemKeepsTheOldFile) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "mounting a file system takes root";
    }
    const SmallTmpfs tmpfs(dir.path());
    if (!tmpfs.mounted()) {
        GTEST_SKIP() << "tmpfs could not be mounted: " << std::strerror(tmpfs.error());
    }
    writeFile("old.zvr", oldBytes);
    {
        QFile filler(path("filler"));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(4096, 'x');
        while (filler.write(chunk) == chunk.size()) {
        }
    }
    // Small enough to stay in the file's write buffer until the last flush, which is what fails.
    EXPECT_EQ(filesave::saveWhole(path("old.zvr"), QByteArray(2000, 'n')),
              "No space left on device");
    EXPECT_EQ(readFile("old.zvr"), oldBytes);
    EXPECT_EQ(entries(), (QStringList{"filler", "old.zvr"}));
}

}  // namespace
