// The placeholder kinds and their look.
#include "Shared/ATPlaceholderView.h"

#include "Shared/UIColor+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/ConstraintMaker.h"

namespace {
// Builds a centred stack of picture, text and button or loading animation, and switches its look
// through a table indexed by kind. Views come from create, since build needs the shared self;
// setType then applies a table row and picks one of two top constraints. It also reads whether
// expandTapHandler is set, so the handler goes in before the kind and a custom title after it.
// Loading frames run while the view has a superview, and setType and didMoveToSuperview cover
// either order of the two.
struct Kind {
    const char* picture;
    const char* text;
    // 0: hidden, 1: "刷新列表" with a handler, 2: "重新加载" always.
    int button;
};
// The row index is the type, so rows cannot be reordered, and the upper bound of 8 in setType has
// to follow the last row.
constexpr Kind kKinds[] = {
    {"pic_placeholder_Logo", "正在加载", 0},
    {"icon_placeholder_noData", "暂无数据", 1},
    {"icon_placeholder_noSearchData", "无搜索结果", 0},
    {"icon_placeholder_noRecommand", "暂无推荐", 1},
    {"icon_placeholder_noInvite", "暂无邀请人", 1},
    {"icon_placeholder_noMessage", "暂无消息", 0},
    {"icon_placeholder_noNet", "暂无网络", 2},
    {"icon_placeholder_noCoupon", "暂无优惠券", 1},
    {"icon_placeholder_noCollcet", "收藏夹空空如也", 1},
};
constexpr int kLoadingFrames = 11;
} // namespace

ATPlaceholderView::ATPlaceholderView(CGRect frame) : UIView(frame) {}

std::shared_ptr<ATPlaceholderView> ATPlaceholderView::create(CGRect frame) {
    auto v = std::make_shared<ATPlaceholderView>(frame);
    v->build();
    return v;
}

std::shared_ptr<ATPlaceholderView> ATPlaceholderView::placeholderWithType(long type,
                                                                          const std::optional<std::string>& title,
                                                                          std::function<void()> expandHandle) {
    auto v = create();
    // The handler first, so the button rule of the kind sees it.
    v->expandTapHandler = std::move(expandHandle);
    v->setType(type);
    // After setType, which writes the kind's own text; an empty title leaves that text in place.
    if (title && !title->empty())
        if (auto l = v->titleLabel())
            l->setText(*title);
    return v;
}

void ATPlaceholderView::setPicture(const std::string& name) {
    pictureName_ = name;
    if (auto i = indicatorView())
        i->setImage(UIImage::imageNamed(name));
}

void ATPlaceholderView::build() {
    auto self = strongSelf(this);
    auto indicator = std::make_shared<UIImageView>();
    auto title = UILabel::create();
    auto button = UIButton::buttonWithType(UIButtonType::system);
    auto animation = std::make_shared<UIImageView>();
    addSubview(indicator);
    addSubview(title);
    addSubview(button);
    addSubview(animation);
    indicator_ = indicator;
    title_ = title;
    button_ = button;
    animation_ = animation;
    // indicator_ has to be set by now, because setPicture finds the image view through it and
    // would otherwise record the name alone.
    setPicture("pic_placeholder_noNet");
    indicator->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(self);
        make.centerX().equalTo(self);
        make.leading().greaterThanOrEqualTo(self);
    });
    title->setNumberOfLines(0);
    title->setFont(UIFont::systemFontOfSize(16));
    title->setTextColor(UIColor_textLightGrayColor());
    title->setTextAlignment(NSTextAlignment::center);
    title->setText("网络连接失败");
    double screenWidth = UIScreen::mainScreen().bounds().size.width;
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top().equalTo(indicator->mas_bottom()).offset(25);
        make.left().equalTo(self).offset(5);
        make.right().equalTo(self).offset(-5);
        // The cap matches the two side insets of 5: on a screen 375 wide the text wraps at 365,
        // even though the view takes its width from its content.
        make.width().lessThanOrEqualTo(screenWidth - 10);
    });
    button->layer().setCornerRadius(20);
    button->setClipsToBounds(true);
    button->layer().setBorderWidth(1);
    button->layer().setBorderColor(UIColor_colorWithHexString("#eaeaea").value_or(UIColor::lightGrayColor()));
    button->setTitleColor(UIColor_textLightGrayColor(), UIControlStateNormal);
    // Captures the plain pointer: a shared self held by the button's action would form a cycle
    // through the subview and keep the view alive.
    button->addAction([this](UIControl&) { expandBtnClicked(); }, UIControlEventTouchUpInside);
    button->mas_makeConstraints([&](ConstraintMaker& make) {
        make.width().equalTo(130.0);
        make.height().equalTo(40.0);
        make.centerX().equalTo(self);
        make.leading().greaterThanOrEqualTo(self);
        make.bottom().equalTo(self);
    });
    // Made apart from the others and kept, because setType switches it off while the animation
    // takes the button's place under the title.
    expandTopContraint =
        button->mas_makeConstraints([&](ConstraintMaker& make) { make.top().equalTo(title->mas_bottom()).offset(25); })
            .front();
    animation->setImage(UIImage::imageNamed("pic_placeholder_loading1"));
    animation->setAnimationDuration(0.8);
    animation->setAnimationRepeatCount(0);
    animation->setHidden(true);
    animation->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX().equalTo(self);
        make.leading().greaterThanOrEqualTo(self);
        make.bottom().equalTo(self);
    });
    animationTopContraint =
        animation
            ->mas_makeConstraints([&](ConstraintMaker& make) { make.top().equalTo(title->mas_bottom()).offset(25); })
            .front();
    animationTopContraint->setActive(false);
}

