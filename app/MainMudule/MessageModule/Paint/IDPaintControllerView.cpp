/*
 * Builds the doodle editor's canvas, toolbar and two panels, and turns button taps into brush
 * changes on the canvas. The build order matters: the image name lists come first because the
 * panels index them, and the first brush comes last because it reads the colour and width buttons
 * selected while the panels were built. Apart from undo, a disabled button is the selected one, so
 * its disabled image is the selected look. The current colour and width buttons hold the choice
 * that each new brush is given.
 */
#include "MainMudule/MessageModule/Paint/IDPaintControllerView.h"

#include "MainMudule/MessageModule/Paint/IDBaseBrust.h"
#include "foundation/Contract.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// A positive inset of whatever size counts as 34 points; the bar and both panels move up by this
// amount.
double bottomSafeInset() {
    return UIScreen::mainScreen().safeAreaInsets().bottom > 0 ? 34 : 0;
}

// Splits 0xRRGGBB into channels, fully opaque: 0x18B4ED gives 24, 180 and 237, each divided by
// 255.
UIColor hex(unsigned rgb) {
    return UIColor::colorWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, 1);
}

// The content is exactly as high as the row, so a row can scroll sideways only, once contentWidth
// exceeds the frame.
std::shared_ptr<UIScrollView> makePanelRow(CGRect frame, unsigned background, double contentWidth) {
    auto row = UIScrollView::create(frame);
    row->setBackgroundColor(hex(background));
    row->showsHorizontalScrollIndicator = false;
    row->showsVerticalScrollIndicator = false;
    row->setContentSize(CGSize{contentWidth, frame.size.height});
    return row;
}

} // namespace

// The order must match the colour names in initData: one index picks the colour, its button images
// and the image shown on the toolbar.
const std::vector<UIColor>& IDPaintControllerView::colorValues() {
    static const std::vector<UIColor> values{hex(0xE30000), hex(0x009944), hex(0xFFF100),
                                             hex(0x18B4ED), hex(0x000000), hex(0xFFFFFF)};
    return values;
}

// Six widths for the six numbered image sets made in initData; the panel indexes both lists
// together.
const std::vector<double>& IDPaintControllerView::sizeValues() {
    static const std::vector<double> values{6, 9, 12, 15, 18, 21};
    return values;
}

// Setup runs on the finished shared object, not in the constructor, because the init methods take
// strong and weak references to the view.
std::shared_ptr<IDPaintControllerView> IDPaintControllerView::create(CGRect frame, const UIImagePtr& editImage) {
    auto view = std::make_shared<IDPaintControllerView>(frame);
    view->setBackgroundColor(UIColor::blackColor());
    view->initData();
    view->initPaintViewWithEditImage(editImage);
    view->initBottomMenu();
    view->setupPaintBrush();
    return view;
}

// The canvas may outlive this view if something else holds it, so its handler is removed here. The
// scroll view is null when the object was made without create.
IDPaintControllerView::~IDPaintControllerView() {
    if (paintingScrollView_)
        paintingScrollView_->paintingView()->onFlagChange = nullptr;
}

void IDPaintControllerView::initData() {
    // Undo, eraser, pencil: the position in these three lists sets a tool's tag and decides which
    // button initBrushPanel stores as undoBtn_, eraserBtn_ and paintBtn_.
    brustNormalImages_ = {"涂鸦_返回上一步", "涂鸦_橡皮", "涂鸦_涂鸦默认"};
    brustHighImages_ = {"涂鸦_返回点击", "涂鸦_橡皮点击", "涂鸦_涂鸦点击"};
    brustSelectImages_ = {"涂鸦_不可返回", "涂鸦_橡皮开启", "涂鸦_涂鸦开启"};
    const std::vector<std::string> names{"红", "绿", "黄", "蓝", "黑", "白"};
    for (const auto& name : names) {
        colorNormalImages_.push_back("涂鸦_" + name);
        colorSelectImages_.push_back("涂鸦_" + name + "选中");
        colorShowImages_.push_back("涂鸦_颜色显示" + name);
    }
    for (int n = 1; n <= 6; ++n) {
        const std::string digit = std::to_string(n);
        sizeNormalImages_.push_back("涂鸦_笔尖" + digit + "默认");
        sizeHighImages_.push_back("涂鸦_笔尖" + digit + "点击");
        sizeSelectImages_.push_back("涂鸦_笔尖" + digit + "选中");
    }
}

