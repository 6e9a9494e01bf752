// The feedback form's two records: a reason chip (ATChargebackReasonItem: the key sent as "type", its title, its
// selection) and a photo tile (ATChargebackImageItem: the add tile "+" or a stored photo with its file name, path
// and pixel size). Plain records shared by the form and its rows; main thread.
#pragma once

#include "uikit/drawing/CGGeometry.h"

#include <memory>
#include <string>

struct ATChargebackReasonItem {
    std::string reasonKey;
    std::string reasonTitle;
    bool isSelected = false;

    static std::shared_ptr<ATChargebackReasonItem> factoryItemWithKey(std::string key, std::string title) {
        return std::make_shared<ATChargebackReasonItem>(ATChargebackReasonItem{std::move(key), std::move(title)});
    }
};

struct ATChargebackImageItem {
    bool isDefalut = false;
    std::string filename;
    std::string filepath;
    CGSize imageSize{0, 0};
};
