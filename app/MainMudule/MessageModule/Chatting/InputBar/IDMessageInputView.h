// IDMessageInputView: the conversation's bottom input bar: voice, face and more buttons, the text box inside its
// rounded background, a one-line reply row above the text, the quick-menu strip across the top, and the
// full-screen and line-feed buttons. It owns the editing rules of the chat text: the 8000-unit limit (never cutting
// a surrogate pair, a composed character or a listed face token in two), the return key that sends, whole face
// tokens removed by one delete, faces and emoji inserted at the caret, line feeds and full-screen input. Everything
// else goes to its delegate (the input bar controller).
//
// Main thread only; the delegate is weak. Make it with create(); set the `allows` flags before the bar is added to
// a superview, which is when its subviews are built.
#pragma once

#include "MainMudule/MessageModule/Chatting/InputBar/ATInputMenuView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDAttributedTextView.h"
#include "MainMudule/MessageModule/Chatting/InputBar/IDReplayMessageLabel.h"

#include "uikit/controls/UIButton.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UIMenuController.h"

#include <optional>
#include <string>
#include <vector>

class IDMessageInputViewDelegate {
public:
    virtual ~IDMessageInputViewDelegate() = default;
    virtual void inputTextViewDidBeginEditing(UITextView&) {}
    virtual void inputTextViewWillBeginEditing(UITextView&) {}
    virtual void inputTextViewDidFullScreenInputChanged(bool /*fullScreen*/) {}
    virtual void didSendVoiceAction(bool /*selected*/) {}
    virtual void didSendTextAction(const NSAttributedString& /*text*/) {}
    virtual void didSendATTextViewAction() {}
    virtual void didTextViewRemoveReplyMessageState() {}
    virtual void didSendFaceAction(bool /*selected*/) {}
    virtual void didSelectedMultipleMediaAction(bool /*selected*/) {}
    virtual void didContentConstantlyChange(UITextView&) {}
    // After every change of the text, empty or not: the text's height may have changed with it.
    virtual void inputTextViewContentDidChange(UITextView&) {}
    virtual void didRecentEmotionViewShow(bool /*selected*/) {}
    virtual void didRecognizedTapReplyMesssageAct() {}
};

class IDMessageInputView : public UIView, public UITextViewDelegate, public UIEditActionResponder {
public:
    static constexpr std::size_t kMaximumLength = 8000; // UTF-16 units
    static constexpr double kLineFeedRemindSeconds = 5;
    enum Tag : long { kTagVoice = 0, kTagFace = 1, kTagMore = 2, kTagFullScreen = 3, kTagLineFeed = 4 };

    explicit IDMessageInputView(CGRect frame = CGRectZero);
    ~IDMessageInputView() override;
    static std::shared_ptr<IDMessageInputView> create(CGRect frame);
    const char* className() const override { return "IDMessageInputView"; }

    std::weak_ptr<IDMessageInputViewDelegate> delegate;
    bool allowsSendVoice = true;
    bool allowsSendFace = true;
    bool allowsSendMultiMedia = true;
    bool allowsTopLineView() const { return allowsTopLineView_; }
    void setAllowsTopLineView(bool allows);
    bool isReplyMessageState() const { return isReplyMessageState_; }
    bool topMenuDisplay() const { return topMenuDisplay_; }
    bool fullScreenInput() const { return fullScreenInput_; }
    const std::vector<std::string>& emojiFetchList() const { return emojiFetchList_; }
    // The least height the reply row asks of the bar (set by configComposeApplyMessageState).
    std::optional<double> heightRequirement() const { return heightRequirement_; }

    // Owner operations.
    void appenEmoji(const std::string& text, bool isEmoji);
    void deleteLastText();
    // false: a face token before the caret was deleted here and the platform must not delete.
    bool deleteEmoji();
    void resetAllButtonSelectStates();
    void resetFullScreenInputStatus();
    void resetInputViewUserInteractionEnabled(bool enabled);
    void configComposeApplyMessageState(bool open, double height);
    void configInputTopMenuList(const std::vector<ATInputMenuItem>& list);
    void operationFullScreenItem();
    void operationLineFeed();
    std::size_t numberOfLinesForTextView(const UITextView& textView) const;
    void hideLineFeedRemindLabel();

