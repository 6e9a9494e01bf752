// ATWorkTaskHelper: what the work-task screens share: label and tag looks, the avatar loader (web addresses only;
// anything else keeps the placeholder), the masked-call confirmation, the real-name tap rule, the "#"-joined text of
// the chosen tags, the state texts of the three kinds of task rows, the request channel, the rating submit of both
// task details, the UTF-16 cut of typed text, the navigation bar the pages show on appearing, and the names of the
// screens' broadcasts.
//
// Class-level operations; main thread only.
#pragma once

#include "Shared/ATPagedListLoader.h"
#include "WorkTasks/Records/ATEvaluateTagItem.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIImageView.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIColor.h"
#include "uikit/drawing/UIImage.h"
#include "uikit/text/UIFont.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ATEvaluateFormView;
struct ATOrderDetailItem;

inline constexpr const char* ATPageRefreshOfRecruitWorkerStatusChangeNoti =
    "ATPageRefreshOfRecruitWorkerStatusChangeNoti";
inline constexpr const char* ATPageRefreshOfGrabOrderStatusChangeNoti = "ATPageRefreshOfGrabOrderStatusChangeNoti";
inline constexpr const char* ATPageRefreshOfAuthStatusChangeNoti = "ATPageRefreshOfAuthStatusChangeNoti";

class ATWorkTaskHelper {
public:
    struct StateLook {
        std::string text;
        UIColor colour;
    };

    static std::shared_ptr<UILabel> label(const UIFont& font, const UIColor& colour, int lines = 1);
    static UIColor hex(const char* text);
    // One device pixel.
    static double hairline();

    // Loads an http(s) avatar into the view over the placeholder; any other address keeps the placeholder.
    static void setAvatar(const std::shared_ptr<UIImageView>& view, const std::string& url);

    // The look of a profile's received tags (14 pt grey outline) and of the rating form's tags (13 pt; `rated` the
    // orange look of a given rating).
    static nlohmann::json profileTagStyle(const std::string& title);
    static nlohmann::json ratingTagStyle(const std::string& title, bool rated);

    // The selected tags' titles in list order joined with "#" ("" when none is selected).
    static std::string selectedTagText(const std::vector<std::shared_ptr<ATEvaluateTagItem>>& tags);
    // A tag list made from a given rating's "#"-joined text, empty pieces skipped.
    static std::vector<std::shared_ptr<ATEvaluateTagItem>> tagsFromText(const std::string& joined);

    // "请使用当前登录手机号(phone)进行拨打..." with "取消" and "确定"; "确定" asks for the masked number of
    // `contactId` with its HUD on `hudView` and dials it.
    static void presentCallAlert(UIViewController& presenter, const std::string& contactId,
                                 const std::shared_ptr<UIView>& hudView);
    // The banner's tap rule by the account's authStatus at the moment: 0 the reminder page, whose action presents
    // the ID-card step from `host`; 2 "等待审核中" for 1.2 s; anything else nothing.
    static void authClick(UIViewController& host);
    // Whether the signed-in account is verified (authStatus 1).
    static bool isVerified();

    // Row states: the post screen's recent tasks, the employer's records, the worker's records.
    static StateLook recentTaskState(int status, bool bossEvaluated);
    static StateLook employerRecordState(int status);
    static StateLook workerRecordState(int status, bool workerEvaluated);

    // "accept_evaluate_num" and "accept_finished_num" of a list answer's "statistics": 0 when missing, unreadable or
    // not an object; negative counts read 0 and counts past the int range are capped.
    static std::pair<int, int> statisticsOf(const nlohmann::json& data);

    // The height of `text` wrapped at `width` in `font` (at least `minimum`), kept per text, width and size so a
    // list lays out its rows without measuring the same address twice.
    static double wrappedHeight(const std::string& text, const UIFont& font, double width, double minimum);

    // Who gives a rating: the employer rates the worker (bossEvaluateInfo, isBossEvaluate; the employer's lists hear
    // ATPageRefreshOfRecruitWorkerStatusChangeNoti) or the worker rates the employer (workerEvaluateInfo,
    // isWorkerEvaluate; ATPageRefreshOfGrabOrderStatusChangeNoti).
    enum class RatingSide { employer, worker };
    // Sends the rating `form` holds for `task` ("qly.work.evaluateWorkTask": level and "#"-joined tags) with the
    // activity HUD on `page`'s view; nothing is sent when the form cannot commit. A failure shows the server's
    // message. On success the side's broadcast is posted and, while `page` is alive, the rating is recorded in
    // `task` (status 2, the side's rated flag), `rated` runs (the page shows its rated layout) and "评价成功" shows.
    static void submitRating(UIViewController& page, const ATEvaluateFormView& form,
                             const std::shared_ptr<ATOrderDetailItem>& task, RatingSide side,
                             std::function<void()> rated);

    // Loads task `taskId` as `side` sees it ("qly.work.getWorkTaskInfo", role 1 or 2, with the rating tags) and, while
    // `page` is alive, hands the record to `loaded` (an answer without "task_id" keeps `taskId`). A failed or
    // unreadable answer covers `page`'s view with the load placeholder, whose tap removes it and loads again.
    static void loadTaskDetail(UIViewController& page, const std::string& taskId, RatingSide side,
                               std::function<void(std::shared_ptr<ATOrderDetailItem>)> loaded);

    // Shows `page`'s navigation bar, which the pages below may hide, tinted `tint` (the work-task pages' appearing).
    static void showNavigationBar(UIViewController& page, const UIColor& tint, bool animated);

    // The request channel as a paged list's sender.
    static ATPagedListLoader::Sender sender();
    // `text` cut to at most `units` UTF-16 code units, never inside a surrogate pair.
    static std::string limitUTF16(const std::string& text, std::size_t units);
};
