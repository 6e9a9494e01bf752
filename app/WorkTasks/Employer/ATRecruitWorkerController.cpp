// The post-a-task page: the form, posting, the recent tasks and the real-name banner.
#include "WorkTasks/Employer/ATRecruitWorkerController.h"

#include "Classes/Network/ATInterfaceConfig.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "Classes/Network/Messaging/ATMessageCenterNotifications.h"
#include "Classes/Screens/ATWebViewController.h"
#include "Shared/ATDateHelper.h"
#include "Shared/ATGradientButton.h"
#include "Shared/UIButton+ATAdditions.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "WorkTasks/Employer/ATRecruitWorkerDetailController.h"
#include "WorkTasks/Employer/ATRecruitWorkerRecordController.h"
#include "WorkTasks/Employer/ATWorkTaskHelper.h"
#include "WorkTasks/Location/ATLocationSearchController.h"
#include "foundation/Clock.h"
#include "foundation/NSCalendar.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/WeakSelf.h"
#include "packages/alert/AlertSheetController.h"
#include "packages/datepicker/WheelDatePicker.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/views/UITapGestureRecognizer.h"

#include <cmath>
#include <cstdio>

namespace {

using H = ATWorkTaskHelper;

// The calendar of the device's time zone (the app's, not the host machine's): it follows the zone at every call.
NSCalendar& deviceCalendar() {
    // The calendar is built on the first call and then shared by both day conversions below.
    static NSCalendar calendar;
    return calendar;
}

std::shared_ptr<UIButton> textButton(const char* title, const UIColor& colour) {
    auto b = UIButton::buttonWithType(UIButtonType::custom);
    b->setTitle(std::string(title), UIControlStateNormal);
    b->setTitleColor(colour, UIControlStateNormal);
    b->titleLabel()->setFont(UIFont::systemFontOfSize(15));
    b->setImage(UIImage::imageNamed("icon_common_cell_indicator_gray"), UIControlStateNormal);
    setImagePositionWithType(*b, 1, 4);
    return b;
}

} // namespace

// Used to turn stored seconds back into a picker day: once for today's lower limit and once for
// the day chosen earlier.
WheelDate ATRecruitWorkerController::deviceDayOf(std::int64_t seconds) {
    const NSDateComponents c = deviceCalendar().components(NSDate::dateWithTimeIntervalSince1970(double(seconds)));
    return {c.year, c.month, c.day};
}

// Only the year, month and day are filled in, so the time of day plays no part in what the caller
// passes. This is the counterpart of deviceDayOf, which lets a stored choice be shown again in the
// picker.
std::optional<std::int64_t> ATRecruitWorkerController::deviceDayStart(int year, int month, int day) {
    NSDateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    auto date = deviceCalendar().dateFromComponents(c);
    if (!date)
        return std::nullopt;
    // Floor rounds towards the earlier second for times before 1970 too: -0.5 becomes -1, where a
    // plain cast would give 0.
    return std::int64_t(std::floor(date->timeIntervalSince1970));
}

void ATRecruitWorkerController::viewDidLoad() {
    UIViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_commonBackgroundColor());
    // The views must exist before the requests start and the observers are added, because their
    // handlers touch the rows, the record card and the banner.
    buildViews();
    // The trades are fetched quietly in advance so that the first tap on the trade row can usually
    // open the sheet at once. If this fails nothing is shown, and that tap asks again with a
    // visible indicator.
    reqWorkListInfoWithHud(false);
    reqForRecordList();
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    auto& center = NSNotificationCenter::defaultCenter();
    center.addObserver(weak, ATPageRefreshOfAuthStatusChangeNoti, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->authStatusChangeNoti();
    });
    // When an order is grabbed, the recent tasks are fetched again, since the state shown in their
    // rows may have changed.
    center.addObserver(weak, ATMessageCenterOfOrderGrabbed, [weak](const NSNotification&) {
        if (auto self = weak.lock())
            self->reqForRecordList();
    });
}

