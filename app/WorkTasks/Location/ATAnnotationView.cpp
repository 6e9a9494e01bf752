// The pin with its fixed callout.
#include "WorkTasks/Location/ATAnnotationView.h"

#include "Shared/ATCalculateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>

// Shows a 32 x 32 map pin and, once configured, a two-line callout that opens at once and stays
// open. configCalloutViewWithTitle selects the view through the base class, after which the
// setSelected override ignores further calls, deselecting included. The click methods hand the
// view's annotation to the delegate, which is held weakly, and do nothing once it has gone.
ATAnnotationView::ATAnnotationView(std::shared_ptr<BMKAnnotation> annotation, std::string reuseIdentifier)
    : BMKAnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
    setFrame(CGRectMake(0, 0, 32, 32));
    iconImageView = UIImageView::create();
    iconImageView->setFrame(bounds());
    iconImageView->setContentMode(UIViewContentMode::scaleAspectFit);
    iconImageView->setClipsToBounds(true);
    addSubview(iconImageView);
}

void ATAnnotationView::configCalloutViewWithTitle(const std::string& title, const NSAttributedString& subTitle) {
    const double limit = UIScreen::mainScreen().bounds().size.width * 0.75;
    const UIFont titleFont = UIFont::boldSystemFontOfSize(14);
    const UIFont subFont = UIFont::systemFontOfSize(12);
    const CGSize t = ATCalculateHelper::calculateTextSize(title, CGSizeMake(limit, 18), titleFont);
    const CGSize s = ATCalculateHelper::calculateTextSize(subTitle.string(), CGSizeMake(limit, 16), subFont);
    // Both labels share the wider width. A title of 80 and a subtitle of 120 give w = 121 and a
    // callout 141 wide, with a margin of 10 on either side.
    const double w = std::max(t.width + 1, s.width + 1);

    auto callout = UIView::create(CGRectMake(0, 0, w + 20, 49));
    callout->setBackgroundColor(UIColor::whiteColor());
    callout->layer().setCornerRadius(5);
    callout->setClipsToBounds(true);
    auto titleView = std::make_shared<UILabel>(CGRectMake(10, 8, w, 18));
    titleView->setFont(titleFont);
    titleView->setTextColor(UIColor_textBlackColor());
    titleView->setText(title);
    auto subView = std::make_shared<UILabel>(CGRectMake(10, 27, w, 16));
    subView->setFont(subFont);
    subView->setTextColor(UIColor_textBlackColor());
    subView->setAttributedText(subTitle);
    callout->addSubview(titleView);
    callout->addSubview(subView);
    // Weak links for later changes; the callout owns the labels as its subviews.
    titleLabel = titleView;
    subTitleLabel = subView;

    setPaopaoView(std::make_shared<BMKActionPaopaoView>(callout));
    canShowCallout = true;
    // Calls the base class directly, because the override would return early when the view is
    // configured again while selected.
    BMKAnnotationView::setSelected(true, false);
}

void ATAnnotationView::setSelected(bool selected, bool animated) {
    // This also drops the map's request to deselect the pin when something else is tapped, which
    // would close the callout.
    if (isSelected())
        return;
    BMKAnnotationView::setSelected(selected, animated);
}

void ATAnnotationView::didClickDetailBtn() {
    if (auto d = anDelegate.lock())
        d->annotationDidClickDetailBtn(annotation());
}

void ATAnnotationView::didClickNavBtn() {
    if (auto d = anDelegate.lock())
        d->annotationDidClickNavigationBtn(annotation());
}
