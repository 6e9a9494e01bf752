// The location row.
#include "MainMudule/MessageModule/Cells/IDMessageOfMapCell.h"

#include "Classes/Model/ATMessageItem.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"

#include <cmath>
#include <cstdio>

// Shows a place as a name, an address and a map picture with a pin on its centre. commonInit
// builds the views; configChateMessageCell lays them out for the message's side and asks one hook
// for the map, staticMapImage if set and otherwise loadImage. The name comes from the message's
// content and the address from its filename.
void IDMessageOfMapCell::commonInit() {
    IDBaseMessageCell::commonInit();
    name_ = UILabel::create();
    name_->setFont(UIFont::systemFontOfSize(16));
    name_->setTextColor(UIColor_textBlackColor());
    address_ = UILabel::create();
    address_->setFont(UIFont::systemFontOfSize(12));
    address_->setTextColor(UIColor_textDarkGrayColor());
    map_ = UIImageView::create(UIImage::imageNamed("icon_message_cell_map"));
    map_->setBackgroundColor(UIColor::whiteColor());
    map_->setClipsToBounds(true);
    map_->setContentMode(UIViewContentMode::scaleAspectFill);
    pin_ = UIImageView::create(UIImage::imageNamed("icon_message_cell_map_center"));
    for (auto v : std::vector<std::shared_ptr<UIView>>{name_, address_, map_})
        messageBackgroudView()->addSubview(v);
    // As a subview of map_, the pin stays centred above whatever map image arrives.
    map_->addSubview(pin_);
    pin_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.center().equalTo(map_);
        make.size().mas_equalTo(CGSizeMake(22, 36));
    });
}

std::string IDMessageOfMapCell::staticMapAddress(double longitude, double latitude, const std::string& baseURL) {
    // One bad coordinate resets both: inf or nan would be printed as text in the query, and
    // zeroing only one would name a mixed place.
    if (!std::isfinite(longitude) || !std::isfinite(latitude))
        longitude = latitude = 0;
    char query[160];
    // Longitude goes first, with six decimals: 10.5 and 20.25 give "center=10.500000,20.250000".
    std::snprintf(query, sizeof query, "/staticimage/v2?center=%.6f,%.6f&width=669&height=240&zoom=18", longitude,
                  latitude);
    return baseURL + query;
}

void IDMessageOfMapCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    if (!msg)
        return;
    auto bubble = messageBackgroudView();
    // Both sides leave the same text width: 227 - 12 - 18 and 227 - 15 - 15 are each 197 points.
    const double left = isMyMessage ? 12 : 15, right = isMyMessage ? 18 : 15;
    name_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(bubble).offset(left);
        make.top().equalTo(bubble).offset(9);
        make.height().mas_equalTo(19);
        make.right().equalTo(bubble).offset(-right);
    });
    address_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(name_);
        make.top().equalTo(name_->mas_bottom()).offset(3);
        make.height().mas_equalTo(15);
        make.right().equalTo(bubble).offset(-right);
    });
    map_->mas_remakeConstraints([&](ConstraintMaker& make) {
        // The address ends at 9 + 19 + 3 + 15 = 46 points, so in a bubble under 126 points the
        // 80-point map would overlap it.
        make.height().mas_equalTo(80);
        make.bottom().equalTo(bubble);
        make.left().equalTo(bubble).offset(isMyMessage ? 0 : 4.5);
        make.right().equalTo(bubble).offset(isMyMessage ? -3 : 0);
    });
    placeBubble(227);
    name_->setText(msg->content);
    address_->setText(msg->filename);
    const auto& services = context();
    if (services.staticMapImage) {
        // The placeholder goes in first, so a reused row does not show its last place until the
        // hook draws. The hook takes latitude first, unlike staticMapAddress.
        map_->setImage(UIImage::imageNamed("icon_message_cell_map"));
        services.staticMapImage(map_, msg->latitude, msg->longitude);
    } else if (services.loadImage) {
        services.loadImage(map_, staticMapAddress(msg->longitude, msg->latitude, services.staticMapBaseURL),
                           UIImage::imageNamed("icon_message_cell_map"), nullptr);
    }
}
