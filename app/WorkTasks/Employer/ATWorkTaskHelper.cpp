// What the work-task screens share.
#include "WorkTasks/Employer/ATWorkTaskHelper.h"

#include "Classes/Manager/Account/ATAccount.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "LoginModule/ATAccountManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/AuthModule/ATAuthCardController.h"
#include "MainMudule/AuthModule/ATAuthRemindController.h"
#include "Shared/ATNavigationController.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "Shared/UIView+YFPlaceholder.h"
#include "WorkTasks/Employer/ATEvaluateFormView.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "WorkTasks/Records/ATWorkUserInfoItem.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "packages/webimage/UIImageView+WebCache.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/controls/UILabel.h"
#include "uikit/drawing/UIScreen.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

// Gives the work-task screens their common looks, alerts, measurements and server calls. The plain
// helpers turn a status, a tag list or a text into a look, JSON or a number and touch no page. The
// request helpers take a page by reference but keep just a weak pointer to it, so an answer that
// comes after the page has closed finds nothing to update. A submitted rating goes out as text
// joined with "#", and the same form is turned back into tags when a given rating is displayed.
// The placeholder image and the table of measured heights are shared by all callers.
std::shared_ptr<UILabel> ATWorkTaskHelper::label(const UIFont& font, const UIColor& colour, int lines) {
    auto l = std::make_shared<UILabel>();
    l->setFont(font);
    l->setTextColor(colour);
    l->setNumberOfLines(lines);
    return l;
}

UIColor ATWorkTaskHelper::hex(const char* text) {
    return UIColor_colorWithHexString(text, 1);
}

double ATWorkTaskHelper::hairline() {
    // A scale of 3 gives a third of a point; a scale of 0 falls back to 1 instead of dividing by
    // zero.
    const double scale = UIScreen::mainScreen().scale();
    return scale > 0 ? 1 / scale : 1;
}

void ATWorkTaskHelper::setAvatar(const std::shared_ptr<UIImageView>& view, const std::string& url) {
    // Built on the first call and then shared by every avatar.
    static const UIImagePtr placeholder = UIImage_imageWithColor(UIColor_commonBackgroundColor());
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (web) {
        sd_setImageWithURL(view, url, placeholder);
        return;
    }
    // A reused view may still be waiting for the picture of its former row. SDWebImage keeps one
    // load per view, so starting an empty one takes the place of the old one.
    sd_setImageWithURL(view, std::string(), placeholder);
    // Set directly as well, so the view has the placeholder however the empty address is handled.
    view->setImage(placeholder);
}

// The numbers are passed as text, like the colours. The selected colours equal the normal ones, so
// selecting a profile tag does not change its fill or title colour.
nlohmann::json ATWorkTaskHelper::profileTagStyle(const std::string& title) {
    return {{"title", title},
            {"fontSize", "14"},
            {"itemColor", "#FFFFFF"},
            {"titleColor", "#666666"},
            {"itemSelectColor", "#FFFFFF"},
            {"titleSelectColor", "#666666"},
            {"itemBorderColor", "#B2B2B2"},
            {"itemBorderWidth", "0.5"},
            {"itemRadius", "12"}};
}

// `rated` changes just the unselected title and border. The selected look is orange in both cases,
// so a tag of a given rating looks chosen without being marked as selected.
nlohmann::json ATWorkTaskHelper::ratingTagStyle(const std::string& title, bool rated) {
    return {{"title", title},
            {"fontSize", "13"},
            {"itemColor", "#FFFFFF"},
            {"titleColor", rated ? "#FF7800" : "#999999"},
            {"itemSelectColor", "#FFFFFF"},
            {"titleSelectColor", "#FF7800"},
            {"itemBorderColor", rated ? "#FF7800" : "#B2B2B2"},
            {"selectItemBorderColor", "#FF7800"},
            {"itemBorderWidth", "0.5"},
            {"itemRadius", "2"}};
}

