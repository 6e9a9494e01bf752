// The texts of seller rows.
#include "MainMudule/HomePageModule/ATSellerTextHelper.h"

#include "Classes/Network/ATUdpNetwork.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIFont+ATAdditions.h"
#include "packages/attributed/AttributedStringBuilder.h"

// Builds display texts from seller and store records and keeps nothing between calls. Styled texts
// are put together piece by piece, a font after each piece and one colour over the whole at the
// end; the two tags share ratioTag for their look. Figures go in as sent, so an empty surplus
// still shows its "¥".
NSAttributedString ATSellerTextHelper::moneyLine(const ATDetailBrandItem& seller) {
    return AttributedStringBuilder()
        .append("已累计发放奖金:")
        .font(UIFont::systemFontOfSize(13))
        .append("¥" + seller.expendMoney)
        .font(UIFont_at_regularFontOrSystemOfSize(13))
        .append(" | 剩余悬赏金:")
        .font(UIFont::systemFontOfSize(13))
        .append("¥" + seller.surplus)
        .font(UIFont_at_regularFontOrSystemOfSize(13))
        .all()
        .color(UIColor_textBlackColor())
        .build();
}

// A keepRatio of "98" coming from keepTag gives "守约率:98%"; an empty figure leaves the label with a
// bare "%".
NSAttributedString ATSellerTextHelper::ratioTag(const std::string& label, const std::string& figure) {
    return AttributedStringBuilder()
        .append(label)
        .font(UIFont::systemFontOfSize(13))
        .append(figure + "%")
        .font(UIFont_at_regularFontOrSystemOfSize(13))
        .all()
        .color(UIColor_colorWithHexString("#EC5132", 1))
        .build();
}

NSAttributedString ATSellerTextHelper::bonusTag(const ATDetailBrandItem& seller) {
    return ratioTag("奖金:", seller.keepMoneyRatio);
}

NSAttributedString ATSellerTextHelper::keepTag(const ATDetailBrandItem& seller) {
    return ratioTag("守约率:", seller.keepRatio);
}

std::string ATSellerTextHelper::recommendTitle(const ATDetailBrandItem& seller) {
    return "一键推荐至该" + std::to_string(seller.storeTotal) + "家门店";
}

std::string ATSellerTextHelper::addressLine(const ATDetailStoreItem& store) {
    // The whole number serves this test alone. The text itself is shown as sent, so "2.5" gives
    // "2.5km | " and the address, not "2km".
    if (ATUdpNetwork::leadingInteger(store.distance) > 0)
        return store.distance + "km | " + store.storeAddr;
    return store.storeAddr;
}
