// An in-memory cache of animated emoji pictures read from the bundle's GIF files, kept for the whole process.
// One process-wide instance; main thread only.
#pragma once

#include "uikit/drawing/UIImage.h"

#include <map>
#include <memory>
#include <string>

class ATCacheManager {
public:
    static ATCacheManager& shared();

    // The cached picture, or the bundle's "<name>.gif" decoded and cached; nullptr (and nothing cached) when there
    // is no such file or it does not decode, so a later call looks again. Names never leave the bundle.
    UIImagePtr animatedEmojiWithEmojiName(const std::string& name);

private:
    std::map<std::string, UIImagePtr> animatedEmojiCache_;
};
