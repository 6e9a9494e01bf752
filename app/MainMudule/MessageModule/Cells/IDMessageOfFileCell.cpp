// The file row.
#include "MainMudule/MessageModule/Cells/IDMessageOfFileCell.h"

#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/ATFileTypeHelper.h"
#include "MainMudule/MessageModule/Cells/IDTableViewCellUtility.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "uikit/views/ConstraintMaker.h"

// Lays out a file message and keeps its upload bar in step with the message's state. commonInit
// builds the fixed views; configChateMessageCell fills them for one message and ends in
// configMessageStatus, which either drops the upload views or creates and advances them. The bar's
// own progress value is the only record of how far the upload got, and setProgress compares
// against it.
void IDMessageOfFileCell::commonInit() {
    IDBaseMessageCell::commonInit();
    icon_ = UIImageView::create();
    icon_->setContentMode(UIViewContentMode::scaleAspectFill);
    icon_->setClipsToBounds(true);
    title_ = UILabel::create();
    title_->setFont(UIFont::systemFontOfSize(12));
    size_ = UILabel::create();
    size_->setFont(UIFont::systemFontOfSize(12));
    size_->setTextColor(UIColor_colorWithHex(0xAAAAAA));
    status_ = UILabel::create();
    status_->setFont(UIFont::systemFontOfSize(11));
    status_->setTextColor(UIColor_colorWithHex(0xAAAAAA));
    for (auto v : std::vector<std::shared_ptr<UIView>>{icon_, title_, size_, status_})
        messageBackgroudView()->addSubview(v);
    auto bubble = messageBackgroudView();
    title_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(bubble).offset(58);
        make.top().equalTo(bubble).offset(8);
        make.size().mas_equalTo(CGSizeMake(126, 20));
    });
    size_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left().equalTo(bubble).offset(58);
        make.bottom().equalTo(bubble).offset(-8);
        make.size().mas_equalTo(CGSizeMake(70, 20));
    });
}

void IDMessageOfFileCell::prepareForReuse() {
    IDBaseMessageCell::prepareForReuse();
    icon_->setImage(nullptr);
    if (bar_)
        bar_->removeFromSuperview();
    // setProgress ignores values not above the bar's, so a bar kept from a message at 0.99 would
    // refuse the next message's 0.3.
    bar_.reset();
}

// A positive raise moves the icon up from the middle. The constraints are remade because raise and
// isMyMessage can both differ between calls.
void IDMessageOfFileCell::placeIcon(double raise) {
    auto bubble = messageBackgroudView();
    icon_->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.size().mas_equalTo(CGSizeMake(44, 44));
        make.centerY().equalTo(bubble).offset(-raise);
        make.left().equalTo(bubble).offset(isMyMessage ? 9 : 12);
    });
}

void IDMessageOfFileCell::configChateMessageCell(const ATMessageItemPtr& msg, NSIndexPath indexPath, std::int64_t type,
                                                 bool editing) {
    IDBaseMessageCell::configChateMessageCell(msg, indexPath, type, editing);
    if (!msg)
        return;
    const unsigned t = ATFileTypeHelper::matchFiletypeWithName(msg->filename);
    const auto& services = context();
    if (t != 2) {
        icon_->setImage(UIImage::imageNamed(ATFileTypeHelper::matchImageNameWithFiletype(t)));
    } else if (auto cached = services.imageCache ? services.imageCache(*msg) : nullptr) {
        icon_->setImage(cached);
    } else if (services.loadImage) {
        std::string url = msg->fileurl;
        auto dot = url.rfind('.');
        if (!url.empty() && dot != std::string::npos) {
            std::string ext = url.substr(dot + 1);
            for (auto& c : ext)
                c = char(std::tolower((unsigned char)c));
            // The reduced picture is requested by suffix: "a.JPG" becomes "a.JPG_960x960_40.jpg",
            // lower-cased only in the added part. An address ending in gif, or one without a dot,
            // is loaded as it is.
            if (ext != "gif")
                url += "_960x960_40." + ext;
        }
        services.loadImage(icon_, url, UIImage_imageWithColor(UIColor_colorWithHex(0xF8F8F8)), nullptr);
    }
    title_->setText(msg->filename);
    size_->setText(IDTableViewCellUtility::translateDisplayFileSize(msg->filesize));
    status_->setText(t == 2 ? "" : IDTableViewCellUtility::backtrackFileSendState(*msg).value_or(""));
    placeBubble(200);
    placeIcon(0);
    auto bubble = messageBackgroudView();
    status_->mas_remakeConstraints([&](ConstraintMaker& make) {
        // In the 200-point bubble my status spans 136 to 185 and a peer's 139 to 188, both clear
        // of the size label, which ends at 58 + 70 = 128.
        make.size().mas_equalTo(CGSizeMake(49, 20));
        make.bottom().equalTo(bubble).offset(-8);
        make.right().equalTo(bubble).offset(isMyMessage ? -15 : -12);
    });
    configMessageStatus();
}

const std::shared_ptr<UIProgressView>& IDMessageOfFileCell::uploadProgressView() {
    if (!bar_) {
        bar_ = std::make_shared<UIProgressView>();
        bar_->progressTintColor = UIColor_colorWithHex(0x6FFF59);
        bar_->trackTintColor = UIColor_colorWithHex(0xE0E0E0);
        bar_->setProgress(0);
        messageBackgroudView()->addSubview(bar_);
        auto bubble = messageBackgroudView();
        bar_->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left().equalTo(icon_);
            make.right().equalTo(status_);
            make.height().mas_equalTo(2);
            make.bottom().equalTo(bubble).offset(-5);
        });
    }
    return bar_;
}

void IDMessageOfFileCell::dropUpload() {
    if (sendStatus_)
        sendStatus_->removeFromSuperview();
    sendStatus_.reset();
    // The icon needs moving back only if there was a bar, since configMessageStatus raises it only
    // after creating one.
    if (bar_) {
        bar_->removeFromSuperview();
        bar_.reset();
        placeIcon(0);
    }
}

// Reads message without a null test, so it may run only once a message is configured.
void IDMessageOfFileCell::configMessageStatus() {
    const auto status = message->status;
    if (!isMyMessage || (status != ATMessageItem::kStatusSending && status != ATMessageItem::kStatusCreated)) {
        dropUpload();
        return;
    }
    const auto& services = context();
    uploadProgressView()->setHidden(false);
    // With an address already set but the status still sending or created, the bar waits at 0.99.
    // Otherwise the live percentage applies only if the guids match; the empty test keeps a
    // message without a guid from matching an uploadGuid that is empty because nothing uploads.
    if (!message->fileurl.empty())
        setProgress(0.99, false);
    else if (services.uploadGuid && !message->guid.empty() && message->guid == services.uploadGuid())
        setProgress(services.uploadPercent ? services.uploadPercent() : 0, false);
    else
        placeIcon(3);
    placeSendStatusLabel(sendStatus_);
    sendStatus_->setText(status == ATMessageItem::kStatusSending ? "发送中" : "排队");
}

void IDMessageOfFileCell::setProgress(double p, bool animated) {
    // Both sides are compared as float: 0.7 as a float lies just under 0.7 as a double, so without
    // the narrowing a repeated 0.7 would pass as new.
    float current = bar_ ? bar_->progress() : 0;
    if (current >= float(p))
        return;
    uploadProgressView()->setProgress(float(p), animated);
}
