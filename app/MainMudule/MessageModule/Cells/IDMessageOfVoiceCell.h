// IDMessageOfVoiceCell: the row of a voice message: the play icon (frame animation while playing) and the length
// "%d''" in a bubble whose width grows with the length, 65 points for 1 s up to W - 112 for 60 s and more, in real
// arithmetic; the red dot and the "转文字" button beside an unplayed received voice; the speech-to-text box under
// the bubble (converting, converted text, "转换失败", "点击重试"); a pulse while the file downloads or my voice is
// still being recorded. A phone number in the converted text calls it. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Cells/IDBaseMessageCell.h"
#include "MainMudule/MessageModule/RichLabel/MLEmojiLabel.h"

class IDMessageOfVoiceCell : public IDBaseMessageCell, public MLEmojiLabelDelegate {
public:
    using IDBaseMessageCell::IDBaseMessageCell;
    const char* className() const override { return "IDMessageOfVoiceCell"; }
    void commonInit() override;
    void prepareForReuse() override;
    void configChateMessageCell(const ATMessageItemPtr& message, NSIndexPath indexPath, std::int64_t chatType,
                                bool isEditing) override;
    void startPlayAudio();
    void stopPlayAudio();
    void showTranslateStatusView();
    void hideTranslateStatusView();
    void hideRedPointView();
    void clickTranslateBtn();
    void retryTranslateMessage();
    void doubleClickTranslateLabel();
    bool mlEmojiLabelDidSelectLink(MLEmojiLabel&, const std::string& link, MLEmojiLabelLinkType type) override;

    // Whole seconds shown and bubble width for a duration on a screen W wide.
    static int displaySeconds(double duration);
    static double bubbleWidth(double duration, double screenWidth);

    bool isAnimationStart = false;
    const std::shared_ptr<UIImageView>& playAudioView() const { return play_; }
    const std::shared_ptr<UILabel>& durationLabel() const { return duration_; }
    std::shared_ptr<UIView> redPointView() const { return redPoint_; }
    std::shared_ptr<UIButton> translateBtn() const { return translate_; }
    std::shared_ptr<UIView> translateContainerView() const { return box_; }
    std::shared_ptr<MLEmojiLabel> translateLabel() const { return translateLabel_; }

private:
    void removeBox();
    void buildBox(int state);
    void p_startRecordingAnimation();
    void p_repeatAnimation();
    void p_stopRecordingAnimation();

    std::shared_ptr<UIImageView> play_;
    std::shared_ptr<UILabel> duration_;
    std::shared_ptr<UIView> redPoint_, box_;
    std::shared_ptr<UIButton> translate_;
    std::shared_ptr<UIActivityIndicatorView> boxSpinner_;
    std::shared_ptr<MLEmojiLabel> translateLabel_;
};
