// Image-over-title layout.
#include "Shared/ATVerticalButton.h"

// Takes the image's size and the title's height from the superclass's layout, so that call must
// come first; only positions and the title's width are replaced.
void ATVerticalButton::layoutSubviews() {
    UIButton::layoutSubviews();
    const CGRect b = bounds();
    CGRect image = imageView()->frame();
    imageView()->setCenter({b.size.width / 2, image.size.height / 2});
    CGRect title = titleLabel()->frame();
    titleLabel()->setFrame(CGRectMake(0, b.size.height - title.size.height - 5, b.size.width, title.size.height));
    titleLabel()->setTextAlignment(NSTextAlignment::center);
}
