// A paragraph of tags: one button per tag from the data source's configuration dictionaries, laid out left to
// right and wrapped onto new rows, toggled by taps (several at once, or one at a time in single selection), with
// an optional long-press mode in which the tags shake and one can be dragged onto another to swap their places on
// screen. Every layout (reloadData) rebuilds the buttons from the data source and sets the view's height.
//
// Configuration keys: "title", "fontSize" (number), "itemColor", "titleColor", "itemSelectColor",
// "titleSelectColor", "itemBorderColor", "selectItemBorderColor" (hexadecimal colour texts), "itemRadius",
// "itemBorderWidth" (numbers), "image" (bundle image name shown right of the title), "itemIsSelected" (1 toggles
// the tag once during layout). Numbers may also come as numeric texts; values of another kind are ignored.
//
// A first tag wider than the view goes on the first row, cut to the view's width, never below an empty row; so
// does any tag that starts a row. An empty tag list leaves the height at one row height.
//
// Main thread only; the data source and the delegate are weak.
#pragma once

#include "uikit/controls/UIButton.h"
#include "uikit/views/UIGestureRecognizer.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class TextFlowLayoutView;

class TextFlowLayoutViewDataSource {
public:
    virtual ~TextFlowLayoutViewDataSource() = default;
    virtual long flowLayoutViewNumberOfRows(TextFlowLayoutView&) = 0;
    virtual nlohmann::json buttonConfigForRowAtIndex(TextFlowLayoutView&, long index) = 0;
};

class TextFlowLayoutViewDelegate {
public:
    virtual ~TextFlowLayoutViewDelegate() = default;
    // The row height, asked once per layout with index 0.
    virtual double itemHeightFoxIndex(TextFlowLayoutView&, long index) = 0;
    // The gap between rows, asked once per layout with index 0.
    virtual std::optional<double> minimumLineSpacingFoxIndex(TextFlowLayoutView&, long) { return std::nullopt; }
    // The gap before a tag that follows another on its row, asked for every tag.
    virtual std::optional<double> minimumInteritemSpacingFoxIndex(TextFlowLayoutView&, long) { return std::nullopt; }
    // Padding on each side of a title, asked for every tag.
    virtual std::optional<double> flowLayoutViewForExtraWidth(TextFlowLayoutView&) { return std::nullopt; }
    // After a tap changed the selection: the tag's index and title.
    virtual void clickTagViewWithIndex(long /*index*/, const std::string& /*text*/) {}
    // At the end of every layout.
    virtual void flowLayoutViewDidUpdateFrameWithHeight(double /*height*/) {}
};

class TextFlowLayoutView : public UIView {
public:
    static constexpr long kTagBase = 1000;

    explicit TextFlowLayoutView(CGRect frame = CGRectZero);
    static std::shared_ptr<TextFlowLayoutView> create(CGRect frame = CGRectZero);
    const char* className() const override { return "TextFlowLayoutView"; }

    std::weak_ptr<TextFlowLayoutViewDataSource> dataSource;
    std::weak_ptr<TextFlowLayoutViewDelegate> delegate;

    const std::vector<std::shared_ptr<UIButton>>& buttonArray() const { return buttons_; }
    double itemHight() const { return itemHight_; }
    double rowSpacing() const { return rowSpacing_; }
    double edgeWidth() const { return edgeWidth_; }
    double extraWidth() const { return extraWidth_; }
    double itemMaxWidth() const { return itemMaxWidth_; }
    const UIFont& font() const { return font_; }
    int32_t selectIndex() const { return selectIndex_; }
    bool singleSelectMode() const { return singleSelectMode_; }
    bool allowShank() const { return allowShank_; }
    bool isShanking() const { return isShanking_; }
    double getViewHeight() const { return viewHeight_; }
    double cur_xPoint() const { return curX_; }
    double cur_yPoint() const { return curY_; }

    void setSingleSelectMode(bool single) { singleSelectMode_ = single; }
    // Also switches the long press of the tags now shown on or off.
    void setAllowShank(bool allow);
    void setItemHeight(double h) { itemHight_ = h; }
    void setMaxItemWidth(double w) { itemMaxWidth_ = w; }
    void setEdgeWidth(double w) { edgeWidth_ = w; }
    void setExtraWidth(double w) { extraWidth_ = w; }
    void setRowSpacing(double s) { rowSpacing_ = s; }
    // Marks exactly the button at the index selected (none for an index out of range).
    void setSelectIndex(int32_t index);
    // Toggles the button's selection and sets its border colour from the first tag's configuration.
    void setMultiSelectBtn(UIButton& button);

    // Restyle the buttons now shown; the next layout styles them from the data source again.
    void setTitleFont(const UIFont& font);
    void setRadius(double radius);
    void setBorderWidth(double width);
    void setBorderColor(const UIColor& color);
    void setTagbackgroundColor(const UIColor& color);
    void setTagTitleColor(const UIColor& color);

    // Lays out again with the current frame.
    void reloadData();
    // The layout: rebuilds every tag and sets the frame to the rectangle's origin and width with the new height.
    void setupUIWithFrame(CGRect frame);

    // The handlers behind the buttons and their recognisers.
    void selectBtnClick(UIButton& button);
    void longClick(UIGestureRecognizer& recognizer);
    void panClick(UIGestureRecognizer& recognizer);

private:
    std::shared_ptr<UIButton> makeButton(long index, const nlohmann::json& config, const UIFont& font);
    void tranformWithSender(UIGestureRecognizer& recognizer);
    long indexOfPoint(CGPoint point, const UIButton& except) const;
    static void addShakingAnimation(UIButton& button);
    double sizeWithString(const std::string& text, double height, const UIFont& font) const;

    std::vector<std::shared_ptr<UIButton>> buttons_;
    double itemHight_ = 0;
    double rowSpacing_ = 10;
    double edgeWidth_ = 10;
    double extraWidth_ = 15;
    double itemMaxWidth_ = 0;
    UIFont font_ = UIFont::systemFontOfSize(10);
    int32_t selectIndex_ = -1;
    bool singleSelectMode_ = false;
    bool allowShank_ = false;
    bool isShanking_ = false;
    double viewHeight_ = 0;
    double curX_ = 0, curY_ = 0;
    CGPoint startPoint_, originPoint_;
    bool contain_ = false;
};
