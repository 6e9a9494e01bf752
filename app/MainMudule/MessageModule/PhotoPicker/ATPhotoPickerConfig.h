// ATPhotoPickerConfig: how one run of the photo picker behaves: the media kinds offered, the limits, the accepted
// video lengths, editing, the hand-off mode, the grid's columns and thumbnail sharpness, and the controls' title and
// colours. The opener fills one and hands it to the picker, which shares the same object with its model, cells, bar
// and pages (nothing copies it after that). Defaults follow the main screen's width at construction.
//
// photoMaxNum is derived: after setMaxNum or setVideoMaxNum it is maxNum − videoMaxNum (zero or negative when the
// video limit is not below the total; nothing clamps it); setPhotoMaxNum overrides it until the next of those two.
// Assigning maxNum or videoMaxNum directly keeps the derivation too. Main thread; the model reads it from its
// listing queue while the screen is open, and the app never changes it once handed over.
#pragma once

#include "uikit/drawing/UIColor.h"

#include <cstdint>
#include <optional>
#include <string>

struct ATPhotoPickerConfig {
    ATPhotoPickerConfig();

    std::uint64_t type = 0;                   // 0 photos, 1 videos, 2 both (the mixed mode)
    std::uint64_t selectedStatusViewType = 0; // 0 multiple selection, 1 video preview, 2 single pick
    bool isSendWithoutOperation = false;      // true: library references (reference mode); false: stored files
    std::int64_t statusBarStyle = 1;
    bool creationDateSort = false;
    bool videoCanEdit = true;
    bool photoCanEdit = true;
    bool reverseDate = false;
    std::int64_t rowCount = 4;
    std::int64_t maxNum = 10;
    std::int64_t videoMaxNum = 1;
    bool lookGifPhoto = true;
    bool lookLivePhoto = false;
    bool selectTogether = true;
    double videoMaxDuration = 7200;
    double videoMinDuration = 0;
    bool downloadICloudAsset = true;
    bool filtrationICloudAsset = false;
    double clarityScale = 1.5;
    std::string btnTitle = "发送";
    UIColor badgeNumColor = UIColor::whiteColor();
    UIColor badgeNumDisableColor = UIColor::whiteColor();

    void setMaxNum(std::int64_t value);
    void setVideoMaxNum(std::int64_t value);
    void setPhotoMaxNum(std::int64_t value);
    std::int64_t photoMaxNum() const { return photoMaxNumOverride_.value_or(maxNum - videoMaxNum); }
    // A value above 0 is kept; 0 or less stores the screen's default.
    void setClarityScale(double value);
    // 1: one video at most, mixed mode, together; 2: one photo, photos only; other values are only stored.
    void setSelectedStatusViewType(std::uint64_t value);
    void setBtnTitle(const std::string& title) { btnTitle = title; }

    // The screen defaults (by the main screen's width: 320, 375 or other).
    static std::int64_t defaultRowCount();
    static double defaultClarityScale();

private:
    std::optional<std::int64_t> photoMaxNumOverride_;
};