std::string ATWorkTaskHelper::selectedTagText(const std::vector<std::shared_ptr<ATEvaluateTagItem>>& tags) {
    // A "#" follows each chosen title and the last one is dropped at the end: with A and C chosen
    // from A, B, C the text grows to "A#C#" and ends as "A#C".
    std::string text;
    for (const auto& tag : tags)
        if (tag && tag->isSelected)
            text += tag->title + "#";
    // With nothing chosen the text is empty, and removing a character from an empty string is
    // undefined.
    if (!text.empty())
        text.pop_back();
    return text;
}

std::vector<std::shared_ptr<ATEvaluateTagItem>> ATWorkTaskHelper::tagsFromText(const std::string& joined) {
    std::vector<std::shared_ptr<ATEvaluateTagItem>> tags;
    for (auto& piece : ATWorkUserInfoItem::tagsOf(joined)) {
        // Only the title is filled in; the selection flag keeps its default, so the look has to
        // come from ratingTagStyle with `rated` set.
        auto tag = std::make_shared<ATEvaluateTagItem>();
        tag->title = std::move(piece);
        tags.push_back(tag);
    }
    return tags;
}

void ATWorkTaskHelper::presentCallAlert(UIViewController& presenter, const std::string& contactId,
                                        const std::shared_ptr<UIView>& hudView) {
    auto account = ATAccountManager::currentAccount();
    // The number is just shown in the message. A missing account or phone leaves the brackets
    // empty and the alert still appears.
    const std::string phone = account && account->phone ? *account->phone : std::string();
    auto alert = AlertSheetController_factoryCommonAlertCtl("请使用当前登录手机号(" + phone +
                                                            ")进行拨打，其他手机号拨打将无法接通。");
    alert->addAction(AlertSheetAction_commonAction("取消"));
    // The alert does not keep the HUD's view alive. If the view has gone by the time "确定" is
    // tapped, no request is sent.
    std::weak_ptr<UIView> weakHud = hudView;
    alert->addAction(AlertSheetAction_commonAction("确定", [contactId, weakHud](AlertSheetAction&) {
        if (auto hud = weakHud.lock())
            ATControllerPushHelper::reqForVirtualPhoneWithContactId(contactId, hud);
    }));
    presenter.presentViewController(alert, true);
}

bool ATWorkTaskHelper::isVerified() {
    auto account = ATAccountManager::currentAccount();
    // Without a signed-in account the answer is false.
    return account && account->authStatus == 1;
}

void ATWorkTaskHelper::authClick(UIViewController& host) {
    auto account = ATAccountManager::currentAccount();
    // No account counts as 0 and therefore leads to the reminder page.
    const auto status = account ? account->authStatus : 0;
    if (status == 2) {
        at_showMessageWithGestureEnable(host.view(), "等待审核中", 1.2);
        return;
    }
    // An account with status 1, or any value other than 0 and 2, ends here without a reaction.
    if (status != 0)
        return;
    auto remind = std::make_shared<ATAuthRemindController>();
    // The host presents the reminder and the reminder stores this block, so a strong pointer here
    // could keep both alive in a circle.
    std::weak_ptr<UIViewController> weakHost = strongSelf(&host);
    remind->setAuthBtnClickBlock([weakHost] {
        if (auto h = weakHost.lock())
            h->presentViewController(ATNavigationController::create(std::make_shared<ATAuthCardController>()), true);
    });
    host.presentViewController(remind, false);
}

namespace {

// The looks of the task states, one per state text.
ATWorkTaskHelper::StateLook timedOutLook() {
    return {"已超时", UIColor_textLightGrayColor()};
}
ATWorkTaskHelper::StateLook cancelledLook() {
    return {"已取消", UIColor_textLightGrayColor()};
}
ATWorkTaskHelper::StateLook waitingLook() {
    return {"待接单", ATWorkTaskHelper::hex("#5B6A91")};
}
ATWorkTaskHelper::StateLook takenLook() {
    return {"待完工", ATWorkTaskHelper::hex("#EC5132")};
}
ATWorkTaskHelper::StateLook toRateLook() {
    return {"待评价", ATWorkTaskHelper::hex("#FF7800")};
}
ATWorkTaskHelper::StateLook doneLook() {
    return {"已完成", ATWorkTaskHelper::hex("#4BB435")};
}

} // namespace

