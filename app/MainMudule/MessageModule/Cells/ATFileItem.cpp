// The file record.
#include "MainMudule/MessageModule/Cells/ATFileItem.h"

// Builds a shared file record from three texts, copied as given: the path is not looked up and the
// size text is not parsed or checked.
std::shared_ptr<ATFileItem> ATFileItem::factorySelectFileModelWithFilename(const std::string& filename,
                                                                           const std::string& filepath,
                                                                           const std::string& filesize) {
    auto item = std::make_shared<ATFileItem>();
    item->filename = filename;
    item->filepath = filepath;
    item->filesize = filesize;
    return item;
}
