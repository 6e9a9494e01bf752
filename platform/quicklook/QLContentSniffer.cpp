// Content sniffing over libmagic, with the file name as the fallback.
#include "quicklook/QLContentSniffer.h"

#include <magic.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

namespace {

struct MagicCloser {
    void operator()(magic_t m) const {
        if (m)
            magic_close(m);
    }
};
using MagicHandle = std::unique_ptr<std::remove_pointer_t<magic_t>, MagicCloser>;

// One loaded database per thread: libmagic handles are not shared between threads.
magic_t threadMagic() {
    thread_local MagicHandle handle = [] {
        MagicHandle m(magic_open(MAGIC_MIME_TYPE | MAGIC_ERROR | MAGIC_NO_CHECK_COMPRESS));
        if (m && magic_load(m.get(), nullptr) != 0)
            m.reset();
        return m;
    }();
    return handle.get();
}

std::string lowerExtension(const std::string& name) {
    auto slash = name.rfind('/');
    std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    auto dot = base.rfind('.');
    if (dot == std::string::npos || dot + 1 >= base.size())
        return {};
    std::string ext = base.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// Kinds the app names but cannot show, by extension.
const char* unsupportedLabelOfExtension(const std::string& ext) {
    static const std::pair<const char*, const char*> labels[] = {
        {"doc", "Word 文档"},    {"docx", "Word 文档"},      {"xls", "Excel 表格"},
        {"xlsx", "Excel 表格"},  {"ppt", "PowerPoint 演示"}, {"pptx", "PowerPoint 演示"},
        {"pages", "Pages 文稿"}, {"key", "Keynote 演示"},    {"numbers", "Numbers 表格"},
        {"swf", "Flash 动画"},   {"zip", "ZIP 压缩包"},      {"rar", "RAR 压缩包"},
        {"exe", "程序"},
    };
    for (const auto& [e, label] : labels)
        if (ext == e)
            return label;
    return nullptr;
}

QLContentKind kindOfExtension(const std::string& ext) {
    static const std::pair<const char*, QLContentKind> kinds[] = {
        {"pdf", QLContentKind::pdf},   {"txt", QLContentKind::text},  {"log", QLContentKind::text},
        {"csv", QLContentKind::text},  {"xml", QLContentKind::text},  {"json", QLContentKind::text},
        {"png", QLContentKind::image}, {"jpg", QLContentKind::image}, {"jpeg", QLContentKind::image},
        {"gif", QLContentKind::image}, {"bmp", QLContentKind::image}, {"heic", QLContentKind::image},
        {"mp3", QLContentKind::audio}, {"wav", QLContentKind::audio}, {"amr", QLContentKind::audio},
        {"m4a", QLContentKind::audio}, {"aac", QLContentKind::audio}, {"mp4", QLContentKind::video},
        {"mov", QLContentKind::video}, {"m4v", QLContentKind::video},
    };
    for (const auto& [e, kind] : kinds)
        if (ext == e)
            return kind;
    return QLContentKind::unsupported;
}

} // namespace

QLSniffResult QLContentSniffer::classify(const std::string& mimeType, const std::string& fileName) {
    const std::string ext = lowerExtension(fileName);
    QLSniffResult r;
    r.mimeType = mimeType;
    auto unsupported = [&](const char* label) {
        r.kind = QLContentKind::unsupported;
        const char* byName = unsupportedLabelOfExtension(ext);
        r.kindLabel = byName ? byName : (label ? label : "");
        return r;
    };
    if (mimeType == "application/pdf") {
        r.kind = QLContentKind::pdf;
        return r;
    }
    // Office, iWork and Flash files are archives or compound files underneath: the name tells them apart.
    if (startsWith(mimeType, "application/vnd.") || mimeType == "application/msword" || mimeType == "application/zip" ||
        mimeType == "application/x-shockwave-flash" || mimeType == "application/CDFV2" ||
        startsWith(mimeType, "application/x-rar") || startsWith(mimeType, "application/x-dosexec"))
        return unsupported(nullptr);
    if (startsWith(mimeType, "image/")) {
        r.kind = QLContentKind::image;
        return r;
    }
    if (startsWith(mimeType, "audio/")) {
        r.kind = QLContentKind::audio;
        return r;
    }
    if (startsWith(mimeType, "video/")) {
        r.kind = QLContentKind::video;
        return r;
    }
    if (startsWith(mimeType, "text/") || mimeType == "application/json" || mimeType == "application/x-empty" ||
        mimeType == "inode/x-empty") {
        // A text-looking file whose name says Office (an .xml or .csv is text; a broken .docx is not).
        if (const char* label = unsupportedLabelOfExtension(ext))
            return unsupported(label);
        r.kind = QLContentKind::text;
        return r;
    }
    // Plain data (a GB 18030 text often reads so, and so does a damaged picture or PDF): the name decides, and a
    // damaged file then fails in its renderer and shows as damaged.
    QLContentKind byName = kindOfExtension(ext);
    if (byName != QLContentKind::unsupported && (mimeType.empty() || mimeType == "application/octet-stream")) {
        r.kind = byName;
        return r;
    }
    return unsupported(nullptr);
}

QLSniffResult QLContentSniffer::sniff(const std::string& path) {
    QLSniffResult missing;
    if (path.empty())
        return missing;
    // Open without following a FIFO's writer: O_NONBLOCK keeps a FIFO from blocking the open.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return missing;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return missing;
    }
    std::string mime;
    if (st.st_size == 0) {
        mime = "application/x-empty";
    } else if (magic_t m = threadMagic()) {
        if (const char* found = magic_descriptor(m, fd))
            mime = found;
    }
    ::close(fd);
    return classify(mime, path);
}
