/*
 * Tests filesave::saveWhole and filesave::failureMessage, each test in a fresh temporary folder.
 * Each test writes files through the fixture's helpers, calls saveWhole, then reads the bytes back
 * and lists the folder with entries(). The listing shows that no temporary file is left beside the
 * expected names. A save returns std::nullopt on success and a reason string on failure. The cases
 * cover replacing and creating, failed writes that keep the old bytes, targets that cannot be made
 * or are not regular files, links followed to their target, and a real full tmpfs when run as
 * root.
 */
#include "shell/file_save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>

#include "fail_device.h"

namespace {

// This is longer than newBytes, so a save that overwrote in place would leave an old tail that the
// comparison with oldBytes exposes.
const QByteArray oldBytes = "an older and much longer file, whose bytes must survive a failed save";
const QByteArray newBytes = "new bytes";

class FileSave : public ::testing::Test {
  protected:
    // The folder is made in QTemporaryDir's constructor, so an invalid one stops the test before
    // any save touches a path.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    // An ASSERT here returns only from this helper, but it still marks the calling test as failed.
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    QByteArray readFile(const QString& name) const {
        QFile file(path(name));
        // A missing or unreadable file gives an empty array, so a comparison fails instead of the
        // test breaking.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // Everything in the folder, temporary files, pipes and devices included.
    QStringList entries() const {
        // Sorting by name lets the tests compare against literal lists in a fixed order.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDir::Name);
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
    // Existence is checked, because readFile gives an empty array for a missing file too.
    EXPECT_TRUE(QFile::exists(path("empty.txt")));
    EXPECT_EQ(entries(), (QStringList{"empty.txt", "new.txt", "old.txt"}));
}

TEST_F(FileSave, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    writeFile("old.txt", oldBytes);
    // The rooms are nothing, part of the bytes and one byte short of the whole: "new bytes" is 9
    // bytes, so the last room is 8.
    for (const qint64 room : {qint64{0}, qint64{4}, newBytes.size() - 1}) {
        FullDisk disk(room);
        EXPECT_EQ(filesave::saveWhole(path("old.txt"), newBytes), FailDevice::reason) << room;
        EXPECT_EQ(filesave::saveWhole(path("new.txt"), newBytes), FailDevice::reason) << room;
        EXPECT_EQ(readFile("old.txt"), oldBytes) << room;
        // This also shows that new.txt was never created by its failed save.
        EXPECT_EQ(entries(), QStringList{"old.txt"}) << "no temporary file left; room " << room;
    }
}

TEST_F(FileSave, AFileThatCannotBeCreatedGivesTheSystemsReason) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.txt"));
    // The first name's parent folder does not exist, and the second is an existing directory.
    for (const char* name : {"no such folder/x.txt", "folder.txt"}) {
        const auto reason = filesave::saveWhole(path(name), newBytes);
        ASSERT_TRUE(reason.has_value()) << name;
        // Only non-emptiness is checked, since the wording comes from the system.
        EXPECT_FALSE(reason->isEmpty());
    }
    EXPECT_EQ(entries(), QStringList{"folder.txt"});
}

// The kind of what is at a path, the path itself and not what a link names.
mode_t kindAt(const QString& path) {
    struct stat status {};
    // lstat reports a link as a link, and a failed call gives 0, which matches no S_IF kind.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

// Opening a pipe to write blocks until a reader comes, so a save that opened one would hang here.
TEST_F(FileSave, RefusesATargetThatIsNotARegularFile) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(path("pipe"), path("link to pipe")));
    // The null device's numbers, on a node of this folder: the real /dev/null is never a target.
    const bool device =
        ::mknod(QFile::encodeName(path("device")).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    // errno is read at once so later calls cannot overwrite it before the skip message uses it.
    const int deviceError = errno;
    const std::pair<const char*, mode_t> targets[] = {
        {"pipe", S_IFIFO}, {"link to pipe", S_IFLNK}, {"device", S_IFCHR}};
    for (const auto& [name, kind] : targets) {
        if (kind == S_IFCHR && !device) {
            continue;
        }
        EXPECT_EQ(filesave::saveWhole(path(name), newBytes), "not a regular file") << name;
        // The kind is unchanged, so the save neither replaced the node nor wrote through the link
        // to the pipe.
        EXPECT_EQ(kindAt(path(name)), kind) << name;
    }
    EXPECT_EQ(kindAt(path("pipe")), S_IFIFO);
    // The entries are pipe, link and device, or only the first two when no device node was made.
    EXPECT_EQ(entries().size(), device ? 3 : 2) << "no temporary file left";
    if (!device) {
        // The skip comes last so the pipe and link checks above still count.
        GTEST_SKIP() << "a device node could not be made: " << std::strerror(deviceError);
    }
}

// A link is followed, as a shell's redirection follows it: the file it names is replaced, or
// created when there is none yet, and the link stays.
TEST_F(FileSave, ALinkSavesIntoTheFileItNames) {
    writeFile("target.txt", oldBytes);
    ASSERT_TRUE(QFile::link(path("target.txt"), path("link.txt")));
    // later.txt does not exist yet, so this link dangles until the save creates its target.
    ASSERT_TRUE(QFile::link(path("later.txt"), path("dangling.txt")));
    for (const char* link : {"link.txt", "dangling.txt"}) {
        EXPECT_EQ(filesave::saveWhole(path(link), newBytes), std::nullopt) << link;
        EXPECT_EQ(kindAt(path(link)), S_IFLNK) << link;
    }
    EXPECT_EQ(readFile("target.txt"), newBytes);
    EXPECT_EQ(readFile("later.txt"), newBytes);
    EXPECT_EQ(entries(), (QStringList{"dangling.txt", "later.txt", "link.txt", "target.txt"}));
}

TEST_F(FileSave, TheFailureMessageNamesTheWholePath) {
    EXPECT_EQ(filesave::failureMessage("data", "/tmp/a b/x.zvr", "Permission denied"),
              "The data could not be saved to /tmp/a b/x.zvr: Permission denied.");
    // A relative path is made absolute against the current working directory.
    EXPECT_EQ(filesave::failureMessage("output", "Output.txt", "Disk quota exceeded"),
              "The output could not be saved to " + QDir::current().absoluteFilePath("Output.txt") +
                  ": Disk quota exceeded.");
}

// A small tmpfs mounted over a folder for the life of the object.
class SmallTmpfs {
  public:
    explicit SmallTmpfs(const QString& folder) : folder_(QFile::encodeName(folder)) {
        // Only 64 KiB on a file system mounted over the test folder, so a few writes fill it.
        mounted_ = ::mount("tmpfs", folder_.constData(), "tmpfs", 0, "size=64k") == 0;
        error_ = errno;
    }
    ~SmallTmpfs() {
        if (mounted_) {
            ::umount2(folder_.constData(), MNT_DETACH);
        }
    }
    // Not copyable, so exactly one destructor unmounts.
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
        // Unbuffered writes reach the file system at once, so the loop stops at the first short
        // write with the disk full.
        while (filler.write(chunk) == chunk.size()) {
        }
    }
    // Small enough to stay in the file's write buffer until the last flush, which is what fails.
    EXPECT_EQ(filesave::saveWhole(path("old.zvr"), QByteArray(2000, 'n')),
              "No space left on device");
    EXPECT_EQ(readFile("old.zvr"), oldBytes);
    // The listing holds only the filler and the old file, so the failed save left no temporary
    // file.
    EXPECT_EQ(entries(), (QStringList{"filler", "old.zvr"}));
}

}  // namespace