void IDPaintControllerView::initPaintViewWithEditImage(const UIImagePtr& image) {
    const CGSize size = bounds().size;
    paintingScrollView_ = IDPaintScrollView::create(CGRectMake(0, 0, size.width, size.height - 100));
    addSubview(paintingScrollView_);
    paintingScrollView_->setContentImage(image);
}

// An empty high or disabled name means that no image is set for that state.
std::shared_ptr<UIButton> IDPaintControllerView::makeButton(CGRect frame, const std::string& normal,
                                                            const std::string& high, const std::string& disabled) {
    auto button = std::make_shared<UIButton>(frame);
    button->setImage(UIImage::imageNamed(normal), UIControlStateNormal);
    if (!high.empty())
        button->setImage(UIImage::imageNamed(high), UIControlStateHighlighted);
    if (!disabled.empty())
        button->setImage(UIImage::imageNamed(disabled), UIControlStateDisabled);
    return button;
}

void IDPaintControllerView::initBottomMenu() {
    const double W = bounds().size.width, H = bounds().size.height, B = bottomSafeInset();
    // The buttons belong to this view, so their handlers capture it weakly; a strong capture would
    // form a cycle.
    auto weak = weakSelf(this);
    auto self = strongSelf(this);
    auto bar = UIView::create(CGRectMake(0, H - 50 - B, W, 50 + B));
    bar->setBackgroundColor(hex(0x2B2B2B));
    addSubview(bar);

    cancelBtn_ = makeButton(CGRectMake(15, 9, 69, 31), "涂鸦_取消", "涂鸦_取消点击", "");
    cancelBtn_->addTarget(
        self,
        [weak](UIControl&) {
            if (auto v = weak.lock())
                v->leftBtnClick();
        },
        UIControlEventTouchUpInside);
    sendBtn_ = makeButton(CGRectMake(W - 84, 9, 69, 31), "涂鸦_发送", "涂鸦_发送点击", "");
    sendBtn_->addTarget(
        self,
        [weak](UIControl&) {
            if (auto v = weak.lock())
                v->rightBtnClick();
        },
        UIControlEventTouchUpInside);
    // Brush and colour buttons sit 22 points either side of the middle: with W = 375 the first
    // ends at 165.5 and the second starts at 209.5.
    brustBtn_ = makeButton(CGRectMake(W / 2 - 62, 5, 40, 40), "涂鸦_画笔默认", "涂鸦_画笔点击", "涂鸦_画笔选中");
    brustBtn_->addTarget(
        self,
        [weak](UIControl&) {
            if (auto v = weak.lock())
                v->brustMenuShow();
        },
        UIControlEventTouchUpInside);
    // Shows the chosen colour, so both states carry the same image and colorMenuAct replaces both.
    // Index 0 agrees with the colour selected first in initColourPanel.
    colorBtn_ = makeButton(CGRectMake(W / 2 + 22, 5, 40, 40), colorShowImages_[0], "", colorShowImages_[0]);
    colorBtn_->addTarget(
        self,
        [weak](UIControl&) {
            if (auto v = weak.lock())
                v->colorMenuShow();
        },
        UIControlEventTouchUpInside);
    for (const auto& button : {cancelBtn_, sendBtn_, brustBtn_, colorBtn_})
        bar->addSubview(button);
    // The brush panel is the one open at the start, and a disabled brush button marks that.
    brustBtn_->setEnabled(false);

    // Both panels end where the bar begins. With H = 667 and B = 0 the bar starts at 617, the
    // 50-point brush panel at 567 and the 100-point colour panel at 517.
    initBrushPanel(H - 100 - B);
    initColourPanel(H - 150 - B);
}

