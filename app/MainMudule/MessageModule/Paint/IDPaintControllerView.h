// IDPaintControllerView: the doodle editor's content. The canvas container fills the view above a bottom bar
// (cancel, brush, colour, send); above the bar one of two panels shows: the brush panel (undo, eraser, pencil) or
// the colour panel (six colours over six widths). The current tool, colour and width are shown by disabling their
// button. Starts with the pencil, red (#E30000) and width 6; the eraser always starts at width 15, and a width or
// colour chosen later applies to whichever brush is on the canvas. The undo button is enabled exactly while the
// canvas can undo.
//
// Cancel hands the canvas's canUndo to didClickCancelBlock, send the painted picture to didClickSendBlock; either
// callback may be unset (the button then does nothing). Main thread only; make it with create().
#pragma once

#include "MainMudule/MessageModule/Paint/IDPaintBtn.h"
#include "MainMudule/MessageModule/Paint/IDPaintScrollView.h"
#include "uikit/views/UIScrollView.h"

#include <functional>
#include <string>
#include <vector>

class IDPaintControllerView : public UIView {
public:
    enum : long { kUndoTag = 1000, kEraserTag = 1001, kPencilTag = 1002, kFirstColourTag = 100 };
    static constexpr double kEraserWidth = 15;

    static std::shared_ptr<IDPaintControllerView> create(CGRect frame, const UIImagePtr& editImage);
    ~IDPaintControllerView() override;
    const char* className() const override { return "IDPaintControllerView"; }

    std::function<void(bool canUndo)> didClickCancelBlock;
    std::function<void(const UIImagePtr& painted)> didClickSendBlock;

    // The controls, for the page and for tests.
    const std::shared_ptr<IDPaintScrollView>& paintingScrollView() const { return paintingScrollView_; }
    const std::shared_ptr<UIButton>& cancelBtn() const { return cancelBtn_; }
    const std::shared_ptr<UIButton>& sendBtn() const { return sendBtn_; }
    const std::shared_ptr<UIButton>& brustBtn() const { return brustBtn_; }
    const std::shared_ptr<UIButton>& colorBtn() const { return colorBtn_; }
    const std::shared_ptr<UIButton>& undoBtn() const { return undoBtn_; }
    const std::shared_ptr<UIButton>& eraserBtn() const { return eraserBtn_; }
    const std::shared_ptr<UIButton>& paintBtn() const { return paintBtn_; }
    const std::shared_ptr<UIScrollView>& brustScrollView() const { return brustScrollView_; }
    const std::shared_ptr<UIView>& colorBgView() const { return colorBgView_; }
    const std::vector<std::shared_ptr<IDPaintBtn>>& colorButtons() const { return colorButtons_; }
    const std::vector<std::shared_ptr<IDPaintBtn>>& sizeButtons() const { return sizeButtons_; }
    const std::shared_ptr<IDPaintBtn>& currentColorBtn() const { return currentColorBtn_; }
    const std::shared_ptr<IDPaintBtn>& currentSizeBtn() const { return currentSizeBtn_; }
    static const std::vector<UIColor>& colorValues();
    static const std::vector<double>& sizeValues();

    void leftBtnClick();
    void rightBtnClick();
    void brustMenuShow();
    void colorMenuShow();
    void brustMenuAct(UIButton& tool);
    void colorMenuAct(IDPaintBtn& colour);
    void sizeMenuAct(IDPaintBtn& size);

    explicit IDPaintControllerView(CGRect frame) : UIView(frame) {}

private:
    void initData();
    void initPaintViewWithEditImage(const UIImagePtr& image);
    void initBottomMenu();
    void initBrushPanel(double panelY);
    void initColourPanel(double panelY);
    void setupPaintBrush();
    std::shared_ptr<UIButton> makeButton(CGRect frame, const std::string& normal, const std::string& high,
                                         const std::string& disabled);

    std::vector<std::string> brustNormalImages_, brustHighImages_, brustSelectImages_;
    std::vector<std::string> colorNormalImages_, colorSelectImages_, colorShowImages_;
    std::vector<std::string> sizeNormalImages_, sizeHighImages_, sizeSelectImages_;
    std::shared_ptr<IDPaintScrollView> paintingScrollView_;
    std::shared_ptr<UIScrollView> brustScrollView_;
    std::shared_ptr<UIView> colorBgView_;
    std::shared_ptr<UIButton> cancelBtn_, sendBtn_, brustBtn_, colorBtn_, undoBtn_, eraserBtn_, paintBtn_;
    std::vector<std::shared_ptr<IDPaintBtn>> colorButtons_, sizeButtons_;
    std::shared_ptr<IDPaintBtn> currentColorBtn_, currentSizeBtn_;
};
