// The emoji groups: bundle lists, the recent list and the hand-over to the main queue.
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"

#include "Classes/Manager/Database/ATEmojiDBHelper.h"
#include "foundation/Dispatch.h"
#include "foundation/NSBundle.h"
#include "foundation/NSPropertyListSerialization.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <set>

namespace {

// Builds emoji groups from bundle lists, merges the stored recent rows into the face group and
// delivers the result through a completion. Loads and refreshes start on the main thread, do the
// reading on a global queue and return to the main queue to store and report. Lazily built groups
// and the emoji cache are guarded by buildMutex_, while the remaining state relies on being
// touched only on the main thread. The face group is one shared object, so storing its recent list
// is visible to everyone holding it.
constexpr const char* kFaceIcon = "icon_chat_input_emoji_bar_face";
constexpr const char* kFunIcon = "icon_chat_input_emoji_bar_fun";
constexpr const char* kMonkeyIcon = "icon_chat_input_emoji_bar_monkey";
constexpr const char* kCollectIcon = "icon_chat_input_emoji_bar_collect";

nlohmann::json bundleList(const std::string& name, bool array) {
    auto path = NSBundle::mainBundle().pathForResource(name, "plist");
    // A missing file yields an empty container of the requested shape, so callers can loop without
    // a check.
    if (!path)
        return array ? nlohmann::json::array() : nlohmann::json::object();
    return array ? NSPropertyListSerialization::arrayWithContentsOfFile(*path)
                 : NSPropertyListSerialization::dictionaryWithContentsOfFile(*path);
}

// The platform's integerValue: the leading decimal number of the text, 0 when there is none.
long long integerValue(const std::string& text) {
    // Needed for ordering keys by value, as text would put "10" before "9".
    return std::strtoll(text.c_str(), nullptr, 10);
}

// "[name]" -> "name"; nothing for an entry without both brackets or with an empty name.
std::optional<std::string> faceName(const std::string& token) {
    if (token.size() < 3 || token.front() != '[' || token.back() != ']')
        return std::nullopt;
    // Sizes are in bytes, and only the one-byte brackets are cut off, so multi-byte names stay
    // whole.
    return token.substr(1, token.size() - 2);
}

std::shared_ptr<IDEmoji> makeItem(std::int64_t type, const std::string& groupID, const std::string& name) {
    auto e = std::make_shared<IDEmoji>();
    e->type = type;
    e->groupID = groupID;
    e->emojiName = name;
    return e;
}

IDEmojiGroupPtr makeGroup(std::int64_t type, const std::string& groupID, const std::string& icon) {
    auto g = std::make_shared<IDEmojiGroup>();
    g->type = type;
    g->groupID = groupID;
    g->groupIcon = icon;
    g->groupIconHigh = icon;
    return g;
}

void assertMainThread() {
    // Active only where assert is compiled in; with NDEBUG defined nothing is checked.
    assert(RunLoop::isMainThread());
}

} // namespace

IDEmojiDataManager& IDEmojiDataManager::sharedEmojiManager() {
    static IDEmojiDataManager* manager = nullptr;
    static dispatch_once_t once;
    // Never deleting the instance is also what lets the queued blocks below capture a plain
    // `this`.
    dispatch_once(once, [] { manager = new IDEmojiDataManager(); }); // lives for the process
    return *manager;
}

std::vector<std::string> IDEmojiDataManager::faceTokensFromBundle() {
    std::vector<std::string> tokens;
    const nlohmann::json list = bundleList("FaceList", true);
    for (const auto& entry : list)
        if (entry.is_string())
            tokens.push_back(entry.get<std::string>());
    return tokens;
}

