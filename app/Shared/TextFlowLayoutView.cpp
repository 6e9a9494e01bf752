// Tag layout, selection and the shake-and-drag mode of the tag flow view.
#include "Shared/TextFlowLayoutView.h"

#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UILongPressGestureRecognizer.h"
#include "uikit/views/UIPanGestureRecognizer.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {

// Turns JSON tag configurations into buttons wrapped over rows, and handles their selection and
// dragging. Each layout drops the old buttons, asks the data source for one configuration per tag,
// makes and measures a button, places it after the previous one or on a new row, then sets the
// view's height and tells the delegate. A tap changes the selection or, while the tags shake, ends
// the shake. The long press that starts the shake and the pan that follows feed one drag routine,
// which keeps its start point, home centre and swap flag in members between events.
std::optional<std::string> textValue(const nlohmann::json& config, const char* key) {
    if (!config.is_object())
        return std::nullopt;
    auto it = config.find(key);
    if (it == config.end() || !it->is_string())
        return std::nullopt;
    return it->get<std::string>();
}

// A number, or a text that starts with one; nothing otherwise.
std::optional<double> numberValue(const nlohmann::json& config, const char* key) {
    if (!config.is_object())
        return std::nullopt;
    auto it = config.find(key);
    if (it == config.end())
        return std::nullopt;
    if (it->is_number())
        return it->get<double>();
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // Parsing stops at the first character that does not fit, so "12px" gives 12, while "px",
        // " 12" and "+12" give nothing. The parser also accepts "inf" and "nan", which the finite
        // test keeps out of the layout.
        if (ec == std::errc() && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

// A missing key, a value that is not text and a text that is no colour all come back empty, so
// callers need only one fallback.
std::optional<UIColor> colourValue(const nlohmann::json& config, const char* key) {
    auto text = textValue(config, key);
    return text ? UIColor_colorWithHexString(*text) : std::nullopt;
}

} // namespace

// The data source and delegate are still unset here, so this first layout makes no buttons and
// sets the height to 0. Tags appear with the first reloadData after both are assigned.
TextFlowLayoutView::TextFlowLayoutView(CGRect frame) : UIView(frame) {
    setupUIWithFrame(frame);
}

std::shared_ptr<TextFlowLayoutView> TextFlowLayoutView::create(CGRect frame) {
    return std::make_shared<TextFlowLayoutView>(frame);
}

void TextFlowLayoutView::reloadData() {
    setupUIWithFrame(frame());
}

// The width is left practically unlimited so that a title is measured on one line. Padding is not
// included; the layout adds it.
double TextFlowLayoutView::sizeWithString(const std::string& text, double height, const UIFont& font) const {
    NSAttributes a;
    a.font = font;
    return NSAttributedString(text, a)
        .boundingRectWithSize({std::numeric_limits<float>::max(), height},
                              NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size.width;
}

std::shared_ptr<UIButton> TextFlowLayoutView::makeButton(long index, const nlohmann::json& config, const UIFont& font) {
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    // The tag number carries the data source index, which selectBtnClick recovers by subtracting
    // the base: index 3 is stored as 1003.
    button->setTag(kTagBase + index);
    if (auto title = textValue(config, "title"))
        button->setTitle(*title, UIControlStateNormal);
    button->setClipsToBounds(true);
    if (auto r = numberValue(config, "itemRadius"))
        button->layer().setCornerRadius(*r);
    if (auto w = numberValue(config, "itemBorderWidth"))
        button->layer().setBorderWidth(*w);
    if (auto c = colourValue(config, "itemBorderColor"))
        button->layer().setBorderColor(*c);
    button->titleLabel()->setFont(font);
    button->setTitleColor(colourValue(config, "titleColor").value_or(UIColor::blackColor()), UIControlStateNormal);
    // Colours are turned into images because a background image can differ per control state, so
    // selecting a tag recolours it without further code here.
    button->setBackgroundImage(UIImage_imageWithColor(colourValue(config, "itemColor").value_or(UIColor::blueColor())),
                               UIControlStateNormal);
    if (auto c = colourValue(config, "itemSelectColor"))
        button->setBackgroundImage(UIImage_imageWithColor(*c), UIControlStateSelected);
    if (auto c = colourValue(config, "titleSelectColor"))
        button->setTitleColor(*c, UIControlStateSelected);

    // The handlers hold the view weakly, since the view owns the buttons and a strong capture
    // would form a cycle. This needs a view already owned by a shared_ptr; otherwise the pointer
    // is empty and the handlers do nothing.
    std::weak_ptr<TextFlowLayoutView> weak = std::static_pointer_cast<TextFlowLayoutView>(weak_from_this().lock());
    button->addAction(
        [weak](UIControl& sender) {
            if (auto self = weak.lock())
                self->selectBtnClick(static_cast<UIButton&>(sender));
        },
        UIControlEventTouchUpInside);
    auto longPress = std::make_shared<UILongPressGestureRecognizer>();
    longPress->addAction([weak](UIGestureRecognizer& r) {
        if (auto self = weak.lock())
            self->longClick(r);
    });
    longPress->setEnabled(allowShank_);
    button->addGestureRecognizer(longPress);
    // The pan acts only while shaking; switched off otherwise so that a drag over a tag scrolls what holds it.
    auto pan = std::make_shared<UIPanGestureRecognizer>();
    pan->addAction([weak](UIGestureRecognizer& r) {
        if (auto self = weak.lock())
            self->panClick(r);
    });
    pan->setEnabled(isShanking_);
    button->addGestureRecognizer(pan);
    return button;
}

void TextFlowLayoutView::setupUIWithFrame(CGRect frame) {
    // Clearing the list alone would leave the old buttons on screen, because the view also holds
    // them as subviews.
    for (auto& b : buttons_)
        b->removeFromSuperview();
    buttons_.clear();

    auto del = delegate.lock();
    auto source = dataSource.lock();
    // Each layout takes the row height afresh from the delegate, or 0 without one, replacing
    // whatever was stored. The row spacing is replaced only when the delegate gives a value.
    itemHight_ = del ? del->itemHeightFoxIndex(*this, 0) : 0;
    if (del)
        if (auto s = del->minimumLineSpacingFoxIndex(*this, 0))
            rowSpacing_ = *s;
    long n = source ? std::max(0L, source->flowLayoutViewNumberOfRows(*this)) : 0;
    const double W = frame.size.width;
    float x = 0, y = 0;
    for (long i = 0; i < n; ++i) {
        nlohmann::json config = source->buttonConfigForRowAtIndex(*this, i);
        UIFont font = font_;
        if (auto size = numberValue(config, "fontSize"))
            font = UIFont::systemFontOfSize(*size);
        auto button = makeButton(i, config, font);
        auto image = textValue(config, "image");
        // The delegate's padding wins, then 17.5 for a tag with an image, then the stored value.
        // The choice is stored, so it carries over to later tags that bring none of their own.
        const std::optional<double> extra = del ? del->flowLayoutViewForExtraWidth(*this) : std::nullopt;
        if (image)
            button->setImage(UIImage::imageNamed(*image), UIControlStateNormal);
        if (extra.has_value())
            extraWidth_ = extra.value();
        else if (image)
            extraWidth_ = 17.5;
        if (del)
            if (auto g = del->minimumInteritemSpacingFoxIndex(*this, i))
                edgeWidth_ = *g;

        std::string title = textValue(config, "title").value_or("");
        double measured = sizeWithString(title, itemHight_, font);
        // A non-zero itemMaxWidth_ is used as the exact width of every tag, whatever its title.
        // Otherwise padding goes on both sides and the sum is rounded down: a title of 40.3 with
        // padding 15 gives 70.3, so 70. With no padding the measured width stays unrounded.
        double w = itemMaxWidth_ != 0 ? itemMaxWidth_
                   : extraWidth_ == 0 ? measured
                                      : std::floor(measured + 2 * extraWidth_);
        // x is the right edge of the last tag on the row. With W = 200, x = 70 and a gap of 10, a
        // tag 80 wide ends at 160 and stays on the row. One 120 wide would end exactly at 200 and
        // wraps, because the comparison is strict.
        double g = edgeWidth_;
        // The first tag always takes the first row; a tag that starts a row is cut to the row's width.
        if (i == 0 || w + (x + g) < W) {
            if (i == 0 || x == 0) {
                // A view without a width cannot cut anything, so the tag keeps its measured width;
                // every later tag then fails the fit test and starts its own row.
                w = W > 0 ? std::min(w, W) : w;
                button->setFrame(CGRectMake(0, y, w, itemHight_));
                x = float(w);
            } else {
                button->setFrame(CGRectMake(x + g, y, w, itemHight_));
                x = float(x + g + w);
            }
        } else {
            y = float(y + itemHight_ + rowSpacing_);
            w = W > 0 ? std::min(w, W) : w;
            button->setFrame(CGRectMake(0, y, w, itemHight_));
            x = float(w);
        }
        // This measures the button's title, font and image, so it has to come after all three are
        // set. It puts the image right of the title with a gap of 6.
        if (image)
            setImagePosition(*button, 1, 6);

        buttons_.push_back(button);
        addSubview(button);
        // The new buttons start unselected, so the remembered index is applied again here. The
        // default of -1 matches no tag.
        if (i == selectIndex_) {
            if (singleSelectMode_)
                button->setSelected(true);
            else
                setMultiSelectBtn(*button);
        }
        // The fraction is dropped before the comparison, so 1.5 counts as 1 too.
        if (auto selected = numberValue(config, "itemIsSelected"); selected && long(*selected) == 1)
            setMultiSelectBtn(*button);
    }
    // y is the top of the last row, so one row height is added: two rows of 30 with a spacing of
    // 10 give y = 40 and a height of 70.
    float height = float(itemHight_ + y);
    curX_ = x;
    curY_ = height;
    viewHeight_ = height;
    setFrame(CGRectMake(frame.origin.x, frame.origin.y, W, height));
    if (del)
        del->flowLayoutViewDidUpdateFrameWithHeight(height);
}

void TextFlowLayoutView::setAllowShank(bool allow) {
    allowShank_ = allow;
    for (auto& b : buttons_)
        for (auto& r : b->gestureRecognizers())
            if (dynamic_cast<UILongPressGestureRecognizer*>(r.get()))
                r->setEnabled(allow);
}

// The index is remembered as well as applied, so the next layout selects the same tag again.
// Passing -1 clears the selection.
void TextFlowLayoutView::setSelectIndex(int32_t index) {
    selectIndex_ = index;
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setSelected(long(i) == index);
}

void TextFlowLayoutView::setMultiSelectBtn(UIButton& button) {
    button.setSelected(!button.isSelected());
    auto source = dataSource.lock();
    if (!source)
        return;
    // The border colours for all tags come from configuration 0, which is fetched again on each
    // toggle. A selected tag without a selected colour falls back to the normal one, and with
    // neither the border stays as it is.
    nlohmann::json first = source->buttonConfigForRowAtIndex(*this, 0);
    auto selectedBorder = colourValue(first, "selectItemBorderColor");
    if (button.isSelected() && selectedBorder)
        button.layer().setBorderColor(*selectedBorder);
    else if (auto border = colourValue(first, "itemBorderColor"))
        button.layer().setBorderColor(*border);
}

// The font is also kept as the default for later layouts, where a tag's own "fontSize" overrides
// it. Widths are not measured again until then.
void TextFlowLayoutView::setTitleFont(const UIFont& font) {
    font_ = font;
    for (auto& b : buttons_)
        b->titleLabel()->setFont(font);
}

void TextFlowLayoutView::setRadius(double radius) {
    for (auto& b : buttons_) {
        b->setClipsToBounds(true);
        b->layer().setCornerRadius(radius);
    }
}

void TextFlowLayoutView::setBorderWidth(double width) {
    for (auto& b : buttons_)
        b->layer().setBorderWidth(width);
}

void TextFlowLayoutView::setBorderColor(const UIColor& color) {
    for (auto& b : buttons_)
        b->layer().setBorderColor(color);
}

void TextFlowLayoutView::setTagbackgroundColor(const UIColor& color) {
    for (auto& b : buttons_)
        b->setBackgroundColor(color);
}

void TextFlowLayoutView::setTagTitleColor(const UIColor& color) {
    for (auto& b : buttons_)
        b->setTitleColor(color, UIControlStateNormal);
}

// ---- Taps, long presses and drags ---------------------------------------------------------------------------------

void TextFlowLayoutView::selectBtnClick(UIButton& button) {
    // While the tags shake, a tap only ends that mode: the pans are switched off again, the
    // selection stays and the delegate hears nothing.
    if (isShanking_) {
        for (auto& b : buttons_) {
            b->layer().removeAllAnimations();
            for (auto& r : b->gestureRecognizers())
                if (dynamic_cast<UIPanGestureRecognizer*>(r.get()))
                    r->setEnabled(false);
        }
        isShanking_ = false;
        return;
    }
    if (singleSelectMode_) {
        // Single selection goes through setSelectIndex, which clears the other tags; tapping the
        // selected tag again leaves it selected.
        for (std::size_t i = 0; i < buttons_.size(); ++i)
            if (buttons_[i].get() == &button)
                setSelectIndex(int32_t(i));
    } else {
        setMultiSelectBtn(button);
    }
    if (auto del = delegate.lock())
        del->clickTagViewWithIndex(button.tag() - kTagBase, button.titleForState(UIControlStateNormal).value_or(""));
}

// Runs for every state change of the press, not just its start. Adding the animation again under
// the same key replaces the old one, and passing the recogniser on lets the same press drag the
// tag without lifting the finger.
void TextFlowLayoutView::longClick(UIGestureRecognizer& recognizer) {
    if (!allowShank_)
        return;
    for (auto& b : buttons_) {
        addShakingAnimation(*b);
        for (auto& r : b->gestureRecognizers())
            if (dynamic_cast<UIPanGestureRecognizer*>(r.get()))
                r->setEnabled(true);
    }
    isShanking_ = true;
    tranformWithSender(recognizer);
}

void TextFlowLayoutView::panClick(UIGestureRecognizer& recognizer) {
    if (isShanking_)
        tranformWithSender(recognizer);
}

void TextFlowLayoutView::addShakingAnimation(UIButton& button) {
    auto shake = CAKeyframeAnimation::animationWithKeyPath("transform.rotation");
    const double a = M_PI / 36;
    // The tag swings 5 degrees to each side. The first and last angles are equal, so the repeats
    // join without a jump.
    shake->values = {-a, a, -a};
    shake->duration = 0.25;
    shake->repeatCount = HUGE_REPEAT;
    shake->removedOnCompletion = false;
    shake->fillMode = kCAFillModeForwards;
    button.layer().addAnimation(shake, "shake");
}

// The dragged tag is left out because its frame contains its own centre and would always match. If
// several tags overlap at the point, the first in list order wins.
long TextFlowLayoutView::indexOfPoint(CGPoint point, const UIButton& except) const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i].get() != &except && CGRectContainsPoint(buttons_[i]->frame(), point))
            return long(i);
    return -1;
}

