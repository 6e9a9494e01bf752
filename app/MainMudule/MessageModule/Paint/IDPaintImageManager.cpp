/*
 * Keeps its counters on the main thread and does the file work on one serial queue. addImage moves
 * the index on, puts the picture in the memory map and queues its write; the write drops the map
 * entry once the file exists. Undo and redo move the index and read through readSnapshot, which
 * looks in the map before the disk. Reads wait for the queue, so code already running on it must
 * not call them.
 */
#include "MainMudule/MessageModule/Paint/IDPaintImageManager.h"

#include "foundation/Contract.h"
#include "foundation/NSFileManager.h"
#include "foundation/Sandbox.h"

IDPaintImageManager& IDPaintImageManager::sharedImageManger() {
    static IDPaintImageManager* manager = new IDPaintImageManager; // lives for the process
    return *manager;
}

IDPaintImageManager::IDPaintImageManager() : imageIOQueue_(dispatch_queue_create("com.zorv.imageIOQueue")) {
    (void)NSFileManager::defaultManager().createDirectoryAtPath(directory(), true);
}

std::string IDPaintImageManager::directory() {
    return Sandbox::caches() + "/IDImageCaches";
}

std::string IDPaintImageManager::pathOfIndex(std::int64_t index) {
    return directory() + "/" + std::to_string(index) + ".png";
}

void IDPaintImageManager::addImage(const UIImagePtr& image) {
    QUILLORY_ASSERT_MAIN_THREAD();
    const std::int64_t index = imageIndex_ + 1;
    imageIndex_ = index;
    totalOfImages_ = static_cast<std::uint64_t>(index + 1);
    if (image)
        scale_ = image->scale();
    // Worked out here, not in the block, so a queued write keeps the folder that was current at
    // the call.
    const std::string folder = directory(), path = pathOfIndex(index);
    {
        std::lock_guard<std::mutex> lock(unwrittenLock_);
        unwritten_[index] = image; // served from memory until its file is written
    }
    dispatch_async(imageIOQueue_, [this, image, folder, path, index] {
        auto& files = NSFileManager::defaultManager();
        (void)files.createDirectoryAtPath(folder, true);
        const auto png = UIImagePNGRepresentation(image);
        const bool written = !png.empty() && files.writeAtomically(path, png).ok();
        std::lock_guard<std::mutex> lock(unwrittenLock_);
        auto it = unwritten_.find(index);
        // An index is reused after an undo: undo the third stroke, draw again, and both writes aim
        // at 2.png. The older write must not drop the newer picture's entry, hence the identity
        // check.
        if (written && it != unwritten_.end() && it->second == image)
            unwritten_.erase(it);
    });
}

bool IDPaintImageManager::canUndo() const {
    return imageIndex_ >= 0;
}

UIImagePtr IDPaintImageManager::imageForUndo() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!canUndo())
        return nullptr;
    const std::int64_t shown = imageIndex_;
    imageIndex_ = shown - 1;
    // Undoing from index 2 shows snapshot 1; undoing from index 0 leaves the index at -1 and the
    // layer blank.
    if (shown == 0)
        return nullptr;
    return readSnapshot(shown - 1);
}

bool IDPaintImageManager::canRedo() const {
    // With three snapshots and index 1, 2 < 3 allows a redo; at index -1 the sum is 0, so the
    // unsigned cast does not wrap.
    return static_cast<std::uint64_t>(imageIndex_ + 1) < totalOfImages_;
}

UIImagePtr IDPaintImageManager::imageForRedo() {
    QUILLORY_ASSERT_MAIN_THREAD();
    if (!canRedo())
        return nullptr;
    UIImagePtr image;
    dispatch_sync(imageIOQueue_, [&] { ++imageIndex_; });
    image = readSnapshot(imageIndex_);
    return image;
}

UIImagePtr IDPaintImageManager::readSnapshot(std::int64_t index) {
    UIImagePtr image;
    const std::string path = pathOfIndex(index);
    dispatch_sync(imageIOQueue_, [&] {
        {
            std::lock_guard<std::mutex> lock(unwrittenLock_);
            auto it = unwritten_.find(index);
            if (it != unwritten_.end()) {
                image = it->second;
                return;
            }
        }
        auto bytes = NSFileManager::defaultManager().contentsAtPath(path);
        if (bytes.ok())
            image = UIImage::imageWithData(bytes.value(), scale_);
    });
    return image;
}

void IDPaintImageManager::removeAllImages() {
    QUILLORY_ASSERT_MAIN_THREAD();
    imageIndex_ = -1;
    const std::string folder = directory();
    // Runs behind the writes already queued, so none of them can put a file back into the emptied
    // folder.
    dispatch_sync(imageIOQueue_, [&] {
        auto& files = NSFileManager::defaultManager();
        (void)files.removeItemAtPath(folder);
        (void)files.createDirectoryAtPath(folder, true);
        std::lock_guard<std::mutex> lock(unwrittenLock_);
        unwritten_.clear();
    });
}

void IDPaintImageManager::waitForWrites() {
    dispatch_sync(imageIOQueue_, [] {});
}
