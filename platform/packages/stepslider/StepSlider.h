// StepSlider: a slider that rests only on its stops: a thin track with a small circle per stop, a label above each
// stop, and a round knob on the current one. A tap or a drag moves the knob to the nearest stop; each change of the
// index sends UIControlEventValueChanged (setting it in code sends nothing).
//
// Main thread only. The stops are spread evenly between the knob radius from either end.
#pragma once

#include "uikit/controls/UIControl.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIImage.h"

#include <string>
#include <vector>

class StepSlider : public UIControl {
public:
    explicit StepSlider(CGRect frame);
    static std::shared_ptr<StepSlider> create(CGRect frame) { return std::make_shared<StepSlider>(frame); }
    const char* className() const override { return "StepSlider"; }

    // One stop per label; the index is kept within the stops.
    void setLabels(std::vector<std::string> labels);
    std::size_t maxCount() const { return labels_.empty() ? 2 : labels_.size(); }
    std::size_t index() const { return index_; }
    void setIndex(std::size_t index);

    double trackHeight = 1;
    double trackCircleRadius = 3;
    double sliderCircleRadius = 8;
    double labelOffset = 10;
    UIFont labelFont = UIFont::systemFontOfSize(16);
    UIColor labelColor = UIColor::blackColor();
    UIColor trackColor = UIColor::lightGrayColor();
    UIColor tintColor = UIColor::lightGrayColor();
    UIColor sliderCircleColor = UIColor::whiteColor();
    UIImagePtr sliderCircleImage;

    // The centre of a stop in the slider's coordinates.
    CGPoint stopCentre(std::size_t index) const;
    const std::vector<std::shared_ptr<UILabel>>& labelViews() const { return labelViews_; }

    void layoutSubviews() override;
    void drawRect(CGRect rect) override;

protected:
    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;

private:
    void moveTo(CGPoint point);
    std::size_t nearestStop(double x) const;

    std::vector<std::string> labels_;
    std::vector<std::shared_ptr<UILabel>> labelViews_;
    std::size_t index_ = 0;
};
