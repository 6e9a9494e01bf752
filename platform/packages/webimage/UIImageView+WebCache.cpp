// Loads tied to image views, one current load per view.
#include "packages/webimage/UIImageView+WebCache.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "packages/webimage/SDWebImageManager.h"
#include "uikit/controls/UIImageView.h"

#include <cassert>
#include <map>

namespace {

// Ties one image load to each view through a table keyed by the view's raw address. A new request
// first cancels and removes the view's old entry, then stores a fresh one with its own serial
// before the manager is called. The manager's callback acts only if the table still holds that
// serial, which keeps late results of replaced loads off the view.
struct ViewLoad {
    std::weak_ptr<UIImageView> view;
    std::shared_ptr<SDWebImageCombinedOperation> operation;
    std::string url;
    std::uint64_t serial{0};
};

// Main thread only.
std::map<const UIImageView*, ViewLoad>& loads() {
    // Allocated once and never freed, so no destructor runs on the table at exit.
    static auto* map = new std::map<const UIImageView*, ViewLoad>();
    return *map;
}

std::uint64_t nextSerial() {
    static std::uint64_t serial = 0;
    return ++serial;
}

// The weak pointer tells when a key's view is gone; dropping such entries keeps a new view
// allocated at the same address from inheriting an old load.
void forgetDeadViews() {
    auto& map = loads();
    for (auto it = map.begin(); it != map.end();) {
        if (it->second.view.expired()) {
            if (it->second.operation)
                it->second.operation->cancel();
            it = map.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace

void sd_cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view) {
    assert(RunLoop::isMainThread());
    if (!view)
        return;
    auto& map = loads();
    auto it = map.find(view.get());
    if (it == map.end())
        return;
    if (it->second.operation)
        it->second.operation->cancel();
    map.erase(it);
}

std::string sd_imageURL(const std::shared_ptr<UIImageView>& view) {
    if (!view)
        return "";
    auto it = loads().find(view.get());
    return it == loads().end() ? "" : it->second.url;
}

void sd_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url, UIImagePtr placeholder,
                        SDExternalCompletionBlock completion) {
    assert(RunLoop::isMainThread());
    if (!view)
        return;
    sd_cancelCurrentImageLoad(view);
    forgetDeadViews();
    if (placeholder)
        view->setImage(placeholder);
    if (url.empty()) {
        if (completion)
            completion(nullptr, SDWebImageError{SDWebImageErrorCode::invalidURL, "图片地址无效", 0},
                       SDImageCacheType::none, url);
        return;
    }
    std::uint64_t serial = nextSerial();
    auto& load = loads()[view.get()];
    // Stored before the load starts, because the callback may run inside the call below and must
    // find its entry.
    load = ViewLoad{view, nullptr, url, serial};
    std::weak_ptr<UIImageView> weakView = view;
    auto operation = SDWebImageManager::sharedManager().loadImageWithURL(
        url, [weakView, serial, completion](UIImagePtr image, const std::optional<SDWebImageError>& error,
                                            SDImageCacheType cacheType, const std::string& imageURL) {
            auto strong = weakView.lock();
            if (!strong)
                return;
            auto& map = loads();
            auto it = map.find(strong.get());
            // If load 4 was replaced by load 5, the callback of 4 finds serial 5 and stops here.
            if (it == map.end() || it->second.serial != serial)
                return;
            // Removed before the completion runs, so a completion that starts another load on this
            // view keeps its new entry.
            map.erase(it);
            if (image)
                strong->setImage(image);
            if (completion)
                completion(image, error, cacheType, imageURL);
        });
    // A memory hit has completed (and removed the entry) already.
    auto it = loads().find(view.get());
    // The serial is compared again because a completion that already ran may have put a newer load
    // in this slot.
    if (it != loads().end() && it->second.serial == serial)
        it->second.operation = operation;
}
