// The code scanner's overlay over the camera picture: the whole view dimmed except the crop frame, its border, four
// corner marks, the tip above it and, while scanning, the line that sweeps through it.
// - YFScanPreviewViewConfiguration: the overlay's settings with their defaults;
// - YFScanningAnimationProtocol / YFScanningLineAnimation: the scan line and its key-frame animation;
// - YFScanPreviewView: lays the layers out from a configuration, computes the crop rectangle and turns it into the
//   camera output's rectangle of interest. It knows nothing of the camera: the page inserts the preview layer.
// Main thread only.
#pragma once

#include "uikit/controls/UILabel.h"
#include "uikit/drawing/CAAnimation.h"
#include "uikit/drawing/CAShapeLayer.h"
#include "uikit/text/NSAttributedString.h"
#include "uikit/views/UIView.h"

#include <memory>
#include <string>

class YFScanningAnimationProtocol {
public:
    virtual ~YFScanningAnimationProtocol() = default;
    virtual void startAnimationInView(UIView& view, CGRect limitRect) = 0;
    virtual void stopAnimation() = 0;
};

inline constexpr const char* kScanPostionKeyframeValueAnimation = "kScanPostionKeyframeValueAnimation";

class YFScanningLineAnimation : public YFScanningAnimationProtocol {
public:
    static std::shared_ptr<YFScanningLineAnimation> defaultScanningLineAnimation() {
        return std::make_shared<YFScanningLineAnimation>();
    }
    void startAnimationInView(UIView& view, CGRect limitRect) override;
    void stopAnimation() override;
    // The position key frames for a line of `lineRect` inside `limitRect`.
    std::shared_ptr<CAKeyframeAnimation> animationForLineRect(CGRect lineRect, CGRect limitRect) const;

    std::shared_ptr<UIView> lineView; // made on first start when none was given
    long lineAnimationType = 0;       // 0 downward sweep; 1 down and back up; others as 0
    std::optional<std::string> timingFunction = std::string(kCAMediaTimingFunctionEaseInEaseOut); // none: linear
    double speed = 1.0;
};

class YFScanPreviewViewConfiguration {
public:
    static std::shared_ptr<YFScanPreviewViewConfiguration> defaultConfiguration() {
        return std::make_shared<YFScanPreviewViewConfiguration>();
    }
    bool showScanCropBorder = true;
    double scanCropXMargin = 60;
    double scanCropAspectRatio = 1; // width / height; 0 keeps the inset rectangle's height
    double scanCropCenterYOffset = 0;
    UIColor scanCropBorderColor = UIColor::whiteColor();
    double scanCropBorderWidth = 0.5;
    long angleAttachment = 1;
    std::shared_ptr<YFScanningAnimationProtocol> scanningAnimationItem = std::make_shared<YFScanningLineAnimation>();
    UIColor angleLineColor = UIColor::greenColor();
    double angleLineWidth = 2;
    double angleLineHeight = 20;
    UIColor maskFillColor = UIColor::colorWithWhite(0, 0.6);
    NSAttributedString tipText = NSAttributedString("将二维码/条形码放入取景框即可自动扫描");
};
using YFScanPreviewViewConfigurationRef = std::shared_ptr<YFScanPreviewViewConfiguration>;

class YFScanPreviewView : public UIView {
public:
    static std::shared_ptr<YFScanPreviewView> defaultPreview();
    static std::shared_ptr<YFScanPreviewView> initWithFrame(CGRect frame,
                                                            YFScanPreviewViewConfigurationRef configuration = nullptr);
    explicit YFScanPreviewView(CGRect frame) : UIView(frame) {}
    const char* className() const override { return "YFScanPreviewView"; }

    const YFScanPreviewViewConfigurationRef& configuration() const { return configuration_; }
    void setConfiguration(YFScanPreviewViewConfigurationRef configuration);
    CGRect getScanCropRect() const;
    CGRect getRectOfInterest() const;
    // The crop rectangle of a view size and configuration, and its rectangle of interest (a camera picture of
    // 1920 x 1080 shown with aspect fill in portrait).
    static CGRect scanCropRect(CGSize bounds, const YFScanPreviewViewConfiguration& configuration);
    static CGRect rectOfInterest(CGSize bounds, CGRect crop);
    void startScanningAnimation();
    void stopScanningAnimation();
    void hideTipView();

    const std::shared_ptr<CAShapeLayer>& maskLayer() const { return maskLayer_; }
    const std::shared_ptr<CAShapeLayer>& interestRectLayer() const { return interestRectLayer_; }
    const std::shared_ptr<UILabel>& tipTextLabel() const { return tipTextLabel_; }
    // Top left, top right, bottom left, bottom right.
    const std::shared_ptr<CAShapeLayer>& angleLayer(int index) const { return angleLayers_[index]; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void commonInit();
    void configMaskLayer(CGRect crop);
    void configInterestRectLayer(CGRect crop);
    void configInterestRectAngleLayer(CGRect crop);
    void configTipTextLayer(CGRect crop);

    YFScanPreviewViewConfigurationRef configuration_;
    std::shared_ptr<CAShapeLayer> maskLayer_, interestRectLayer_;
    std::shared_ptr<CAShapeLayer> angleLayers_[4];
    std::shared_ptr<UILabel> tipTextLabel_;
};
