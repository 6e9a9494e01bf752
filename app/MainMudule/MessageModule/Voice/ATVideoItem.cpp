// The voice file record.
#include "MainMudule/MessageModule/Voice/ATVideoItem.h"

#include "foundation/NSFileManager.h"

// Fills a record from the strings given and adds the size of the file found at recordPath.
std::shared_ptr<ATVideoItem> ATVideoItem::factorySelectVoiceModelWithFilename(const std::string& filename,
                                                                              const std::string& recordPath,
                                                                              const std::string& voiceDuration) {
    auto item = std::make_shared<ATVideoItem>();
    item->filename = filename;
    item->recordPath = recordPath;
    item->voiceDuration = voiceDuration;
    auto bytes = NSFileManager::defaultManager().contentsAtPath(recordPath);
    // The whole file is read just to count its bytes. An unreadable one gives "0", so the caller
    // still receives a record.
    item->filesize = std::to_string(bytes ? bytes->size() : 0);
    return item;
}
