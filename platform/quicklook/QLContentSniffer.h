// QLContentSniffer: what kind of preview a local file gets, from its bytes first (libmagic) and from its name only
// where the bytes say nothing more specific (plain data, an empty file, a ZIP that is an Office document).
//
// Stateless; any thread (each thread keeps its own libmagic handle).
#pragma once

#include <string>

enum class QLContentKind {
    pdf,
    text,
    image,
    audio,
    video,
    unsupported, // a known kind the app cannot show: Office, Pages, Keynote, Flash, archives, programs, anything else
    missing,     // nothing readable at the path (absent, a folder, a FIFO, no permission)
};

struct QLSniffResult {
    QLContentKind kind{QLContentKind::missing};
    std::string mimeType;  // libmagic's MIME type ("application/pdf"); empty when the file was not read
    std::string kindLabel; // a short name of the kind for the "cannot preview" state ("Word 文档"); may be empty
};

class QLContentSniffer {
public:
    static QLSniffResult sniff(const std::string& path);
    // The rule on a MIME type and a file name, without touching the file system.
    static QLSniffResult classify(const std::string& mimeType, const std::string& fileName);
};