    // The edit menu as it reaches the bar: "cut:", "copy:", "paste:", "select:", "selectAll:",
    // "operationLineFeed:", "operationFullScreenItem:"; performAction runs the ones it answers yes for.
    bool canPerformAction(const std::string& action) const override;
    bool performAction(const std::string& action) override;
    void copy();
    void paste();

    void messageStyleButtonClicked(long tag);

    // Views.
    const std::shared_ptr<IDAttributedTextView>& inputTextView() const { return inputTextView_; }
    const std::shared_ptr<IDReplayMessageLabel>& replyMessageLabel() const { return replyMessageLabel_; }
    std::shared_ptr<UIView> topLineView() const { return topLineView_.lock(); }
    std::shared_ptr<ATInputMenuView> topMenuView() const { return topMenuView_.lock(); }
    std::shared_ptr<UIView> textViewContainer() const { return textViewContainer_.lock(); }
    std::shared_ptr<UIButton> audioBtn() const { return audioBtn_.lock(); }
    std::shared_ptr<UIButton> faceBtn() const { return faceBtn_.lock(); }
    std::shared_ptr<UIButton> moreBtn() const { return moreBtn_.lock(); }
    std::shared_ptr<UIImageView> giftView() const { return giftView_.lock(); }
    std::shared_ptr<UIButton> fullScreenBtn() const { return fullScreenBtn_.lock(); }
    std::shared_ptr<UIButton> lineFeedBtn() const { return lineFeedBtn_.lock(); }
    std::shared_ptr<UILabel> lineFeedLabel() const { return lineFeedLabel_.lock(); }

    void willMoveToSuperview(UIView* newSuperview) override;
    void layoutSubviews() override;

    // Text view delegate.
    std::optional<bool> textViewShouldBeginEditing(UITextView&) override;
    void textViewDidBeginEditing(UITextView&) override;
    void textViewDidEndEditing(UITextView&) override;
    std::optional<bool> shouldChangeTextInRange(UITextView&, NSRange range, const std::string& replacement) override;
    void textViewDidChange(UITextView&) override;

    // The unit at which text longer than `limit` is cut: at most `limit`, moved back to the start of a composed
    // character or of a listed face token that the limit falls inside.
    static std::size_t limitCut(const std::string& text, std::size_t limit, const std::vector<std::string>& faces);
    // The listed face token that ends `text`, as a UTF-16 length; 0 when the text does not end in one.
    static std::size_t trailingFaceTokenLength(const std::string& text, const std::vector<std::string>& faces);

private:
    void buildViews();
    std::shared_ptr<UIButton> makeButton(long tag, const std::string& normal, const std::string& high);
    CGRect containerFrame() const;
    void putBackText(const NSAttributedString& text);
    void applyLengthLimit();
    void setFullScreenButtonShown(bool shown);

    bool allowsTopLineView_ = false;
    bool isReplyMessageState_ = false;
    bool topMenuDisplay_ = false;
    bool fullScreenInput_ = false;
    bool built_ = false;
    std::optional<double> heightRequirement_;
    std::vector<std::string> emojiFetchList_;

    std::shared_ptr<IDAttributedTextView> inputTextView_;
    std::shared_ptr<IDReplayMessageLabel> replyMessageLabel_;
    std::weak_ptr<UIView> topLineView_, textViewContainer_, containerBackground_;
    std::weak_ptr<ATInputMenuView> topMenuView_;
    std::weak_ptr<UIButton> audioBtn_, faceBtn_, moreBtn_, fullScreenBtn_, lineFeedBtn_;
    std::weak_ptr<UIImageView> giftView_, lineFeedIcon_;
    std::weak_ptr<UILabel> lineFeedLabel_;
};