void TextFlowLayoutView::tranformWithSender(UIGestureRecognizer& recognizer) {
    auto view = recognizer.view();
    auto* tag = dynamic_cast<UIButton*>(view.get());
    if (!tag)
        return;
    switch (recognizer.state()) {
        case UIGestureRecognizerState::began:
            startPoint_ = recognizer.locationInView(tag);
            originPoint_ = tag->center();
            UIView::animateWithDuration(0.5, [tag] {
                tag->setTransform(CGAffineTransformMakeScale(1.1, 1.1));
                tag->setAlpha(0.7);
            });
            break;
        case UIGestureRecognizerState::changed: {
            CGPoint p = recognizer.locationInView(tag);
            CGPoint c = tag->center();
            CGSize s = tag->bounds().size;
            CGSize area = bounds().size;
            // The touch is measured inside the tag, so its distance from the start point is the
            // step still to be made: start 20, now 26 and centre 50 give 56. The limits keep the
            // tag inside the view: a tag 60 wide in a view of 200 keeps its centre between 30 and
            // 170. The inner max keeps the upper limit from falling below the lower one, which
            // std::clamp requires, when the tag is wider than the view.
            double nx =
                std::clamp(p.x - startPoint_.x + c.x, s.width / 2, std::max(s.width / 2, area.width - s.width / 2));
            double ny =
                std::clamp(p.y - startPoint_.y + c.y, s.height / 2, std::max(s.height / 2, area.height - s.height / 2));
            CGPoint centre{nx, ny};
            tag->setCenter(centre);
            long other = indexOfPoint(centre, *tag);
            if (other < 0) {
                contain_ = false;
                break;
            }
            auto target = buttons_[std::size_t(other)];
            CGPoint targetCentre = target->center();
            CGPoint origin = originPoint_;
            // The other tag moves to the dragged tag's home and the dragged tag takes its place.
            // Only centres are exchanged: sizes, tag numbers and the order in buttons_ stay, so a
            // tap still reports the data source index.
            UIView::animateWithDuration(0.5, [&] {
                target->setCenter(origin);
                tag->setCenter(targetCentre);
            });
            // The place just taken becomes the new home, so a further swap in the same drag starts
            // from there.
            originPoint_ = targetCentre;
            contain_ = true;
            break;
        }
        case UIGestureRecognizerState::ended:
        case UIGestureRecognizerState::cancelled: {
            // Without a swap at the last move the tag glides back to its home centre; after one it
            // stays where the swap put it.
            bool back = !contain_;
            CGPoint origin = originPoint_;
            UIView::animateWithDuration(0.5, [tag, back, origin] {
                tag->setTransform(CGAffineTransformIdentity);
                tag->setAlpha(1);
                if (back)
                    tag->setCenter(origin);
            });
            break;
        }
        default:
            break;
    }
}