ATWorkTaskHelper::StateLook ATWorkTaskHelper::recentTaskState(int status, bool bossEvaluated) {
    // A posted task nobody has taken yet waits; every other state reads as in the worker's records.
    if (status == 0)
        return waitingLook();
    // workerRecordState has no case for 0 and would call such a task "已完成", which is why 0 is
    // handled first. The employer's flag takes the place of the worker's: status 2 with
    // bossEvaluated false reads "待评价".
    return workerRecordState(status, bossEvaluated);
}

// Both -2 and -1 read as cancelled here, while the worker's records show -2 as timed out. Status 2
// asks for a rating whatever has been rated, and any value not listed, such as 3, reads as done.
ATWorkTaskHelper::StateLook ATWorkTaskHelper::employerRecordState(int status) {
    switch (status) {
        case -2:
        case -1:
            return cancelledLook();
        case 0:
            return waitingLook();
        case 1:
            return takenLook();
        case 2:
            return toRateLook();
        default:
            return doneLook();
    }
}

// Status 2 depends on the flag: unrated it reads "待评价", rated it falls through to "已完成". Unlisted
// values, 0 among them, also read as done.
ATWorkTaskHelper::StateLook ATWorkTaskHelper::workerRecordState(int status, bool workerEvaluated) {
    switch (status) {
        case -2:
            return timedOutLook();
        case -1:
            return cancelledLook();
        case 1:
            return takenLook();
        case 2:
            if (!workerEvaluated)
                return toRateLook();
            [[fallthrough]];
        default:
            return doneLook();
    }
}

void ATWorkTaskHelper::submitRating(UIViewController& page, const ATEvaluateFormView& form,
                                    const std::shared_ptr<ATOrderDetailItem>& task, RatingSide side,
                                    std::function<void()> rated) {
    // The form has to be asked first, because the chosen level is dereferenced right below.
    if (!task || !form.canCommit())
        return;
    // Level and tags are copied out now; the form is a plain reference and may be gone when the
    // answer arrives.
    const std::int32_t level = form.selectEvaluateItem()->type;
    const std::string tags = form.selectedTagText();
    at_showActivity(page.view());
    std::weak_ptr<UIViewController> weak = strongSelf(&page);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.evaluateWorkTask",
        {{"task_id", task->taskId}, {"evaluation", std::to_string(level)}, {"evaluation_tag", tags}},
        [weak, task, side, level, tags, rated = std::move(rated)](unsigned status, std::int32_t,
                                                                  const std::optional<std::string>& message,
                                                                  const std::optional<nlohmann::json>&) {
            auto self = weak.lock();
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (self)
                    at_showError(self->view(), message, 1.2);
                return;
            }
            // The broadcast goes out before the page is checked, so the lists hear of the rating
            // even if the page was closed while waiting.
            const bool byEmployer = side == RatingSide::employer;
            NSNotificationCenter::defaultCenter().postNotificationName(
                byEmployer ? ATPageRefreshOfRecruitWorkerStatusChangeNoti : ATPageRefreshOfGrabOrderStatusChangeNoti);
            if (!self)
                return;
            // The same record that the caller holds is updated, since the callback shares
            // ownership of `task`.
            auto given = std::make_shared<ATEvaluateInfoItem>();
            given->type = level;
            given->evaluationTag = tags;
            (byEmployer ? task->bossEvaluateInfo : task->workerEvaluateInfo) = given;
            (byEmployer ? task->isBossEvaluate : task->isWorkerEvaluate) = true;
            // Together with the rated flag this makes the worker's row read "已完成" by
            // workerRecordState.
            task->status = 2;
            // Runs after the record is updated, so the page can lay itself out from the new
            // values. An empty callback is allowed here.
            if (rated)
                rated();
            at_showSuccess(self->view(), std::string("评价成功"), 1.2);
        });
}

