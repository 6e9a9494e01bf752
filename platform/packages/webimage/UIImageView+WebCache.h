// The picture of an address on an image view: the placeholder at once, the picture when it is there.
//
// sd_setImageWithURL cancels whatever load the view had, shows `placeholder` (when given) and loads the address
// through the shared manager; a memory hit is shown before the call returns. The completion runs on the main thread
// with the result, only for the load still current on that view: a load replaced by a later call (a reused cell) or
// cancelled with sd_cancelCurrentImageLoad never touches the view or calls its completion. An empty address just
// shows the placeholder and completes with invalidURL. Main thread only.
#pragma once

#include "packages/webimage/SDWebImageError.h"
#include "uikit/drawing/UIImage.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class UIImageView;

using SDExternalCompletionBlock = std::function<void(UIImagePtr image, const std::optional<SDWebImageError>& error,
                                                     SDImageCacheType cacheType, const std::string& imageURL)>;

void sd_setImageWithURL(const std::shared_ptr<UIImageView>& view, const std::string& url,
                        UIImagePtr placeholder = nullptr, SDExternalCompletionBlock completion = {});
void sd_cancelCurrentImageLoad(const std::shared_ptr<UIImageView>& view);
// The address of the view's current load ("" when none).
std::string sd_imageURL(const std::shared_ptr<UIImageView>& view);
