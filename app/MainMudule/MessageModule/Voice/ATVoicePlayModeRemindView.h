// ATVoicePlayModeRemindView: the 45-pt white banner at the top of a page that says which play mode is in force
// (icon, title, close mark); it fades in, dismisses itself after the given time, and a tap dismisses it at once.
// A newer banner on the same host removes an older one. Main thread only.
#pragma once

#include "uikit/views/UIView.h"

#include <memory>
#include <string>

class UIImageView;
class UILabel;

class ATVoicePlayModeRemindView : public UIView {
public:
    static constexpr long kTag = 201908191;
    static constexpr double kFadeDuration = 0.35;

    static std::shared_ptr<ATVoicePlayModeRemindView> initWithImage(const std::string& imageText,
                                                                    const std::string& titleText);
    const char* className() const override { return "ATVoicePlayModeRemindView"; }

    void showWithSuperView(const std::shared_ptr<UIView>& host, double duration);
    void dismiss();
    void didTapView();

    const std::string& imageText() const { return imageText_; }
    const std::string& titleText() const { return titleText_; }
    const std::shared_ptr<UIImageView>& statauView() const { return statauView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UIImageView>& closeView() const { return closeView_; }

private:
    void commonInit();
    std::string imageText_;
    std::string titleText_;
    std::shared_ptr<UIImageView> statauView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> closeView_;
};