IDEmojiGroupPtr IDEmojiDataManager::defaultFaceGroup() {
    // Held for the whole build, so a second thread waits and then gets the same finished group.
    // The mutex is not recursive: nothing called from here may come back to defaultFaceGroup or
    // emojiCache.
    std::lock_guard lock(buildMutex_);
    if (faceGroup_)
        return faceGroup_;
    auto group = makeGroup(IDEmojiGroup::kTypeFace, "0", kFaceIcon);
    for (const auto& token : faceTokensFromBundle())
        if (auto name = faceName(token))
            group->data.push_back(makeItem(IDEmoji::kTypeFace, "1", *name));

    emojiCache_.clear();
    const nlohmann::json emojis = bundleList("EmojisList", false);
    for (const auto& [key, value] : emojis.items())
        if (value.is_string())
            emojiCache_[key] = value.get<std::string>();
    std::vector<std::string> keys;
    for (const auto& [key, value] : emojiCache_)
        keys.push_back(key);
    // The map yields keys in text order, such as "1", "10", "2"; this sort turns them into 1, 2,
    // 10. Keys of equal value, such as "01" and "1", keep their map order.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const std::string& a, const std::string& b) { return integerValue(a) < integerValue(b); });
    for (const auto& key : keys) {
        auto item = makeItem(IDEmoji::kTypeUnicode, "1", key);
        item->setEmojiPath(emojiCache_[key]);
        group->emojiData.push_back(item);
    }
    faceGroup_ = group;
    return faceGroup_;
}

std::map<std::string, std::string> IDEmojiDataManager::emojiCache() {
    // Must come before the lock, because defaultFaceGroup takes the same mutex and would deadlock.
    // The result is a copy, so callers can read it without locking.
    defaultFaceGroup();
    std::lock_guard lock(buildMutex_);
    return emojiCache_;
}

// Works on local lists and leaves the group's recent list alone, so it can run off the main
// thread; storeRecent publishes the result.
IDEmojiList IDEmojiDataManager::buildRecentList() {
    auto face = defaultFaceGroup();
    const auto cache = emojiCache();
    IDEmojiList recent;
    std::set<std::string> listed;
    for (auto& row : ATEmojiDBHelper::selectRecentEmojis()) {
        if (!row || (row->type != IDEmoji::kTypeFace && row->type != IDEmoji::kTypeUnicode))
            continue; // the face page shows faces and emoji only
        if (row->type == IDEmoji::kTypeUnicode) {
            auto it = cache.find(row->emojiName);
            // A key that the bundle list does not contain leaves the row in place with an empty
            // path.
            row->setEmojiPath(it == cache.end() ? std::string() : it->second);
        }
        listed.insert(row->emojiName);
        recent.push_back(row);
    }
    // With five usable rows, the first two faces not among them fill the list to seven. Rows
    // beyond seven are not trimmed here.
    for (const auto& f : face->data) {
        if (recent.size() >= kRecentCount)
            break;
        if (!listed.count(f->emojiName))
            recent.push_back(f);
    }
    return recent;
}

void IDEmojiDataManager::storeRecent(const IDEmojiGroupPtr& face, IDEmojiList recent) {
    assertMainThread();
    face->recentData = std::move(recent);
}

// The user id and chat type are only stored; building the list does not use them.
void IDEmojiDataManager::emojiGroupDataByUserID(const std::string& userID, std::int64_t chatType, Completion complete) {
    assertMainThread();
    userID_ = userID;
    chatType_ = chatType;
    complete_ = complete;
    // Captured on the main thread before the work leaves it and compared there again on return, so
    // the counter needs no lock.
    const auto generation = generation_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [this, complete, generation] {
        auto face = defaultFaceGroup();
        auto recent = buildRecentList();
        dispatch_async(dispatch_get_main_queue(), [this, complete, generation, face, recent = std::move(recent)] {
            if (generation != generation_)
                return;
            // Recent list and group array are stored before the completion runs, so code it calls
            // already sees the new state.
            storeRecent(face, recent);
            emojiGroupArray_ = IDEmojiGroupList{face};
            if (complete)
                complete(emojiGroupArray_);
        });
    });
}

void IDEmojiDataManager::updateRecentEmoji() {
    assertMainThread();
    const auto generation = generation_;
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT), [this, generation] {
        auto face = defaultFaceGroup();
        auto recent = buildRecentList();
        dispatch_async(dispatch_get_main_queue(), [this, generation, face, recent = std::move(recent)] {
            if (generation != generation_)
                return;
            storeRecent(face, recent);
            IDEmojiGroupList copy = emojiGroupArray_;
            if (!copy.empty()) {
                // Relies on the face group being first in the array. Before a load has stored its
                // list, the array is empty and stays so.
                copy[0] = face;
                emojiGroupArray_ = copy;
            }
            // Reads the completion kept at delivery time, so a refresh reports to the latest one,
            // whereas a load calls the one it was given.
            if (complete_)
                complete_(emojiGroupArray_);
        });
    });
}

