// MLEmojiLabel: the label that shows chat text. Face tokens (a name in square brackets listed in the bundle list
// "FaceList") become image placeholders over which animated images are placed at every draw; web addresses, e-mail
// addresses and phone numbers (and, when asked, mentions and topics) become links of the correction kind whose
// replacement string is a kind prefix ("url->", "email->", "phoneNumber->", "at->", "poundSign->") and the text; a
// tapped link reaches the delegate's mlEmojiLabelDidSelectLink with the text and the kind.
//
// Face images come from the face-image hook (setFaceImageProvider): by default the bundle image "<name>.gif". The
// token table and the placeholders are ATFaceText's: the bundle list "FaceList" when the bundle has one, else the
// table given to setEmojiDictionary.
// Unknown names stay text. Main thread only.
#pragma once

#include "MainMudule/MessageModule/RichLabel/IDTTTAttributedLabel.h"
#include "foundation/NSRegularExpression.h"

#include <functional>
#include <map>

enum class MLEmojiLabelLinkType { URL = 0, Email = 1, PhoneNumber = 2, At = 3, PoundSign = 4 };

class MLEmojiLabel;

class MLEmojiLabelDelegate : public IDTTTAttributedLabelDelegate {
public:
    // True when implemented.
    virtual bool mlEmojiLabelDidSelectLink(MLEmojiLabel&, const std::string& /*link*/, MLEmojiLabelLinkType) {
        return false;
    }
};

class MLEmojiLabel : public IDTTTAttributedLabel {
public:
    explicit MLEmojiLabel(CGRect frame = CGRectZero) : IDTTTAttributedLabel(frame) {}
    static std::shared_ptr<MLEmojiLabel> create(CGRect frame = CGRectZero);
    const char* className() const override { return "MLEmojiLabel"; }
    void commonInit() override;

    // Keeps the value as the emoji text, builds the shown text with face placeholders and adds the links.
    void setText(const IDTTTText& value) override;
    using IDTTTAttributedLabel::setText;
    const IDTTTText& emojiText() const { return emojiText_; }

    // Settings that rebuild the shown text from the emoji text.
    void setIsNeedAtAndPoundSign(bool on);
    bool isNeedAtAndPoundSign() const { return needAtAndPound_; }
    void setDisableEmoji(bool on);
    void setDisableThreeCommon(bool on);
    // A pattern that does not compile leaves the built-in token pattern in use.
    void setCustomEmojiRegex(const std::string& pattern);
    // A bundle property list of token to image name, used with a custom pattern; ".plist" is added when the name
    // does not end with it (in any case).
    void setCustomEmojiPlistName(const std::string& name);
    const std::string& customEmojiPlistName() const { return customEmojiPlistName_; }
    void setFont(const UIFont& f);
    void setLineBreakMode(NSLineBreakMode m);

    std::optional<UIColor> linkColor;
    bool useCutomLinkAttriConfig = false;
    std::int64_t origin_y = 0;

    // The size that fits `width` less the side insets, with unlimited height.
    CGSize preferredSizeWithMaxWidth(double width) const;
    CGSize sizeThatFits(CGSize size) const override;
    // The size chat text takes in a message label of the system font at `fontSize`, any number of lines, faces as
    // pictures, within `maxWidth`: ATFaceText::sizeOfChatText, which measures through the text layer.
    static CGSize measuredSizeOfText(const std::string& text, double fontSize, double maxWidth);
    // Puts the emoji text (tokens as typed) on the general pasteboard.
    void copy() override;

    // The text with face placeholders (an attachment character carrying the image name).
    NSAttributedString mutableAttributeStringWithEmojiText(const NSAttributedString& text) const;

    // The built-in token table: "[name]" -> "name".
    static const std::map<std::string, std::string>& emojiDictionary();
    // Replaces the built-in table (used when the bundle has no "FaceList").
    static void setEmojiDictionary(std::map<std::string, std::string> table);
    using FaceImageProvider = std::function<UIImagePtr(const std::string& name)>;
    static void setFaceImageProvider(FaceImageProvider provider);
    static UIImagePtr faceImageNamed(const std::string& name);
    // The built-in face-token pattern, and the link pattern of one kind: each compiled once, at its first use.
    static const NSRegularExpression& faceTokenPattern();
    static const NSRegularExpression& linkPattern(MLEmojiLabelLinkType kind);
    // The key under which a placeholder carries its image name.
    static const std::string kImageNameAttribute;

protected:
    void drawOtherForEndWithFrame(const CTFrame& frame, CGRect rect, CGContext& ctx) override;
    bool didSelectLinkWithTextCheckingResult(const NSTextCheckingResult& result) override;

private:
    void rebuild() { setText(emojiText_); }
    std::vector<NSTextCheckingResult> detect(const NSAttributedString& shown) const;

    IDTTTText emojiText_;
    bool disableEmoji_ = false, disableThreeCommon_ = false, needAtAndPound_ = false, ignoreSetText_ = false;
    // Both point into MLEmojiLabelRegexPlistManager's caches, which live for the process.
    const NSRegularExpression* customRegex_ = nullptr;
    const std::map<std::string, std::string>* customDictionary_ = nullptr;
    std::string customEmojiRegex_, customEmojiPlistName_;
};
