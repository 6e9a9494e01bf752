// Media helpers of the picker.
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPickerHelper.h"

#include "Classes/Manager/Message/IDMessageUtility.h"
#include "foundation/NSFileManager.h"
#include "uikit/drawing/UIScreen.h"

#include <cstdio>
#include <map>

namespace {

// The saving operations report no failure: the file is checked instead (names are unique, so a file of that name
// and length is the one just written).
std::optional<std::string> stored(const std::string& path, const std::vector<std::uint8_t>& data) {
    // An unreadable size counts the same as a wrong one, so callers see a single kind of failure.
    auto size = NSFileManager::defaultManager().fileSizeAtPath(path);
    if (!size.ok() || size.value() != data.size())
        return std::nullopt;
    return path;
}

} // namespace

// Seconds are padded through the choice of format, minutes never: 125 gives m = 2, r = 5 and
// "2:05", while 3725 stays in minutes as "62:05".
std::string ATPhotoPickerHelper::getVideoTimeFromDurationSecond(std::int64_t s) {
    char text[48];
    if (s < 0)
        s = 0;
    if (s <= 9)
        std::snprintf(text, sizeof text, "00:0%lld", static_cast<long long>(s));
    else if (s <= 59)
        std::snprintf(text, sizeof text, "00:%lld", static_cast<long long>(s));
    else {
        long long m = s / 60, r = s - 60 * m;
        std::snprintf(text, sizeof text, r <= 9 ? "%lld:0%lld" : "%lld:%lld", m, r);
    }
    return text;
}

std::string ATPhotoPickerHelper::transFormAlbumTitle(const std::string& title) {
    static const std::map<std::string, std::string> table{
        {"Bursts", "连拍快照"},      {"Recently Added", "最近添加"},
        {"Screenshots", "屏幕快照"}, {"Camera Roll", "相机胶卷"},
        {"Selfies", "自拍"},         {"My Photo Stream", "我的照片流"},
        {"Videos", "视频"},          {"All Photos", "所有照片"},
        {"Slo-mo", "慢动作"},        {"Recently Deleted", "最近删除"},
        {"Favorites", "个人收藏"},   {"Panoramas", "全景照片"},
    };
    // The match is exact, so a title that is already translated falls through unchanged and a
    // second call does no harm.
    auto it = table.find(title);
    return it == table.end() ? title : it->second;
}

std::string ATPhotoPickerHelper::getBytesFromDataLength(std::int64_t n) {
    char text[48];
    // The M form starts just above a tenth of 1048576, which keeps it from ever showing "0.0M":
    // 104857 prints "102K", while 104858 gives 102 whole kilobytes, 0.0996, and prints "0.1M".
    if (n < 1024)
        std::snprintf(text, sizeof text, "%lldB", static_cast<long long>(n));
    else if (n < 104858)
        std::snprintf(text, sizeof text, "%0.0fK", double(n) / 1024.0);
    else
        std::snprintf(text, sizeof text, "%0.1fM", double(n / 1024) / 1024.0);
    return text;
}

std::string ATPhotoPickerHelper::contentTypeForImageData(const std::vector<std::uint8_t>& data) {
    return PHPhotoLibrary::contentTypeForImageData(data);
}

std::string ATPhotoPickerHelper::createHashName(const std::string& name) {
    return IDMessageUtility::createHashName(name);
}

std::optional<std::string> ATPhotoPickerHelper::saveImageData(const std::vector<std::uint8_t>& data,
                                                              const std::string& name) {
    // The write happens while the argument is evaluated, so the file is in place before stored()
    // measures it.
    return stored(IDMessageUtility::saveImageData(data, name), data);
}

std::optional<std::string> ATPhotoPickerHelper::saveSmallImageData(const std::vector<std::uint8_t>& data,
                                                                   const std::string& name) {
    return stored(IDMessageUtility::saveSmallImageData(data, name), data);
}

CGSize ATPhotoPickerHelper::calculateDisplaySize(const UIImagePtr& image) {
    if (!image)
        return CGSizeMake(0, 0);
    CGSize s = image->size();
    double iw = s.width, ih = s.height;
    CGSize screen = UIScreen::mainScreen().bounds().size;
    double SW = screen.width, SH = screen.height;
    // Both sides must be positive before the ratios below divide by them.
    if (iw <= 0 || ih <= 0)
        return CGSizeMake(0, 0);
    // Long strips fill the screen's width and may run past its height: on a 390 x 844 screen, 1000
    // x 3000 becomes 390 x 1170. Strips narrower than a third of the screen go on to the height
    // rule instead.
    if (ih / iw >= 2.5 && iw >= SW / 3)
        return CGSizeMake(SW, SW * ih / iw);
    if (iw > SW) {
        // Fitting the height can still leave the width too large, hence the second scaling: 800 x
        // 1600 on 390 x 844 gives w = 422, so the result is 390 x 780.
        if (ih > SH && ih > iw) {
            double w = iw * SH / ih;
            return w > SW ? CGSizeMake(SW, SH * SW / w) : CGSizeMake(w, SH);
        }
        return CGSizeMake(SW, ih * SW / iw);
    }
    // The width already fits here, so only the height can force a reduction: 380 x 900 becomes
    // about 356 x 844.
    if (ih > SH)
        return CGSizeMake(iw * SH / ih, SH);
    return CGSizeMake(iw, ih);
}
