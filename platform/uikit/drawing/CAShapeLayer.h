// A layer that draws a path: filled (non-zero or even-odd), then stroked between strokeStart and strokeEnd with
// the given caps, joins and dash. Main thread only.
#pragma once

#include "uikit/drawing/CALayer.h"
#include "uikit/drawing/CGContext.h"

constexpr const char* kCAFillRuleNonZero = "non-zero";
constexpr const char* kCAFillRuleEvenOdd = "even-odd";
constexpr const char* kCALineCapButt = "butt";
constexpr const char* kCALineCapRound = "round";
constexpr const char* kCALineCapSquare = "square";
constexpr const char* kCALineJoinMiter = "miter";
constexpr const char* kCALineJoinRound = "round";
constexpr const char* kCALineJoinBevel = "bevel";

class CAShapeLayer : public CALayer {
public:
    static std::shared_ptr<CAShapeLayer> layer() { return std::make_shared<CAShapeLayer>(); }

    const std::optional<CGPath>& path() const { return path_; }
    // Runs the "path" action when one is set (an animated change of shape).
    void setPath(std::optional<CGPath> p);
    std::optional<UIColor> fillColor() const { return fillColor_; }
    void setFillColor(std::optional<UIColor> c) {
        fillColor_ = c;
        markChanged();
    }
    std::optional<UIColor> strokeColor() const { return strokeColor_; }
    void setStrokeColor(std::optional<UIColor> c) {
        strokeColor_ = c;
        markChanged();
    }
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double w) {
        lineWidth_ = std::max(0.0, w);
        markChanged();
    }
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double v) {
        strokeStart_ = std::clamp(v, 0.0, 1.0);
        markChanged();
    }
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double v) {
        strokeEnd_ = std::clamp(v, 0.0, 1.0);
        markChanged();
    }
    const std::string& lineCap() const { return lineCap_; }
    void setLineCap(const std::string& c) {
        lineCap_ = c;
        markChanged();
    }
    const std::string& lineJoin() const { return lineJoin_; }
    void setLineJoin(const std::string& j) {
        lineJoin_ = j;
        markChanged();
    }
    const std::string& fillRule() const { return fillRule_; }
    void setFillRule(const std::string& r) {
        fillRule_ = r;
        markChanged();
    }
    const std::vector<double>& lineDashPattern() const { return dash_; }
    void setLineDashPattern(std::vector<double> d) {
        dash_ = std::move(d);
        markChanged();
    }
    double lineDashPhase() const { return dashPhase_; }
    void setLineDashPhase(double p) {
        dashPhase_ = p;
        markChanged();
    }

    // The part of the path between strokeStart and strokeEnd (by length); the whole path for 0 and 1. A path that
    // is one arc stays an arc with shortened angles.
    CGPath strokedPath() const;

    void drawInContext(CGContext& ctx) override;

private:
    std::optional<CGPath> path_;
    std::optional<UIColor> fillColor_ = UIColor::blackColor();
    std::optional<UIColor> strokeColor_;
    double lineWidth_ = 1;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
    std::string lineCap_ = kCALineCapButt;
    std::string lineJoin_ = kCALineJoinMiter;
    std::string fillRule_ = kCAFillRuleNonZero;
    std::vector<double> dash_;
    double dashPhase_ = 0;
};
