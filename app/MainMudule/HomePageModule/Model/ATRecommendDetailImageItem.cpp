// The three kinds of report picture.
#include "MainMudule/HomePageModule/Model/ATRecommendDetailImageItem.h"

// Factories for the kinds of report picture. Each allocates a new record and sets only the fields
// of its own kind, so the others keep their defaults, and isDefalut stays false except here.
std::shared_ptr<ATRecommendDetailImageItem> ATRecommendDetailImageItem::placeholder() {
    auto item = std::make_shared<ATRecommendDetailImageItem>();
    item->isDefalut = true;
    return item;
}

std::shared_ptr<ATRecommendDetailImageItem> ATRecommendDetailImageItem::remote(const std::string& url) {
    auto item = std::make_shared<ATRecommendDetailImageItem>();
    item->fileUrl = url;
    return item;
}

// The size is stored as given, without opening the file.
std::shared_ptr<ATRecommendDetailImageItem>
ATRecommendDetailImageItem::local(const std::string& filename, const std::string& filepath, CGSize size) {
    auto item = std::make_shared<ATRecommendDetailImageItem>();
    item->filename = filename;
    item->filepath = filepath;
    item->imageSize = size;
    return item;
}
