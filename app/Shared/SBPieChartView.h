// A pie or ring showing a download fraction, drawn in the view's draw pass in one of three styles:
// 1 ring, 2 pie, 3 outlined pie (0 or any other draws nothing). Main thread only.
#pragma once

#include "uikit/views/UIView.h"

class SBPieChartView : public UIView {
public:
    explicit SBPieChartView(CGRect frame = CGRectZero);
    static std::shared_ptr<SBPieChartView> create(CGRect frame) { return std::make_shared<SBPieChartView>(frame); }
    const char* className() const override { return "SBPieChartView"; }

    std::int32_t pieChartType() const { return type_; }
    void setPieChartType(std::int32_t t);
    double radiusOffset() const { return radiusOffset_; }
    void setRadiusOffset(double r);
    const UIColor& progressColor() const { return progressColor_; }
    void setProgressColor(const UIColor& c);
    const UIColor& progressBackgroundColor() const { return progressBackgroundColor_; }
    void setProgressBackgroundColor(const UIColor& c);
    const UIColor& circleBackgroundColor() const { return circleBackgroundColor_; }
    void setCircleBackgroundColor(const UIColor& c);
    double downloadBytes() const { return downloadBytes_; }
    // Stores the fraction and asks for a redraw.
    void updateDownloadedBytes(double fraction);

    void drawRect(CGRect rect) override;

private:
    std::int32_t type_ = 0;
    double radiusOffset_ = 3;
    UIColor progressColor_ = UIColor::whiteColor();
    UIColor progressBackgroundColor_ = UIColor::colorWithRed(190 / 255.0, 223 / 255.0, 244 / 255.0, 1);
    UIColor circleBackgroundColor_ = UIColor::whiteColor();
    double downloadBytes_ = 0;
};