void ATPlaceholderView::setType(long type) {
    type_ = type;
    auto title = titleLabel();
    auto button = expandBtn();
    auto animation = animationView();
    if (!title || !button || !animation)
        return;
    if (type == 0) {
        // The old constraint goes off before the new one comes on, so this switch never has both
        // active.
        expandTopContraint->setActive(false);
        animationTopContraint->setActive(true);
        animation->setHidden(false);
        title->setTextColor(UIColor_textYellowColor());
        setPicture(kKinds[0].picture);
        loadLoadingFrames();
        title->setText(kKinds[0].text);
        button->setHidden(true);
        // Outside a view the start is left to didMoveToSuperview.
        if (superview())
            animation->startAnimating();
        return;
    }
    animationTopContraint->setActive(false);
    expandTopContraint->setActive(true);
    animation->setHidden(true);
    animation->stopAnimating();
    title->setTextColor(UIColor_textLightGrayColor());
    // Other numbers keep the current picture, text and button; only colour, constraints and
    // animation were reset above.
    if (type < 1 || type > 8)
        return;
    const Kind& k = kKinds[type];
    setPicture(k.picture);
    title->setText(k.text);
    // Kind 1 without a handler hides its button, while kind 6 shows it regardless. The handler is
    // looked at only now, so one assigned later shows the button at the next setType.
    bool shown = k.button == 2 || (k.button == 1 && expandTapHandler);
    if (shown)
        button->setTitle(k.button == 2 ? "重新加载" : "刷新列表", UIControlStateNormal);
    button->setHidden(!shown);
}

void ATPlaceholderView::expandBtnClicked() {
    // Kind 6 can show its button with no handler, and calling an empty std::function throws.
    if (expandTapHandler)
        expandTapHandler();
}

void ATPlaceholderView::loadLoadingFrames() {
    auto animation = animationView();
    if (!animation)
        return;
    // Every frame name that has an image, in order.
    std::vector<UIImagePtr> frames;
    for (int i = 1; i <= kLoadingFrames; ++i) {
        auto image = UIImage::imageNamed("pic_placeholder_loading" + std::to_string(i));
        if (image && !image->isPlaceholder())
            frames.push_back(image);
    }
    animation->setAnimationImages(frames);
}

void ATPlaceholderView::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    auto animation = animationView();
    if (type_ != 0 || !animation)
        return;
    if (superview()) {
        // Only the frames come back after a removal: a title the caller set stays.
        if (animation->animationImages().empty())
            loadLoadingFrames();
        animation->startAnimating();
    } else {
        // Dropping the frames gives up the view's hold on the images; the empty list is what makes
        // a return to a view load them again.
        animation->stopAnimating();
        animation->setAnimationImages({});
    }
}
