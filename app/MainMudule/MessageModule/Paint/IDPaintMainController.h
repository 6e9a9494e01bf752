// IDPaintMainController: the doodle editor page. The user paints over one picture with a pencil or an eraser in six
// colours and six widths, undoes strokes, then sends the painted picture back or leaves.
//
// How an opener uses it (the media browser's pages, the photo picker's list and preview):
//     auto editor = std::make_shared<IDPaintMainController>();
//     editor->editImage = picture;                      // before the page loads
//     editor->didClickSendPaintedImageBlock = [](const UIImagePtr& painted) { ... };
//     navigationController->pushViewController(editor, true);
// The send callback receives the painted picture (opaque, at the picture's own resolution, never below the
// screen's scale); the page stays open, so the opener pops or dismisses it itself. An opener that wants the picture
// stored as an edited photo calls editPhotoItemWithImage, which writes the PNG into the signed-in member's image
// folder and answers the ATEditPhotoItem of that file. Cancel leaves at once when nothing can be undone; otherwise
// it asks "编辑尚未保存，确定要退出吗？" ("取消" / "退出"), and "退出" pops the page.
//
// The page hides the status bar and the navigation bar and turns the back swipe off while it is on top. The undo
// store is emptied whenever the page leaves its navigation stack (by cancel, by the opener, or when it is
// destroyed), so snapshots never carry over to the next picture. Main thread only.
#pragma once

#include "MainMudule/MessageModule/Chatting/IDConversationPickerItems.h"
#include "MainMudule/MessageModule/Paint/IDPaintControllerView.h"
#include "packages/navbar/PageBarPreferences.h"
#include "uikit/controllers/UIViewController.h"

#include <functional>

class IDPaintMainController : public UIViewController {
public:
    ~IDPaintMainController() override;
    const char* className() const override { return "IDPaintMainController"; }

    UIImagePtr editImage;
    std::function<void(const UIImagePtr& painted)> didClickSendPaintedImageBlock;
    const std::shared_ptr<IDPaintControllerView>& paintControllerView() const { return paintControllerView_; }

    // Stores `image` as a PNG named like "<12 hex digits>.PNG" in the signed-in member's image folder and answers
    // its record (name, path, byte count, width and height in whole points). A picture that cannot be encoded
    // answers a record with an empty path.
    static ATEditPhotoItem editPhotoItemWithImage(const UIImagePtr& image);

    bool prefersStatusBarHidden() const override { return true; }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void didMoveToParentViewController(UIViewController* parent) override;

private:
    void cancelEditing(bool canUndo);
    void leaveEditor();
    std::shared_ptr<IDPaintControllerView> paintControllerView_;
    PageBarPreferences::Saved pageBar_;
};