void IDPaintControllerView::initBrushPanel(double panelY) {
    const double W = bounds().size.width, SW = UIScreen::mainScreen().bounds().size.width;
    const std::size_t n = brustNormalImages_.size();
    brustScrollView_ = makePanelRow(CGRectMake(0, panelY, W, 50), 0x232323, 69.0 * double(n) + 31);
    addSubview(brustScrollView_);
    auto weak = weakSelf(this);
    std::vector<std::shared_ptr<UIButton>> tools;
    for (std::size_t i = 0; i < n; ++i) {
        // The spacing spreads three 40-point tools over the screen with 30-point margins. For a
        // 375-point screen the step is 97.5 + 40 = 137.5, which puts them at 30, 167.5 and 305,
        // the last ending at 345.
        auto tool = makeButton(CGRectMake(((SW - 180) / 2 + 40) * double(i) + 30, 5, 40, 40), brustNormalImages_[i],
                               brustHighImages_[i], brustSelectImages_[i]);
        tool->setTag(kUndoTag + long(i));
        tool->addTarget(
            strongSelf(this),
            [weak](UIControl& sender) {
                if (auto v = weak.lock())
                    v->brustMenuAct(static_cast<UIButton&>(sender));
            },
            UIControlEventTouchUpInside);
        brustScrollView_->addSubview(tool);
        tools.push_back(tool);
    }
    undoBtn_ = tools[0];
    eraserBtn_ = tools[1];
    paintBtn_ = tools[2];
    // Nothing has been drawn yet, so undo waits for the canvas to report canUndo. The pencil is
    // disabled because it is the tool in use.
    undoBtn_->setEnabled(false);
    paintBtn_->setEnabled(false);
}

void IDPaintControllerView::initColourPanel(double panelY) {
    const double W = bounds().size.width;
    colorBgView_ = UIView::create(CGRectMake(0, panelY, W, 100));
    colorBgView_->setHidden(true);
    addSubview(colorBgView_);
    const auto& colours = colorValues();
    const auto& widths = sizeValues();
    // For six colours the width is 62 * 6 + 4 = 376: the last button starts at 328 and ends at
    // 358, leaving the same 18 points as before the first.
    auto colourRow = makePanelRow(CGRectMake(0, 0, W, 50), 0x232323, 62.0 * double(colours.size()) + 4);
    auto widthRow = makePanelRow(CGRectMake(0, 50, W, 50), 0x1E1E1E, 62.0 * double(widths.size()) + 4);
    colorBgView_->addSubview(colourRow);
    colorBgView_->addSubview(widthRow);
    auto weak = weakSelf(this);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        auto button = std::make_shared<IDPaintBtn>(CGRectMake(62.0 * double(i) + 18, 10, 30, 30));
        button->setImage(UIImage::imageNamed(colorNormalImages_[i]), UIControlStateNormal);
        button->setImage(UIImage::imageNamed(colorSelectImages_[i]), UIControlStateDisabled);
        // colorMenuAct subtracts kFirstColourTag again to find the toolbar image.
        button->setTag(kFirstColourTag + long(i));
        button->brustColor = colours[i];
        button->addTarget(
            strongSelf(this),
            [weak](UIControl& sender) {
                if (auto v = weak.lock())
                    v->colorMenuAct(static_cast<IDPaintBtn&>(sender));
            },
            UIControlEventTouchUpInside);
        colourRow->addSubview(button);
        colorButtons_.push_back(button);
    }
    for (std::size_t i = 0; i < widths.size(); ++i) {
        auto button = std::make_shared<IDPaintBtn>(CGRectMake(62.0 * double(i) + 18, 10, 30, 30));
        button->setImage(UIImage::imageNamed(sizeNormalImages_[i]), UIControlStateNormal);
        button->setImage(UIImage::imageNamed(sizeHighImages_[i]), UIControlStateHighlighted);
        button->setImage(UIImage::imageNamed(sizeSelectImages_[i]), UIControlStateDisabled);
        button->brustWidth = widths[i];
        button->addTarget(
            strongSelf(this),
            [weak](UIControl& sender) {
                if (auto v = weak.lock())
                    v->sizeMenuAct(static_cast<IDPaintBtn&>(sender));
            },
            UIControlEventTouchUpInside);
        widthRow->addSubview(button);
        sizeButtons_.push_back(button);
    }
    // The first colour and the smallest width, 6, are the starting choice. Both pointers must be
    // set before setupPaintBrush or a tool tap reads them.
    currentColorBtn_ = colorButtons_[0];
    currentSizeBtn_ = sizeButtons_[0];
    currentColorBtn_->setEnabled(false);
    currentSizeBtn_->setEnabled(false);
}

// A new brush has width 0 and no colour, so both are set before the canvas gets it.
void IDPaintControllerView::setupPaintBrush() {
    auto brush = IDBaseBrust::brushWithType(IDBaseBrust::kPencil);
    brush->setLineWidth(currentSizeBtn_->brustWidth);
    brush->setLineColor(currentColorBtn_->brustColor);
    auto canvas = paintingScrollView_->paintingView();
    canvas->setPaintBrush(brush);
    auto weak = weakSelf(this);
    // This view owns the canvas and the canvas owns the handler, hence the weak capture. The key
    // is compared by its characters, not by its address.
    canvas->onFlagChange = [weak](const char* key) {
        auto v = weak.lock();
        if (v && std::string_view(key) == "canUndo")
            v->undoBtn_->setEnabled(v->paintingScrollView_->paintingView()->canUndo());
    };
}

