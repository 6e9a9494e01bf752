// FileServerEntryFuzz: the file-server list reader (FileServerEntry::parseList) over arbitrary text.
//
// Properties: reading never throws; every entry has a host or an address and a port in 1..65535.
#include "FuzzCheck.h"
#include "kits/fileupload/FileServerEntry.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const auto& entry : FileServerEntry::parseList(text)) {
        FUZZ_CHECK(!entry.host.empty() || !entry.ip.empty());
        FUZZ_CHECK(entry.port >= 1 && entry.port <= 65535);
    }
    return 0;
}
