#include "shell/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "shell/warning.h"

namespace fileread {

namespace {

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why a file of this mode is not read; "" for a regular file.
QString refusal(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    return S_ISDIR(mode) ? systemReason(EISDIR) : QStringLiteral("Not a regular file");
}

void tellCouldNotOpen(const QString& path, const QString& reason) {
    warning::notice(QString("%1 could not be opened: %2.")
                        .arg(QFileInfo(path).absoluteFilePath(), reason)
                        .toStdString());
}

// Closes the descriptor however the read ends.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// Reads the file into `take`; the reason for a failure, or "" when the whole file (up to `limit`
// bytes) was read.
QString readInto(const QByteArray& name, std::size_t limit,
                 const std::function<void(std::string_view)>& take) {
    // The type is checked before the file is opened, so a pipe or a device is never opened; the
    // check is repeated on the open file in case the name was replaced in between.
    struct stat status {};
    if (::stat(name.constData(), &status) != 0) {
        return systemReason(errno);
    }
    if (QString reason = refusal(status.st_mode); !reason.isEmpty()) {
        return reason;
    }
    // Non-blocking: a kernel file that has nothing to give fails with EAGAIN instead of waiting.
    const Descriptor file(::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
        return systemReason(errno);
    }
    if (::fstat(file.get(), &status) != 0) {
        return systemReason(errno);
    }
    if (QString reason = refusal(status.st_mode); !reason.isEmpty()) {
        return reason;
    }
    std::array<char, 65536> buffer;
    std::size_t total = 0;
    while (total < limit) {
        const std::size_t wanted = std::min(buffer.size(), limit - total);
        const ssize_t got = ::read(file.get(), buffer.data(), wanted);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return systemReason(errno);
        }
        if (got == 0) {
            break;
        }
        take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
        total += static_cast<std::size_t>(got);
    }
    return {};
}

}  // namespace

bool readPieces(const QString& path, std::size_t limit,
                const std::function<void(std::string_view)>& take) {
    const QString reason = readInto(QFile::encodeName(path), limit, take);
    if (!reason.isEmpty()) {
        tellCouldNotOpen(path, reason);
        return false;
    }
    return true;
}

std::optional<std::string> readWhole(const QString& path, std::size_t limit) {
    std::string bytes;
    if (!readPieces(path, limit, [&bytes](std::string_view piece) { bytes.append(piece); })) {
        return std::nullopt;
    }
    return bytes;
}

}  // namespace fileread