void ATRecruitWorkerController::buildViews() {
    UIView& root = *view();
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    // Wraps a member function as an action that does nothing once the page is gone. The generic
    // parameter lets the same helper serve both tap recognizers and buttons, whose handlers
    // receive different sender types.
    auto on = [weak](void (ATRecruitWorkerController::*action)()) {
        return [weak, action](auto&) {
            if (auto self = weak.lock())
                ((*self).*action)();
        };
    };
    band_ = std::make_shared<UIView>();
    band_->setBackgroundColor(UIColor_mainColor());
    // The coloured band is added before the scroll view, so it lies behind it and stays in place
    // while the cards scroll over it.
    root.addSubview(band_);
    scroll_ = UIScrollView::create();
    scroll_->showsVerticalScrollIndicator = false;
    scroll_->showsHorizontalScrollIndicator = false;
    scroll_->keyboardDismissMode = UIScrollViewKeyboardDismissMode::onDrag;
    root.addSubview(scroll_);
    content_ = std::make_shared<UIView>();
    scroll_->addSubview(content_);
    // The banner is created only if the member is unverified at this moment. The content view owns
    // it and authView_ merely watches it, so an empty authView_ also tells the layout that no
    // space is needed.
    if (!H::isVerified()) {
        auto banner = std::make_shared<ATBothWorkAuthView>();
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addAction(on(&ATRecruitWorkerController::authClick));
        banner->addGestureRecognizer(tap);
        content_->addSubview(banner);
        authView_ = banner;
    }
    formCard_ = std::make_shared<UIView>();
    formCard_->setBackgroundColor(UIColor::whiteColor());
    formCard_->layer().setCornerRadius(15);
    formCard_->setClipsToBounds(true);
    content_->addSubview(formCard_);
    // The order of the handlers must match the row types of configType: 0 day, 1 community, 2
    // trade. The loop uses the same index for both.
    void (ATRecruitWorkerController::*taps[])() = {&ATRecruitWorkerController::dateChooseClick,
                                                   &ATRecruitWorkerController::addressChooseClick,
                                                   &ATRecruitWorkerController::professionChooseClick};
    for (int i = 0; i < 3; ++i) {
        rows_[i] = std::make_shared<ATRecruitWorkerCellView>();
        rows_[i]->configType(i, std::nullopt);
        auto tap = std::make_shared<UITapGestureRecognizer>();
        tap->addAction(on(taps[i]));
        rows_[i]->addGestureRecognizer(tap);
        formCard_->addSubview(rows_[i]);
    }
    reportBtn_ = ATGradientButton::create();
    reportBtn_->setTitle(std::string("发单"), UIControlStateNormal);
    reportBtn_->titleLabel()->setFont(UIFont::boldSystemFontOfSize(21));
    reportBtn_->setMCornerRadius(22);
    // Nothing is chosen yet, so the button starts disabled; configEnabelStatus turns it on once
    // the form is complete.
    reportBtn_->setEnabled(false);
    reportBtn_->addAction(on(&ATRecruitWorkerController::reportBtnClicked), UIControlEventTouchUpInside);
    formCard_->addSubview(reportBtn_);
    ruleBtn_ = textButton("发单规则", UIColor_textBlackColor());
    ruleBtn_->addAction(on(&ATRecruitWorkerController::ruleBtnClick), UIControlEventTouchUpInside);
    teachBtn_ = textButton("发单教程", UIColor_textBlackColor());
    teachBtn_->addAction(on(&ATRecruitWorkerController::teachBtnClick), UIControlEventTouchUpInside);
    strip_ = std::make_shared<UIView>();
    strip_->setBackgroundColor(UIColor_tableViewSeparatorColor());
    for (const auto& v :
         {std::static_pointer_cast<UIView>(ruleBtn_), std::static_pointer_cast<UIView>(teachBtn_), strip_})
        formCard_->addSubview(v);
    recordCard_ = std::make_shared<UIView>();
    recordCard_->setBackgroundColor(UIColor::whiteColor());
    recordCard_->layer().setCornerRadius(15);
    recordCard_->setClipsToBounds(true);
    // The card stays hidden, and the layout leaves it out, until setupRecordView receives one or
    // two tasks.
    recordCard_->setHidden(true);
    content_->addSubview(recordCard_);
    recordBtn_ = textButton("查看更多记录", UIColor_textLightGrayColor());
    recordBtn_->addAction(on(&ATRecruitWorkerController::recordBtnClick), UIControlEventTouchUpInside);
    recordCard_->addSubview(recordBtn_);
}