void IDEmojiDataManager::configMoreMenuViewDataSource(std::int64_t, bool) {
    assertMainThread();
    // Assigns the whole list, so repeated calls do not pile up items; the order here is the order
    // of the list.
    moreMenuDataSource_ = {
        IDMoreMenuItem::createByType(IDMoreMenuItem::kTypeImage, "图片", "icon_chatting_more_image_normal",
                                     "icon_chatting_more_image_high"),
        IDMoreMenuItem::createByType(IDMoreMenuItem::kTypeCamera, "拍摄", "icon_chatting_more_camera_normal",
                                     "icon_chatting_more_camera_high"),
        IDMoreMenuItem::createByType(IDMoreMenuItem::kTypeFile, "文件", "icon_chatting_more_file_normal",
                                     "icon_chatting_more_file_high"),
        IDMoreMenuItem::createByType(IDMoreMenuItem::kTypeLocation, "位置", "icon_chatting_more_location_normal",
                                     "icon_chatting_more_location_high"),
    };
}

IDEmojiGroupPtr IDEmojiDataManager::defaultFunGroup() {
    std::lock_guard lock(buildMutex_);
    if (funGroup_)
        return funGroup_;
    auto group = makeGroup(IDEmojiGroup::kTypeFun, "2", kFunIcon);
    const char* titles[] = {"剪刀石头布", "1点",      "单身活动", "周末活动",
                            "情侣约会",   "谁做家务", "罚酒游戏", "大冒险游戏"};
    int number = 1;
    for (const char* title : titles) {
        auto item = makeItem(IDEmoji::kTypeSticker, "3", title);
        // The title doubles as the name of the png resource; if none is found, the path is empty.
        item->setEmojiPath(NSBundle::mainBundle().pathForResource(title, "png").value_or(""));
        // Ids follow the position, "1" to "8", so reordering the titles changes them.
        item->emojiID = std::to_string(number++);
        group->data.push_back(item);
    }
    funGroup_ = group;
    return funGroup_;
}

IDEmojiGroupPtr IDEmojiDataManager::autoMonkeyGroup() {
    std::lock_guard lock(buildMutex_);
    // Created without any items, and cached so that later calls return the same group.
    if (!monkeyGroup_)
        monkeyGroup_ = makeGroup(IDEmojiGroup::kTypeMonkey, "2", kMonkeyIcon);
    return monkeyGroup_;
}

// Unlike the cached groups, this one is new on each call and holds a single add tile.
IDEmojiGroupPtr IDEmojiDataManager::configCollectEmojiGroup() {
    auto group = makeGroup(IDEmojiGroup::kTypeCollect, "3", kCollectIcon);
    group->data.push_back(makeItem(IDEmoji::kTypeAddTile, "0", ""));
    return group;
}

void IDEmojiDataManager::updateCollectEmoji() {
    assertMainThread();
    IDEmojiGroupList copy = emojiGroupArray_;
    if (!copy.empty())
        copy.back() = configCollectEmojiGroup();
    emojiGroupArray_ = copy;
    const auto generation = generation_;
    // Queued rather than called directly, so the completion does not run inside the caller's own
    // call. The generation is checked again because a reset may come in between.
    dispatch_async(dispatch_get_main_queue(), [this, generation] {
        if (generation == generation_ && complete_)
            complete_(emojiGroupArray_);
    });
}

IDEmojiGroupPtr IDEmojiDataManager::configPrivateCircleEmojiData() {
    auto face = defaultFaceGroup();
    // The table is read on the calling thread, so the caller waits for it. Neither the group array
    // nor the kept completion is involved.
    storeRecent(face, buildRecentList());
    return face;
}

void IDEmojiDataManager::resetForTesting() {
    assertMainThread();
    {
        // The lock covers just the state other threads can reach; the fields after this block
        // belong to the main thread. Groups already handed out stay alive with their holders.
        std::lock_guard lock(buildMutex_);
        faceGroup_.reset();
        funGroup_.reset();
        monkeyGroup_.reset();
        emojiCache_.clear();
    }
    // Blocks still under way carry the old number and drop their result instead of refilling the
    // cleared state.
    ++generation_;
    complete_ = nullptr;
    emojiGroupArray_.clear();
    moreMenuDataSource_.clear();
    userID_.clear();
    chatType_ = 0;
}
