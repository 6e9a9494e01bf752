// A bundle folder of the test's own for the emoji lists, a signed-in user for "RecentEmojiTable", and the emoji
// data manager forgotten between tests. Main thread only.
#pragma once

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Database/ATDatabaseManager.h"
#include "MainMudule/MessageModule/Chatting/Emoji/IDEmojiDataManager.h"
#include "foundation/NSBundle.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSPropertyListSerialization.h"
#include "support/TestSandbox.h"

#include <cstdlib>
#include <string>

class EmojiTestBundle {
public:
    // Lists given as JSON are written as property lists (the face list in binary form, the emoji list as XML); a
    // missing value writes no file, raw bytes write exactly those.
    EmojiTestBundle() {
        folder_ = sandbox_.path("bundle");
        (void)NSFileManager::defaultManager().createDirectoryAtPath(folder_ + "/images");
        ::setenv("QUILLORY_RESOURCES", folder_.c_str(), 1);
        NSBundle::mainBundle().reload();
        IDEmojiDataManager::sharedEmojiManager().resetForTesting();
        account_ = std::make_shared<ATAccount>();
        account_->uid = 4321;
        auto a = account_;
        ATCurrentAccountSource::install([a] { return a; });
    }
    ~EmojiTestBundle() {
        ATDatabaseManager::closeUserTableDatabase();
        ATCurrentAccountSource::install(nullptr);
        ::unsetenv("QUILLORY_RESOURCES");
        NSBundle::mainBundle().reload();
        IDEmojiDataManager::sharedEmojiManager().resetForTesting();
    }
    void writeFaceList(const nlohmann::json& list) {
        write("FaceList.plist", *NSPropertyListSerialization::dataWithPropertyList(list, NSPropertyListFormat::binary));
    }
    void writeEmojisList(const nlohmann::json& dict) {
        write("EmojisList.plist", *NSPropertyListSerialization::dataWithPropertyList(dict, NSPropertyListFormat::xml));
    }
    void write(const std::string& name, const std::vector<uint8_t>& bytes) {
        (void)NSFileManager::defaultManager().writeAtomically(folder_ + "/" + name, bytes);
    }
    const std::string& folder() const { return folder_; }
    TestSandbox& sandbox() { return sandbox_; }

private:
    TestSandbox sandbox_;
    std::string folder_;
    std::shared_ptr<ATAccount> account_;
};
