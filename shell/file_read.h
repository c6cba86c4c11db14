#pragma once
// Reading a document the user named. Only a regular file is read, and no read ever waits: a named
// pipe, a device or a kernel file whose read would block (such as /proc/kmsg) is refused at once
// instead of freezing the program. A refusal or failure tells the user
// "<full path> could not be opened: <reason>." and the caller leaves everything as it was.

#include <QString>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace fileread {

// Hands the file's bytes to `take`, piece by piece from its start, until the file ends or `limit`
// bytes have come. False, once the user has been told, when the file cannot be read; the pieces
// handed over until then are to be dropped.
bool readPieces(const QString& path, std::size_t limit,
                const std::function<void(std::string_view)>& take);

// The file's first `limit` bytes (all of a shorter file); nothing, once the user has been told,
// when it cannot be read.
std::optional<std::string> readWhole(const QString& path, std::size_t limit);

}  // namespace fileread
