// Image and title arrangement on buttons.
#include "Shared/UIButton+ATAdditions.h"

#include "uikit/text/NSAttributedString.h"

// Measures button titles and images and shifts them with edge insets. Each arranging function
// works out the sizes first and then sets insets in opposite pairs, mostly adding on one side what
// it takes from the other, so that an element moves without being squeezed. Insets are computed
// once from the current title, font, image and, in places, frame, so a function has to be called
// again after any of these change.
CGSize sizeForText(const std::string& text, const std::optional<UIFont>& font, CGSize size, NSLineBreakMode mode) {
    NSAttributes a;
    a.font = font.value_or(UIFont::systemFontOfSize(12));
    if (mode != NSLineBreakMode::byWordWrapping) {
        NSParagraphStyle p;
        p.lineBreakMode = mode;
        a.paragraphStyle = p;
    }
    return NSAttributedString(text, a)
        .boundingRectWithSize(size, NSStringDrawingUsesLineFragmentOrigin | NSStringDrawingUsesFontLeading)
        .size;
}

void setImagePosition(UIButton& button, int position, double s) {
    // Set the current title and image again for the normal state, so what is measured is what is shown.
    std::optional<std::string> title = button.currentTitle();
    UIImagePtr image = button.currentImage();
    button.setTitle(title, UIControlStateNormal);
    button.setImage(image, UIControlStateNormal);

    CGSize is = image ? image->size() : CGSizeZero;
    NSAttributes a;
    a.font = button.titleLabel()->font();
    CGSize ts = NSAttributedString(title.value_or(""), a).size();
    const double iw = is.width, ih = is.height, tw = ts.width, th = ts.height;
    const double maxW = std::max(iw, tw), maxH = std::max(ih, th);
    // Take an image of 20 x 20, a title of 40 x 16 and a spacing of 6. Then u = 13, t = 11, m = 20
    // and v = 9. For a stacked layout u + v adds 22 to the height of 20, giving 42 = 20 + 6 + 16,
    // and m takes the width from 60 down to 40.
    const double u = s / 2 + ih / 2, t = s / 2 + th / 2, m = iw + tw - maxW, v = ih + th + s - maxH - u;
    switch (position) {
        case 0:
            button.setImageEdgeInsets({0, -s / 2, 0, s / 2});
            button.setTitleEdgeInsets({0, s / 2, 0, -s / 2});
            button.setContentEdgeInsets({0, s / 2, 0, s / 2});
            break;
        case 1:
            // With the same sizes the image moves right by 43 and the title left by 23. The title
            // then spans -3 to 37 and the image 43 to 63, which leaves the gap of 6; the content
            // insets make room for the 3 points on each side.
            button.setImageEdgeInsets({0, tw + s / 2, 0, -(tw + s / 2)});
            button.setTitleEdgeInsets({0, -(iw + s / 2), 0, iw + s / 2});
            button.setContentEdgeInsets({0, s / 2, 0, s / 2});
            break;
        case 2:
            button.setImageEdgeInsets({-u, tw / 2, u, -tw / 2});
            button.setTitleEdgeInsets({t, -iw / 2, -t, iw / 2});
            button.setContentEdgeInsets({u, -m / 2, v, -m / 2});
            break;
        case 3:
            button.setImageEdgeInsets({u, tw / 2, -u, -tw / 2});
            button.setTitleEdgeInsets({-t, -iw / 2, t, iw / 2});
            button.setContentEdgeInsets({v, -m / 2, u, -m / 2});
            break;
        default:
            break;
    }
}

void setImagePositionWithType(UIButton& button, int type, double s) {
    UIImagePtr image = button.imageForState(UIControlStateNormal);
    CGSize is = image ? image->size() : CGSizeZero;
    const UIFont font = button.titleLabel()->font();
    const NSLineBreakMode mode = button.titleLabel()->lineBreakMode();
    const std::string title = button.titleForState(UIControlStateNormal).value_or("");
    CGSize ts = sizeForText(title, font, {CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, mode);
    const double iw = is.width, ih = is.height, th = ts.height;
    double tw = ts.width;
    // A title that shrinks to fit beside the image stays centred on the image's line.
    if (button.titleLabel()->adjustsFontSizeToFitWidth() && (type == 0 || type == 1))
        button.titleLabel()->setBaselineAdjustment(UIBaselineAdjustment::alignCenters);
    switch (type) {
        case 0:
            button.setTitleEdgeInsets({0, s, 0, 0});
            button.setImageEdgeInsets({0, 0, 0, s});
            break;
        case 1: {
            // With a real frame the title counts only with the width it can get beside the image:
            // a frame of 100, an image of 20 and a spacing of 6 leave 74. An empty frame keeps the
            // unlimited measure.
            if (!CGRectIsEmpty(button.frame())) {
                bool wraps = mode == NSLineBreakMode::byWordWrapping || mode == NSLineBreakMode::byCharWrapping;
                tw = sizeForText(title, font,
                                 {button.frame().size.width - iw - s, wraps ? CGFLOAT_MAX_VALUE : font.pointSize()},
                                 mode)
                         .width;
            }
            button.setTitleEdgeInsets({0, -iw, 0, iw + s});
            button.setImageEdgeInsets({0, tw + s, 0, -tw});
            break;
        }
        case 2:
            // With centred content a one-sided inset moves an element by half its value. For
            // heights 20 and 16 and a spacing of 6 the title goes down 13 and the image up 11, so
            // the centres are 24 apart: 10 + 6 + 8.
            button.setTitleEdgeInsets({0, -iw, -(ih + s), 0});
            button.setImageEdgeInsets({-(th + s), 0, 0, -tw});
            break;
        case 3:
            button.setTitleEdgeInsets({-(ih + s), -iw, 0, 0});
            button.setImageEdgeInsets({0, 0, -(th + s), -tw});
            break;
        default:
            break;
    }
}

void setEdgeInsetsWithType(UIButton& button, int type, int marginType, double g) {
    CGSize e;
    if (type == 0) {
        e = sizeForText(button.titleForState(UIControlStateNormal).value_or(""), button.titleLabel()->font(),
                        {CGFLOAT_MAX_VALUE, CGFLOAT_MAX_VALUE}, button.titleLabel()->lineBreakMode());
    } else if (auto image = button.imageForState(UIControlStateNormal)) {
        e = image->size();
    }
    const CGSize B = button.frame().size;
    // These are the distances from a centred position to the margin, so the button needs its final
    // frame first. A 20 x 20 image in a 100 x 40 button with margin 5 gives V = 5 and Hs = 35.
    const double V = (B.height - e.height) / 2 - g, Hs = (B.width - e.width) / 2 - g;
    // c and d give the direction: -1 is up or left, 1 is down or right, 0 stays centred. The
    // starting values mean bottom-right.
    int c = 1, d = 1;
    switch (marginType) {
        case 0:
            c = -1;
            d = 0;
            break;
        case 1:
            c = 1;
            d = 0;
            break;
        case 2:
            c = 0;
            d = -1;
            break;
        case 3:
            c = 0;
            d = 1;
            break;
        case 4:
            c = -1;
            d = -1;
            break;
        case 5:
            c = -1;
            d = 1;
            break;
        case 6:
            c = 1;
            d = -1;
            break;
        default:
            break;
    }
    UIEdgeInsets insets{V * c, Hs * d, -V * c, -Hs * d};
    if (type == 0)
        button.setTitleEdgeInsets(insets);
    else
        button.setImageEdgeInsets(insets);
}
