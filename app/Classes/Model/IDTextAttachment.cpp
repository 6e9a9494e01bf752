// Attachment bounds by type and the attachment's archive.
#include "Classes/Model/IDTextAttachment.h"

#include "foundation/KeyedArchive.h"

namespace {

void registerOnce() {
    static const bool registered = [] {
        NSTextAttachment::registerArchiveClass("IDTextAttachment", [] { return std::make_shared<IDTextAttachment>(); });
        return true;
    }();
    (void)registered;
}

// Registered as soon as this file is part of the program, so archives read back before any attachment is made.
const bool kRegistered = (registerOnce(), true);

} // namespace

IDTextAttachment::IDTextAttachment() {
    (void)kRegistered;
    registerOnce();
}

std::shared_ptr<IDTextAttachment> IDTextAttachment::initWithType(std::int64_t type) {
    auto a = std::make_shared<IDTextAttachment>();
    a->type = type;
    return a;
}

CGRect IDTextAttachment::attachmentBoundsForTextContainer(const NSTextContainer*, CGRect line, CGPoint glyph,
                                                          std::size_t) {
    const double h = line.size.height;
    CGRect b = CGRectZero;
    switch (type) {
        case kTypeFace:
            b = CGRectMake(0, -h / 2, 25, 25);
            break;
        case kTypeLineImage:
            b = CGRectMake(0, -h / 2 + 6, h, h);
            break;
        case kTypeMention:
            b = CGRectMake(0, -h / 2 + 6, width, h);
            break;
        default:
            break;
    }
    gifEmojiFrame = CGRectMake(glyph.x, glyph.y, b.size.width, b.size.height);
    return b;
}

void IDTextAttachment::encodeWithCoder(KeyedArchiver& coder) const {
    NSTextAttachment::encodeWithCoder(coder);
    const CGRect& f = gifEmojiFrame;
    coder.encodeJson("gifEmojiFrame", nlohmann::json::array({f.origin.x, f.origin.y, f.size.width, f.size.height}));
    coder.encode("emojiFileName", emojiFileName);
}

void IDTextAttachment::initWithCoder(const KeyedUnarchiver& coder) {
    NSTextAttachment::initWithCoder(coder);
    auto f = coder.decodeJson("gifEmojiFrame");
    if (f && f->is_array() && f->size() == 4 && (*f)[0].is_number() && (*f)[1].is_number() && (*f)[2].is_number() &&
        (*f)[3].is_number())
        gifEmojiFrame =
            CGRectMake((*f)[0].get<double>(), (*f)[1].get<double>(), (*f)[2].get<double>(), (*f)[3].get<double>());
    emojiFileName = coder.decodeString("emojiFileName").value_or("");
}
