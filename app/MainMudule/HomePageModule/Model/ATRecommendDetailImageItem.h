// ATRecommendDetailImageItem: one picture of a report: the objection form's add placeholder (`isDefalut`), a local
// voucher photo (filename, filepath, imageSize) or a remote picture of a progress record (fileUrl). Built in code,
// never read from JSON. Plain record, shared between a list and its tiles through std::shared_ptr; main thread.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <memory>
#include <string>

struct ATRecommendDetailImageItem {
    bool isDefalut = false;
    std::string filename;
    std::string filepath;
    CGSize imageSize{0, 0};
    std::string fileUrl;

    static std::shared_ptr<ATRecommendDetailImageItem> placeholder();
    static std::shared_ptr<ATRecommendDetailImageItem> remote(const std::string& url);
    static std::shared_ptr<ATRecommendDetailImageItem> local(const std::string& filename, const std::string& filepath,
                                                             CGSize size);
};