void ATWorkTaskHelper::loadTaskDetail(UIViewController& page, const std::string& taskId, RatingSide side,
                                      std::function<void(std::shared_ptr<ATOrderDetailItem>)> loaded) {
    std::weak_ptr<UIViewController> weak = strongSelf(&page);
    const char* role = side == RatingSide::employer ? "1" : "2";
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.getWorkTaskInfo", {{"task_id", taskId}, {"role", role}, {"evaluateTagCfg", "1"}},
        [weak, taskId, side, loaded = std::move(loaded)](unsigned status, std::int32_t,
                                                         const std::optional<std::string>&,
                                                         const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            // A failed request, a missing body and unreadable data all end as no item and share
            // the retry path below.
            auto item = status == ATUdpNetwork::kStatusSuccess && data ? ATOrderDetailItem::keyTable().fromJson(*data)
                                                                       : std::nullopt;
            if (!item) {
                // The tap handler takes its own copy of `loaded`, so the load can be repeated as
                // often as it fails.
                yf_showPlaceholderViewWithType(self->view(), 1, [weak, taskId, side, loaded] {
                    if (auto again = weak.lock()) {
                        // Removed before the new load, so a second failure does not put one
                        // placeholder on top of another.
                        yf_removePlaceholderView(again->view());
                        loadTaskDetail(*again, taskId, side, loaded);
                    }
                });
                return;
            }
            if (item->taskId.empty())
                item->taskId = taskId;
            // `loaded` is called without a test and must hold a function; an empty one would
            // throw.
            loaded(std::make_shared<ATOrderDetailItem>(std::move(*item)));
        });
}

void ATWorkTaskHelper::showNavigationBar(UIViewController& page, const UIColor& tint, bool animated) {
    auto* nav = page.navigationController();
    if (!nav)
        return;
    nav->setNavigationBarHidden(false, animated);
    nav->navigationBar()->setBarTintColor(tint);
}

ATPagedListLoader::Sender ATWorkTaskHelper::sender() {
    // Captures nothing, so the returned sender may outlive whoever asked for it.
    return [](const std::string& method, const nlohmann::json& parameters, ATPagedListLoader::Completion done) {
        ATUdpNetwork::shared()->reqWithInterface(method, parameters, std::move(done));
    };
}

std::string ATWorkTaskHelper::limitUTF16(const std::string& text, std::size_t units) {
    return Utf16::truncate(text, units);
}

std::pair<int, int> ATWorkTaskHelper::statisticsOf(const nlohmann::json& data) {
    if (!data.is_object())
        return {0, 0};
    auto it = data.find("statistics");
    if (it == data.end() || !it->is_object())
        return {0, 0};
    // A missing or unreadable count reads 0, -3 becomes 0 and 3000000000 becomes 2147483647. The
    // limits are applied in 64 bits, before the value is narrowed to int.
    auto count = [&](const char* key) {
        auto v = it->find(key);
        const auto n = v == it->end() ? std::nullopt : Json::toInt64(*v);
        return int(std::clamp<std::int64_t>(n.value_or(0), 0, INT_MAX));
    };
    // The order matters to callers: the evaluated count comes first, the finished count second.
    return {count("accept_evaluate_num"), count("accept_finished_num")};
}

double ATWorkTaskHelper::wrappedHeight(const std::string& text, const UIFont& font, double width, double minimum) {
    static std::unordered_map<std::string, double> measured; // main thread only
    // Past 2048 entries the whole table is dropped and fills up again. This has to happen before
    // the lookup, as clearing would invalidate the iterator.
    if (measured.size() > 2048)
        measured.clear();
    // `minimum` is left out of the key and applied on return, so callers with different minimums
    // share one measurement.
    const std::string key = std::to_string(font.pointSize()) + "|" + std::to_string(width) + "|" + text;
    auto it = measured.find(key);
    if (it == measured.end()) {
        UILabel probe;
        probe.setFont(font);
        probe.setNumberOfLines(0);
        probe.setText(text);
        it = measured.emplace(key, probe.sizeThatFits(CGSizeMake(width, 10000)).height).first;
    }
    return std::max(minimum, it->second);
}
