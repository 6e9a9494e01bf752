// IDEmojiDataManager: the emoji groups of the panel and the plus-panel items, one instance for the process.
//
// The face group is made once from the bundle lists "FaceList" (face tokens "[name]", panel order) and
// "EmojisList" (decimal keys to emoji texts, ordered by the keys' integer value). Its recent list is the user's
// "RecentEmojiTable" rows (faces and Unicode emoji only; rows of another type are left out) topped up to seven with
// the first faces not already listed.
//
// Threads: every operation is called on the main thread. Loading and refreshing read the table on the global
// queue and hand the finished list back to the main queue, where `recentData` and `emojiGroupArray` are stored just
// before the completion runs; a load and a refresh started together so never write the same list at once, and the
// later one to finish decides. `defaultFaceGroup` may also be called from any thread (built under a once-guard).
#pragma once

#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiGroup.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDMoreMenuItem.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

class IDEmojiDataManager {
public:
    using Completion = std::function<void(const IDEmojiGroupList&)>;
    static constexpr std::size_t kRecentCount = 7;

    static IDEmojiDataManager& sharedEmojiManager();

    // Loads the group list in the background and hands it to `complete` on the main queue. Keeps `complete` for
    // later refreshes.
    void emojiGroupDataByUserID(const std::string& userID, std::int64_t chatType, Completion complete);
    // Rebuilds the recent list in the background, then calls the kept completion (none before the first load).
    void updateRecentEmoji();
    // The face group, made on first use.
    IDEmojiGroupPtr defaultFaceGroup();
    // The four plus-panel items (the arguments do not change them).
    void configMoreMenuViewDataSource(std::int64_t chatType, bool isStaff);

    // Sticker groups no screen shows.
    IDEmojiGroupPtr defaultFunGroup();
    IDEmojiGroupPtr autoMonkeyGroup();
    static IDEmojiGroupPtr configCollectEmojiGroup();
    // Replaces the last group with a new collected group (nothing to replace in an empty list) and calls the kept
    // completion on the main queue.
    void updateCollectEmoji();
    // Builds the recent list at once on the calling (main) thread and answers the face group.
    IDEmojiGroupPtr configPrivateCircleEmojiData();

    const IDEmojiGroupList& emojiGroupArray() const { return emojiGroupArray_; }
    const std::vector<IDMoreMenuItem>& moreMenuDataSource() const { return moreMenuDataSource_; }
    const std::string& userID() const { return userID_; }
    std::int64_t chatType() const { return chatType_; }
    // Key of "EmojisList" -> emoji text (loaded with the face group).
    std::map<std::string, std::string> emojiCache();

    // The face tokens of "FaceList" as listed; empty when the list is missing or unreadable. Entries that are not
    // text are skipped.
    static std::vector<std::string> faceTokensFromBundle();

    // Tests: forget the groups and the kept completion, so the next use reads the bundle again.
    void resetForTesting();

private:
    IDEmojiDataManager() = default;
    IDEmojiList buildRecentList();
    void storeRecent(const IDEmojiGroupPtr& face, IDEmojiList recent);

    std::mutex buildMutex_; // guards the lazily made groups and the emoji cache
    IDEmojiGroupPtr faceGroup_, funGroup_, monkeyGroup_;
    std::map<std::string, std::string> emojiCache_;

    // Main thread only.
    std::string userID_;
    std::int64_t chatType_ = 0;
    Completion complete_;
    IDEmojiGroupList emojiGroupArray_;
    std::vector<IDMoreMenuItem> moreMenuDataSource_;
    std::uint64_t generation_ = 0; // bumped by resetForTesting; drops answers of an earlier generation
};