// Stacks the cards from top to bottom, with y as the running bottom edge. For a width of 375
// without the banner, the form starts at 8, is 324 high and ends at 332; two recent tasks add a
// gap of 8 and a card of 200, giving 540, and the bottom margin makes the content 560 high. With
// the banner everything below it starts at 46 instead of 8.
void ATRecruitWorkerController::viewDidLayoutSubviews() {
    UIViewController::viewDidLayoutSubviews();
    const CGSize size = view()->bounds().size;
    const double w = size.width;
    band_->setFrame(CGRectMake(0, 0, w, 90));
    scroll_->setFrame(CGRectMake(0, 0, w, size.height));
    double y = 8;
    if (auto banner = authView_.lock()) {
        banner->setFrame(CGRectMake(9, 8, w - 18, 30));
        y = 8 + 30 + 8;
    }
    const double cardW = w - 18;
    for (int i = 0; i < 3; ++i)
        rows_[i]->setFrame(CGRectMake(0, i * 70, cardW, 70));
    reportBtn_->setFrame(CGRectMake(22, 210 + 10, cardW - 44, 44));
    const double cardH = 210 + 10 + 44 + 60;
    // Wide enough for the title and the chevron at 15 points.
    ruleBtn_->setFrame(CGRectMake(cardW / 4 - 45, cardH - 10 - 40, 90, 40));
    teachBtn_->setFrame(CGRectMake(cardW * 3 / 4 - 45, cardH - 10 - 40, 90, 40));
    strip_->setFrame(CGRectMake(cardW / 2 - 0.25, cardH - 10 - 37, 0.5, 34));
    formCard_->setFrame(CGRectMake(9, y, cardW, cardH));
    y += cardH;
    if (!recordCard_->isHidden()) {
        // A visible card holds one or two rows, so everything but 2 counts as one. This reads
        // recordList, which therefore has to be set before the card is shown and laid out.
        const double rows = recordList.size() == 2 ? 2 : 1;
        const double h = rows * 78 + 44;
        recordCard_->setFrame(CGRectMake(9, y + 8, cardW, h));
        if (auto top = topRecord_.lock())
            top->setFrame(CGRectMake(0, 0, cardW, 78));
        if (auto bottom = bottomRecord_.lock())
            bottom->setFrame(CGRectMake(0, 78, cardW, 78));
        recordBtn_->setFrame(CGRectMake((cardW - 124) / 2, h - 2 - 40, 124, 40));
        y += 8 + h;
    }
    y += 20;
    // The content view and the scroll range get the same height, so the last card can be scrolled
    // fully into view.
    content_->setFrame(CGRectMake(0, 0, w, y));
    scroll_->setContentSize(CGSizeMake(w, y));
}

void ATRecruitWorkerController::dateChooseClick() {
    auto picker = std::make_shared<WheelDatePicker>();
    // Today is worked out at each opening, so a page left open past midnight offers the right
    // first day.
    picker->minimumDate = deviceDayOf(std::int64_t(Clock::wallTimeNow()));
    // Opens the wheel on the earlier choice, if there is one.
    if (selectedDate)
        picker->selectedDate = deviceDayOf(*selectedDate);
    picker->headerColor = UIColor::whiteColor();
    picker->confirmColor = UIColor_textBlackColor();
    picker->selectedRowColor = UIColor_mainColor();
    picker->lineColor = UIColor_mainColor();
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    picker->didChooseDate = [weak](int year, int month, int day, int weekday) {
        if (auto self = weak.lock())
            self->didChooseDate(year, month, day, weekday);
    };
    presentViewController(picker, false);
}

void ATRecruitWorkerController::didChooseDate(int year, int month, int day, int weekday) {
    chosenWeekday_ = weekday;
    // The row shows month, day and weekday but no year: month 3 and day 5 give "3月5日 " followed by
    // the weekday text.
    rows_[0]->configType(0, std::to_string(month) + "月" + std::to_string(day) + "日 " +
                                ATDateHelper::weekTranslateWithWeekday(weekday));
    // If the calendar cannot place the day this becomes empty, and the refresh on the next line
    // then keeps the post button disabled.
    selectedDate = deviceDayStart(year, month, day);
    configEnabelStatus();
}

