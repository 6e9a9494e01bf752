// Attachment bounds per line and keyed archiving by class key.
#include "uikit/text/NSTextAttachment.h"

#include "foundation/KeyedArchive.h"

#include <map>
#include <mutex>

namespace {

// Sizes attachments for a line and turns them into archive bytes and back. Writing stores the
// class key beside the fields in one record; reading uses that key to pick a maker from a
// process-wide, mutex-guarded registry, then lets the new object fill itself from the same record.
// A subclass therefore has to be registered before its archives are read, or they come back as the
// base class.
constexpr const char* kClassKey = "$class";

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::function<std::shared_ptr<NSTextAttachment>()>> makers;
};

Registry& registry() {
    // Built on first use, so a registration made during another file's static initialisation still
    // finds it ready.
    static Registry r;
    return r;
}

std::shared_ptr<NSTextAttachment> make(const std::string& key) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    auto it = r.makers.find(key);
    // The maker runs with the registry's lock held, so it must not call registerArchiveClass
    // itself.
    return it == r.makers.end() ? std::make_shared<NSTextAttachment>() : it->second();
}

} // namespace

CGRect NSTextAttachment::attachmentBoundsForTextContainer(const NSTextContainer*, CGRect, CGPoint, std::size_t) {
    return layoutBounds();
}

CGRect NSTextAttachment::boundsForLineHeight(double lineHeight, CGPoint glyphPosition, std::size_t characterIndex) {
    // Goes through the virtual method, so a subclass's own sizing takes effect; the proposed
    // rectangle carries just the height, its width being 0.
    return attachmentBoundsForTextContainer(nullptr, CGRectMake(0, 0, 0, lineHeight), glyphPosition, characterIndex);
}

void NSTextAttachment::encodeWithCoder(KeyedArchiver& coder) const {
    if (image)
        coder.encodeData("image", UIImagePNGRepresentation(image));
    coder.encodeJson("bounds",
                     nlohmann::json::array({bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height}));
}

void NSTextAttachment::initWithCoder(const KeyedUnarchiver& coder) {
    if (auto bytes = coder.decodeData("image"))
        image = UIImage::imageWithData(*bytes);
    auto b = coder.decodeJson("bounds");
    // Bounds are replaced when there are exactly four numbers; otherwise the object keeps those it
    // was made with.
    if (b && b->is_array() && b->size() == 4) {
        bool numbers = true;
        for (const auto& v : *b)
            numbers = numbers && v.is_number();
        if (numbers)
            bounds =
                CGRectMake((*b)[0].get<double>(), (*b)[1].get<double>(), (*b)[2].get<double>(), (*b)[3].get<double>());
    }
}

std::vector<std::uint8_t> NSTextAttachment::archivedDataWithAttachment(const NSTextAttachment& attachment) {
    KeyedArchiver coder;
    coder.encode(kClassKey, std::string(attachment.archiveClassName()));
    attachment.encodeWithCoder(coder);
    return KeyedArchive::wrap(nlohmann::json{{"record", coder.values()}});
}

std::shared_ptr<NSTextAttachment>
NSTextAttachment::unarchiveAttachmentWithData(const std::vector<std::uint8_t>& bytes) {
    auto root = KeyedArchive::unwrap(bytes);
    if (!root)
        return nullptr;
    const nlohmann::json* values = KeyedUnarchiver::payload(*root, "record");
    if (!values || !values->is_object())
        return nullptr;
    KeyedUnarchiver coder(*values);
    auto attachment = make(coder.decodeString(kClassKey).value_or(""));
    // Virtual, so a registered subclass reads its own keys as well.
    attachment->initWithCoder(coder);
    return attachment;
}

void NSTextAttachment::registerArchiveClass(const std::string& key,
                                            std::function<std::shared_ptr<NSTextAttachment>()> maker) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // Registering a key again replaces the earlier maker.
    r.makers[key] = std::move(maker);
}
