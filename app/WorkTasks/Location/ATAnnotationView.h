// ATAnnotationView: a 32 x 32 map pin with a fixed two-line callout (a bold title and an attributed subtitle) that,
// once configured, stays shown for the life of the view: selecting it again is ignored. The grab-order map uses it
// for its start and end pins. Main thread only.
#pragma once

#include "kits/maps/BMKAnnotation.h"
#include "uikit/controls/UILabel.h"
#include "uikit/text/NSAttributedString.h"

class ATAnnotationView;

class ATAnnotationViewDelegate {
public:
    virtual ~ATAnnotationViewDelegate() = default;
    virtual void annotationDidClickDetailBtn(const std::shared_ptr<BMKAnnotation>&) {}
    virtual void annotationDidClickNavigationBtn(const std::shared_ptr<BMKAnnotation>&) {}
};

class ATAnnotationView : public BMKAnnotationView {
public:
    ATAnnotationView(std::shared_ptr<BMKAnnotation> annotation, std::string reuseIdentifier);
    const char* className() const override { return "ATAnnotationView"; }

    std::shared_ptr<UIImageView> iconImageView;
    std::weak_ptr<UILabel> titleLabel, subTitleLabel;
    std::weak_ptr<ATAnnotationViewDelegate> anDelegate;

    // Builds the callout ((w + 20) x 49, w the wider text plus 1, each measured within 0.75 of the screen width)
    // and shows it at once.
    void configCalloutViewWithTitle(const std::string& title, const NSAttributedString& subTitle);
    void setSelected(bool selected, bool animated = false) override;
    void didClickDetailBtn();
    void didClickNavBtn();
};