void ATRecruitWorkerController::addressChooseClick() {
    auto picker = std::make_shared<ATLocationSearchController>();
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    picker->chooseMapPointBlock = [weak](const std::string& name, const std::string& address, double lat, double lon) {
        if (auto self = weak.lock())
            self->didChooseAddress(name, address, lat, lon);
    };
    if (auto* nav = navigationController())
        nav->pushViewController(picker, true);
}

void ATRecruitWorkerController::didChooseAddress(const std::string& name, const std::string& address, double latitude,
                                                 double longitude) {
    // One buffer serves both coordinates: each text is copied into its string before the buffer is
    // written again. The longest valid longitude, "-180.000000", needs 11 characters, well within
    // 64.
    char text[64];
    communityAddress = name;
    communityAddressDetail = address;
    // Six decimals are kept, rounded: 31.8205719 is stored as "31.820572".
    std::snprintf(text, sizeof text, "%.6f", latitude);
    communityLatitude = text;
    std::snprintf(text, sizeof text, "%.6f", longitude);
    communityLongitude = text;
    rows_[1]->configType(1, name);
    configEnabelStatus();
}

void ATRecruitWorkerController::professionChooseClick() {
    // Without trades there is nothing to list, so the tap only starts a new request with an
    // indicator. Its completion fills workList but does not open the sheet; the member taps the
    // row again.
    if (workList.empty()) {
        reqWorkListInfoWithHud(true);
        return;
    }
    auto sheet = AlertSheetController::alertControllerWithTitle("", "", AlertSheetStyle::actionSheet,
                                                                AlertSheetAnimation::fromBottom);
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    // Each action captures its own copy of the trade, so an open sheet stays valid even if a late
    // reply replaces workList.
    for (const auto& role : workList)
        sheet->addAction(AlertSheetAction::actionWithTitle(role.name, AlertSheetActionStyle::defaultStyle,
                                                           [weak, role](AlertSheetAction&) {
                                                               if (auto self = weak.lock())
                                                                   self->didChooseRole(role);
                                                           }));
    sheet->addAction(AlertSheetAction::actionWithTitle("取消", AlertSheetActionStyle::cancel));
    presentViewController(sheet, true);
}

void ATRecruitWorkerController::didChooseRole(const ATRoleChooseItem& role) {
    // The selection is a copy as well, not a pointer into workList, so a later reload of the
    // trades cannot change or invalidate it.
    selectedRoleItem = std::make_shared<ATRoleChooseItem>(role);
    rows_[2]->configType(2, role.name);
    configEnabelStatus();
}

// The flag decides whether the member sees anything of the request: with it the activity view is
// shown, then hidden on success or replaced by the error; without it success and failure both pass
// silently.
void ATRecruitWorkerController::reqWorkListInfoWithHud(bool hud) {
    if (hud)
        at_showActivity(view());
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.member.getUserRoleCfg", {{"is_open", "1"}},
        [weak, hud](unsigned status, std::int32_t, const std::optional<std::string>& message,
                    const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (hud)
                    at_showError(self->view(), message, 1.2);
                return;
            }
            if (hud)
                at_hideHUD(self->view());
            // The reply replaces the whole list; a reply without data is handed to the parser as a
            // JSON null. A failed request returned above, so it leaves the earlier trades in
            // place.
            self->workList = ATRoleChooseItem::listWithJson(data ? *data : nlohmann::json());
        });
}

// Has to run after each change to the day, the community or the trade, because nothing else
// updates the button. A day and a community without a trade, for example, leave it disabled.
void ATRecruitWorkerController::configEnabelStatus() {
    reportBtn_->setEnabled(selectedDate && !communityAddress.empty() && selectedRoleItem);
}

void ATRecruitWorkerController::reportBtnClicked() {
    reqForReportWork();
}