// Hands over whether there is anything to undo, which tells the owner if the picture has been
// painted on.
void IDPaintControllerView::leftBtnClick() {
    if (didClickCancelBlock)
        didClickCancelBlock(paintingScrollView_->paintingView()->canUndo());
}

void IDPaintControllerView::rightBtnClick() {
    if (didClickSendBlock)
        didClickSendBlock(paintingScrollView_->paintingView()->getPaintedImage());
}

void IDPaintControllerView::brustMenuShow() {
    brustBtn_->setEnabled(false);
    brustScrollView_->setHidden(false);
    colorBgView_->setHidden(true);
}

// The brush button's enabled state records which panel is open: enabled means the colour panel. A
// tap on the colour button therefore opens that panel, and a second tap goes back to the brush
// panel.
void IDPaintControllerView::colorMenuShow() {
    if (brustBtn_->isEnabled()) {
        brustMenuShow();
        return;
    }
    brustBtn_->setEnabled(true);
    brustScrollView_->setHidden(true);
    colorBgView_->setHidden(false);
}

void IDPaintControllerView::brustMenuAct(UIButton& tool) {
    auto canvas = paintingScrollView_->paintingView();
    // Undo is an action and not a tool, so it returns before the selection changes and the current
    // brush stays. The undo button itself is updated through onFlagChange.
    if (tool.tag() == kUndoTag) {
        canvas->undo();
        return;
    }
    // Both tools are enabled before the tapped one is disabled, which leaves exactly one selected
    // without knowing the earlier one.
    eraserBtn_->setEnabled(true);
    paintBtn_->setEnabled(true);
    tool.setEnabled(false);
    std::shared_ptr<IDPaintBrustProtocal> brush;
    if (tool.tag() == kEraserTag) {
        brush = IDBaseBrust::brushWithType(IDBaseBrust::kEraser);
        // The eraser starts at its own fixed width and leaves currentSizeBtn_ alone, so switching
        // back to the pencil brings back the chosen width.
        brush->setLineWidth(kEraserWidth);
    } else if (tool.tag() == kPencilTag) {
        brush = IDBaseBrust::brushWithType(IDBaseBrust::kPencil);
        brush->setLineWidth(currentSizeBtn_->brustWidth);
    } else {
        return;
    }
    brush->setLineColor(currentColorBtn_->brustColor);
    canvas->setPaintBrush(brush);
}

void IDPaintControllerView::colorMenuAct(IDPaintBtn& colour) {
    // The old button is released before the pointer moves. The loop finds the shared pointer for
    // the tapped button; if none matched, the old one would simply be disabled again.
    currentColorBtn_->setEnabled(true);
    for (const auto& button : colorButtons_)
        if (button.get() == &colour)
            currentColorBtn_ = button;
    currentColorBtn_->setEnabled(false);
    // The brush on the canvas is changed in place, so the tool stays the same; later brushes take
    // the colour from currentColorBtn_.
    if (auto brush = paintingScrollView_->paintingView()->paintBrush())
        brush->setLineColor(colour.brustColor);
    const long index = colour.tag() - kFirstColourTag;
    // The tag kFirstColourTag + 3 gives index 3, the blue image. A tag outside the list leaves the
    // toolbar image as it was.
    if (index >= 0 && index < long(colorShowImages_.size())) {
        auto image = UIImage::imageNamed(colorShowImages_[std::size_t(index)]);
        colorBtn_->setImage(image, UIControlStateNormal);
        colorBtn_->setImage(image, UIControlStateDisabled);
    }
}

// Works like colorMenuAct: the selection moves and the canvas's present brush takes the width at
// once. currentSizeBtn_ keeps it for the next pencil.
void IDPaintControllerView::sizeMenuAct(IDPaintBtn& size) {
    currentSizeBtn_->setEnabled(true);
    for (const auto& button : sizeButtons_)
        if (button.get() == &size)
            currentSizeBtn_ = button;
    currentSizeBtn_->setEnabled(false);
    if (auto brush = paintingScrollView_->paintingView()->paintBrush())
        brush->setLineWidth(size.brustWidth);
}
