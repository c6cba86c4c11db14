// The data-file reader on any bytes: it must never read outside them, and the cells it accepts
// must write back to a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The program never reads more than the largest valid file.
    const std::string_view bytes(reinterpret_cast<const char*>(data),
                                 size < datafile::maxFileBytes ? size : datafile::maxFileBytes);
    const datafile::Decoding decoded = datafile::decode(bytes);
    if (decoded.fault != datafile::Fault::none) {
        return 0;
    }
    // Cells read as Latin-1 may outgrow their length byte; whatever fits must read back the same.
    const datafile::Encoding encoded = datafile::encode(decoded.cells);
    if (encoded.overlongRow == 0) {
        const datafile::Decoding again = datafile::decode(encoded.bytes);
        if (again.fault != datafile::Fault::none || again.cells != decoded.cells) {
            __builtin_trap();
        }
    }
    return 0;
}
