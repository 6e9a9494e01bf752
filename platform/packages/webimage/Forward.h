// Forward declarations of the image download and cache service.
#pragma once

class SDImageCache;
class SDWebImageDownloader;
class SDWebImageFetcher;
class SDWebImageManager;
class SDWebImageCombinedOperation;
class SDWebImagePrefetcher;
struct SDWebImageError;