void ATRecruitWorkerController::reqForReportWork() {
    // Both values are dereferenced below, so the request is not built without them.
    if (!selectedDate || !selectedRoleItem)
        return;
    at_showActivity(view());
    const std::string workTime = std::to_string(*selectedDate); // 64-bit text: no wrap after 2038
    nlohmann::json params = {{"city_code", "340100"},
                             {"profession_id", selectedRoleItem->roleId},
                             {"latitude", communityLatitude},
                             {"longitude", communityLongitude},
                             {"small_address", communityAddress},
                             {"address", communityAddressDetail},
                             {"work_time", workTime}};
    // The trade's name and the time are captured by value, so the new task's item carries what was
    // posted even if those choices change while the request is running.
    const std::string trade = selectedRoleItem->name;
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.createWorkTask", params,
        [weak, workTime, trade](unsigned status, std::int32_t code, const std::optional<std::string>& message,
                                const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self)
                return;
            // The type and key are checked before reading, so missing data, a non-object or an
            // absent "task_id" all end as no id. The id is only used further down, after both the
            // empty-id and the failure cases have returned.
            const auto id = data && data->is_object() && data->contains("task_id") ? Json::toText((*data)["task_id"])
                                                                                   : std::nullopt;
            if (status == ATUdpNetwork::kStatusSuccess && (!id || id->empty())) {
                // A success that names no task cannot open its detail.
                at_showError(self->view(), std::string("发布失败，请稍后重试"), 1.2);
                return;
            }
            if (status != ATUdpNetwork::kStatusSuccess) {
                if (code == 1) {
                    // The activity view is taken down explicitly because this branch shows no
                    // message that would replace it before the real-name step starts.
                    at_hideHUD(self->view());
                    self->authClick();
                } else {
                    at_showError(self->view(), message, 1.2);
                }
                return;
            }
            at_showSuccess(self->view(), std::string("发布成功"), 1.2);
            // The detail's item is put together from the posted values and the reply, so the
            // detail can open without waiting for another request.
            auto item = std::make_shared<ATOrderDetailItem>();
            item->taskId = *id;
            item->status = 0;
            item->professionName = trade;
            item->smallAddress = self->communityAddress;
            // At this point a non-empty id has been read, so the data is known to be an object and
            // value() may be called on it. A missing or unconvertible "num" counts as 0.
            item->pushNum = std::int32_t(Json::toInt64((*data).value("num", nlohmann::json(0))).value_or(0));
            item->workTime = workTime;
            self->openDetail(item, true);
            // Only the trade is cleared. The day and the community stay, so another trade for the
            // same job needs just one more choice, while the disabled button prevents the same
            // task from being posted again by a second tap.
            self->selectedRoleItem.reset();
            self->rows_[2]->configType(2, std::nullopt);
            self->configEnabelStatus();
            self->reqForRecordList();
        });
}

void ATRecruitWorkerController::openDetail(const std::shared_ptr<ATOrderDetailItem>& item, bool firstBuild) {
    auto detail = std::make_shared<ATRecruitWorkerDetailController>();
    // The flag and the item are set before the push, so the detail has them when its view loads.
    // The flag is true right after posting and false when a recent task is tapped.
    detail->isFirstBuild = firstBuild;
    detail->setDetailItem(item);
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    // The detail reports status changes back through this block, which lets the rows under the
    // form follow without a new request.
    detail->setStatusChangedBlock([weak](const std::shared_ptr<ATOrderDetailItem>& changed) {
        if (auto self = weak.lock())
            self->statusChanged(changed);
    });
    if (auto* nav = navigationController())
        nav->pushViewController(detail, true);
}

// Asks for two tasks because the card has room for two rows. A failure, unusable data or an empty
// list leaves the card and recordList as they were, with no message.
void ATRecruitWorkerController::reqForRecordList() {
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    ATUdpNetwork::shared()->reqWithInterface(
        "qly.work.getMySendWorkTaskList", {{"state", "9"}, {"current", "1"}, {"rowCount", "2"}},
        [weak](unsigned status, std::int32_t, const std::optional<std::string>&,
               const std::optional<nlohmann::json>& data) {
            auto self = weak.lock();
            if (!self || status != ATUdpNetwork::kStatusSuccess || !data || !data->is_object())
                return;
            std::vector<std::shared_ptr<ATOrderDetailItem>> list;
            for (auto& item : ATOrderDetailItem::keyTable().arrayFromJson(data->value("list", nlohmann::json())))
                list.push_back(std::make_shared<ATOrderDetailItem>(std::move(item)));
            if (list.empty())
                return;
            // Set before the rows are built, because the layout and tapRecordView read recordList
            // and must see the same tasks as the rows.
            self->recordList = list;
            self->setupRecordView(list);
        });
}

