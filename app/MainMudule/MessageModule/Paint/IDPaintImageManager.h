// IDPaintImageManager: the undo store of the doodle editor, one instance for the process. Each finished stroke
// leaves a snapshot of the paint layer, kept as "<index>.png" in the folder "IDImageCaches" of the caches folder;
// undo and redo read the snapshots back. imageIndex is the snapshot on show (-1: the layer is empty) and
// totalOfImages the number reachable by redo; a new stroke after undos overwrites the next file and cuts redo off.
//
// Threads: the counters and every operation belong to the main thread. PNG encoding and writing run on the serial
// queue "com.zorv.imageIOQueue"; reads and the folder reset run synchronously on that queue, so they come after every
// write queued before them. A snapshot whose write fails stays in memory (guarded by the store's lock) and undo and
// redo serve it from there, so a full disk never turns one undo into an empty layer. removeAllImages empties the
// folder and the memory copies; the editor calls it whenever it leaves, so snapshots never reach the next picture.
#pragma once

#include "foundation/Dispatch.h"
#include "uikit/drawing/UIImage.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class IDPaintImageManager {
public:
    static IDPaintImageManager& sharedImageManger();
    IDPaintImageManager(const IDPaintImageManager&) = delete;
    IDPaintImageManager& operator=(const IDPaintImageManager&) = delete;

    void addImage(const UIImagePtr& image);
    bool canUndo() const;
    // The snapshot before the one on show; none when the first stroke is undone (or without canUndo).
    UIImagePtr imageForUndo();
    bool canRedo() const;
    UIImagePtr imageForRedo();
    void removeAllImages();

    std::int64_t imageIndex() const { return imageIndex_; }
    std::uint64_t totalOfImages() const { return totalOfImages_; }
    // "<caches>/IDImageCaches" of the current sandbox.
    static std::string directory();
    static std::string pathOfIndex(std::int64_t index);
    // Waits until every queued write has finished (tests and teardown).
    void waitForWrites();

private:
    IDPaintImageManager();
    UIImagePtr readSnapshot(std::int64_t index);

    std::int64_t imageIndex_ = -1;
    std::uint64_t totalOfImages_ = 0;
    double scale_ = 1; // the scale of the snapshots handed in, given back on read
    dispatch_queue_t imageIOQueue_;
    std::mutex unwrittenLock_;
    std::map<std::int64_t, UIImagePtr> unwritten_; // snapshots whose file could not be written
};
