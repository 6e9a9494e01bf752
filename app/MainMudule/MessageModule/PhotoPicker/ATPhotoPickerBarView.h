// ATPhotoPickerBarView: the bar under the picker's grid and the preview pager: "预览", "编辑", the "原图" toggle and
// the done button with the selected count. It holds no selection: the owner tells it the counts and it enables the
// buttons and pops the count; taps go to the delegate (the toggle flips itself first). Main thread only.
#pragma once

#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerConfig.h"
#include "uikit/controls/UIButton.h"
#include "uikit/controls/UILabel.h"
#include "uikit/views/UIView.h"

#include <memory>

class ATPhotoPickerBarViewDelegate {
public:
    virtual ~ATPhotoPickerBarViewDelegate() = default;
    virtual void bottomBarDidClickEditBtn() = 0;
    virtual void bottomBarDidClickOriginalBtn() = 0;
    virtual void bottomBarDidClickDoneBtn() = 0;
    virtual void bottomBarDidClickPreviewBtn() {}
};

class ATPhotoPickerBarView : public UIView {
public:
    // previewHidden: no "预览" at all ("编辑" takes its place). Made through create, which wires the buttons.
    ATPhotoPickerBarView(CGRect frame, bool previewHidden, bool editEnabled,
                         std::shared_ptr<ATPhotoPickerConfig> config);
    static std::shared_ptr<ATPhotoPickerBarView> create(CGRect frame, bool previewHidden, bool editEnabled,
                                                        std::shared_ptr<ATPhotoPickerConfig> config);
    const char* className() const override { return "ATPhotoPickerBarView"; }

    std::weak_ptr<ATPhotoPickerBarViewDelegate> delegate;

    void refreshBarViewState(std::size_t all, std::size_t photos, std::size_t videos, bool photoEditable,
                             bool videoEditable);
    void configOriginalBtnSelected(bool selected);
    void canEdit(bool enabled);

    const std::shared_ptr<UIButton>& preViewBtn() const { return preViewBtn_; }
    const std::shared_ptr<UIButton>& editBtn() const { return editBtn_; }
    const std::shared_ptr<UIButton>& originalBtn() const { return originalBtn_; }
    const std::shared_ptr<UIButton>& doneBtn() const { return doneBtn_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }
    const std::shared_ptr<UIView>& doneLine() const { return doneLine_; }

    void layoutSubviews() override;

private:
    std::shared_ptr<UIButton> makeButton(const std::string& title, double width);
    void wireActions();
    void popCount(bool inset);

    std::shared_ptr<ATPhotoPickerConfig> config_;
    std::shared_ptr<UIButton> preViewBtn_, editBtn_, originalBtn_, doneBtn_;
    std::shared_ptr<UILabel> countLabel_;
    std::shared_ptr<UIView> doneLine_;
    std::shared_ptr<UIView> separator_;
};