void ATRecruitWorkerController::setupRecordView(const std::vector<std::shared_ptr<ATOrderDetailItem>>& list) {
    // The loop runs over a copy of the subviews, since removing a row changes the card's own list.
    // The cast picks out the task rows, so the "more records" button stays.
    for (auto subs = recordCard_->subviews(); const auto& sub : subs)
        if (dynamic_cast<ATRecruitWorkerRecordCellView*>(sub.get()))
            sub->removeFromSuperview();
    topRecord_.reset();
    bottomRecord_.reset();
    // Any other count hides the card; the new layout pass then closes the gap it took up.
    if (list.size() != 1 && list.size() != 2) {
        recordCard_->setHidden(true);
        view()->setNeedsLayout();
        return;
    }
    recordCard_->setHidden(false);
    std::weak_ptr<ATRecruitWorkerController> weak = strongSelf(this);
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto row = std::make_shared<ATRecruitWorkerRecordCellView>();
        row->setTag(long(i));
        // The last row has no separator: of two rows the first shows its line and the second does
        // not, and a single row shows none.
        row->configView(list[i], i + 1 == list.size());
        auto tap = std::make_shared<UITapGestureRecognizer>();
        // The position is captured by value and looked up in recordList at the time of the tap.
        tap->addAction([weak, i](UIGestureRecognizer&) {
            if (auto self = weak.lock())
                self->tapRecordView(long(i));
        });
        row->addGestureRecognizer(tap);
        recordCard_->addSubview(row);
        (i == 0 ? topRecord_ : bottomRecord_) = row;
    }
    // The new rows have no frames yet; the next layout pass places them and sizes the card.
    view()->setNeedsLayout();
}

void ATRecruitWorkerController::tapRecordView(long tag) {
    // The sign is tested before the cast to an unsigned index, where a negative tag would turn
    // into a huge number.
    if (tag >= 0 && tag < long(recordList.size()))
        openDetail(recordList[std::size_t(tag)], false);
}

void ATRecruitWorkerController::statusChanged(const std::shared_ptr<ATOrderDetailItem>& item) {
    if (!item)
        return;
    // Tasks are matched by id rather than by pointer, because the item may be another object for
    // the same task, such as the one built after posting. If the id is not among the recent tasks,
    // nothing changes in the list.
    for (auto& record : recordList) {
        if (record->taskId == item->taskId) {
            record->status = item->status;
            break;
        }
    }
    // The rows are filled again from recordList, with the same separator rule as in
    // setupRecordView. Both are held weakly, so a row that has been removed is skipped.
    if (auto top = topRecord_.lock(); top && !recordList.empty())
        top->configView(recordList.front(), recordList.size() == 1);
    if (auto bottom = bottomRecord_.lock(); bottom && recordList.size() == 2)
        bottom->configView(recordList.back(), true);
}

void ATRecruitWorkerController::ruleBtnClick() {
    auto web = std::make_shared<ATWebViewController>();
    web->url = ATInterfaceConfig::shared().ruleUrl();
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
}

void ATRecruitWorkerController::teachBtnClick() {
    auto web = std::make_shared<ATWebViewController>();
    web->url = ATInterfaceConfig::shared().stepUrl();
    if (auto* nav = navigationController())
        nav->pushViewController(web, true);
}

void ATRecruitWorkerController::recordBtnClick() {
    if (auto* nav = navigationController())
        nav->pushViewController(std::make_shared<ATRecruitWorkerRecordController>(), true);
}

void ATRecruitWorkerController::authClick() {
    H::authClick(*this);
}

void ATRecruitWorkerController::authStatusChangeNoti() {
    auto banner = authView_.lock();
    // The broadcast says only that the status changed, so the banner stays while the member is
    // still unverified. A repeated broadcast finds no banner and ends here.
    if (!H::isVerified() || !banner)
        return;
    banner->removeFromSuperview();
    // The local pointer still keeps the banner alive here, so the reference is cleared by hand;
    // the next layout then moves the form up from 46 to 8.
    authView_.reset();
    view()->setNeedsLayout();
}
