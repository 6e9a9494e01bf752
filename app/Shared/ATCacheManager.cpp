// The animated emoji cache.
#include "Shared/ATCacheManager.h"

#include "foundation/NSBundle.h"

// Serves bundle GIFs out of one map keyed by name, so a file is decoded at its first successful
// request and later callers share the same image object.
ATCacheManager& ATCacheManager::shared() {
    static ATCacheManager instance;
    return instance;
}

UIImagePtr ATCacheManager::animatedEmojiWithEmojiName(const std::string& name) {
    if (auto it = animatedEmojiCache_.find(name); it != animatedEmojiCache_.end())
        return it->second;
    auto bytes = NSBundle::mainBundle().dataForResource(name, "gif");
    if (!bytes.ok())
        return nullptr;
    UIImagePtr image = UIImage::animatedImageWithGIFData(bytes.value());
    if (!image)
        return nullptr;
    animatedEmojiCache_[name] = image;
    return image;
}
