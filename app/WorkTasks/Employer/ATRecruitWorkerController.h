// ATRecruitWorkerController: "找工人", the employer's page of the work container: the day (wheel picker, from
// today), the community (the place picker) and the trade (an action sheet of the server's trades) make "发单"
// post the task ("qly.work.createWorkTask"; code 1 runs the real-name rule), which then opens on its detail, clears
// the trade and reloads the two most recent tasks shown under the form. Unverified members see the banner above
// the form until the verification broadcast reports them verified. "work_time" is the chosen day's 00:00 in the
// device's time zone, in seconds, written as 64-bit text.
//
// Main thread only; completions and callbacks hold the page weakly.
#pragma once

#include "Classes/Manager/Account/ATRoleChooseItem.h"
#include "WorkTasks/Employer/ATBothWorkAuthView.h"
#include "WorkTasks/Employer/ATRecruitWorkerCellView.h"
#include "WorkTasks/Records/ATOrderDetailItem.h"
#include "packages/datepicker/WheelDatePicker.h"
#include "packages/pager/PagingListContainer.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"
#include "uikit/views/UIScrollView.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATGradientButton;

class ATRecruitWorkerController : public UIViewController, public PagingListViewDelegate {
public:
    const char* className() const override { return "ATRecruitWorkerController"; }
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

    // Form state.
    std::optional<std::int64_t> selectedDate; // 00:00 of the chosen day, seconds since 1970
    std::string communityAddress, communityAddressDetail, communityLatitude, communityLongitude;
    std::shared_ptr<ATRoleChooseItem> selectedRoleItem;
    std::vector<ATRoleChooseItem> workList;
    std::vector<std::shared_ptr<ATOrderDetailItem>> recordList;

    void dateChooseClick();
    void addressChooseClick();
    void professionChooseClick();
    void reportBtnClicked();
    void ruleBtnClick();
    void teachBtnClick();
    void recordBtnClick();
    void tapRecordView(long tag);
    void authClick();
    void authStatusChangeNoti();

    // The three choices as the pickers hand them over.
    void didChooseDate(int year, int month, int day, int weekday);
    void didChooseAddress(const std::string& name, const std::string& address, double latitude, double longitude);
    void didChooseRole(const ATRoleChooseItem& role);

    // The calendar day of a time, and 00:00 of a calendar day, in the device's time zone (nothing when the calendar
    // cannot place the day).
    static WheelDate deviceDayOf(std::int64_t seconds);
    static std::optional<std::int64_t> deviceDayStart(int year, int month, int day);

    void configEnabelStatus();
    void reqWorkListInfoWithHud(bool hud);
    void reqForRecordList();
    void setupRecordView(const std::vector<std::shared_ptr<ATOrderDetailItem>>& list);
    // The status callback given to the detail screens it opens.
    void statusChanged(const std::shared_ptr<ATOrderDetailItem>& item);

    std::shared_ptr<ATBothWorkAuthView> authView() const { return authView_.lock(); }
    std::shared_ptr<ATRecruitWorkerCellView> dateView() const { return rows_[0]; }
    std::shared_ptr<ATRecruitWorkerCellView> addressView() const { return rows_[1]; }
    std::shared_ptr<ATRecruitWorkerCellView> professionView() const { return rows_[2]; }
    std::shared_ptr<ATGradientButton> reportBtn() const { return reportBtn_; }
    std::shared_ptr<UIView> recordContainerView() const { return recordCard_; }
    std::shared_ptr<ATRecruitWorkerRecordCellView> topRecordView() const { return topRecord_.lock(); }
    std::shared_ptr<ATRecruitWorkerRecordCellView> bottomRecordView() const { return bottomRecord_.lock(); }
    std::shared_ptr<UIButton> recordBtn() const { return recordBtn_; }
    std::shared_ptr<UIScrollView> scrollView() const { return scroll_; }

    std::shared_ptr<UIView> listView() override { return view(); }
    std::shared_ptr<UIScrollView> listScrollView() override {
        view();
        return scroll_;
    }
    void listViewDidScrollCallback(std::function<void(UIScrollView&)>) override {}

private:
    void buildViews();
    void reqForReportWork();
    void openDetail(const std::shared_ptr<ATOrderDetailItem>& item, bool firstBuild);

    std::shared_ptr<UIScrollView> scroll_;
    std::shared_ptr<UIView> band_, content_, formCard_, recordCard_, strip_;
    std::weak_ptr<ATBothWorkAuthView> authView_;
    std::shared_ptr<ATRecruitWorkerCellView> rows_[3];
    std::shared_ptr<ATGradientButton> reportBtn_;
    std::shared_ptr<UIButton> ruleBtn_, teachBtn_, recordBtn_;
    std::weak_ptr<ATRecruitWorkerRecordCellView> topRecord_, bottomRecord_;
    std::optional<int> chosenWeekday_;
};
