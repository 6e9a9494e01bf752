// Following reports against the fake report book: the owner list's pages, "我的推荐" with its counts and a code-3
// row confirmed, the detail with its bar, timeline and pictures (one answering 500, retried), another member's report
// refused, the broadcasts reloading every open screen, and the objection form: camera plus nine picked photos, one
// deleted, the upload and the objection, a failed upload, a page-link record, one objection per tap.
#include "ReportFixture.h"

#include "Classes/Manager/Files/ATFileManagerHelper.h"
#include "Classes/Network/ATUdpNetwork.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendContainerController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailController.h"
#include "MainMudule/HomePageModule/Report/ATRecommendDetailImageCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendListCell.h"
#include "MainMudule/HomePageModule/Report/ATRecommendQuestionController.h"
#include "MainMudule/MessageModule/Chatting/IDConversationPlaceholderPages.h"
#include "MainMudule/MessageModule/PhotoPicker/ATPhotoPreviewChooseController.h"
#include "fake-service/http/FakePictures.h"
#include "foundation/Utf16.h"
#include "packages/alert/AlertSheetController.h"
#include "uikit/drawing/ImageCodec.h"
#include "uikit/drawing/UIGraphics.h"

#include <filesystem>
#include <fstream>

namespace {

// Helpers for the cases below. writeJpeg puts real picture files where the camera or the picker
// callback will look, row and alertOver reach cells and alerts on screen, and openDetail shows a
// report and waits for its answer, whether that is a load or a refusal. They lean on the fixture's
// open, presented and runUntil, so they need a signed-in member and SetUp's sandbox.
class ReportFollow : public ReportFixture {
protected:
    // A JPEG of `w` x `h` pixels at `path`.
    static void writeJpeg(const std::string& path, int w, int h) {
        auto image = CGImage::create(w, h);
        const auto bytes = ImageCodec::encodeJPEG(*image, 0.8);
        // An output stream does not create folders, and a failed write here would go unnoticed, so
        // the parent folder is made first. It lets callers name new folders such as "picked/"
        // without preparing them.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), long(bytes.size()));
    }
    // Scrolls before asking, since a table view hands out cells for visible rows and gives null
    // for the rest. The result is also null when the cell is of another type, so callers assert on
    // it before use.
    std::shared_ptr<ATRecommendListCell> row(ATRecommendListController& list, long i) {
        list.listTableView()->scrollToRowAtIndexPath({0, i}, UITableViewScrollPosition::top, false);
        list.listTableView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<ATRecommendListCell>(list.listTableView()->cellForRowAtIndexPath({0, i}));
    }
    // The argument is not read: the alert is looked up through whatever the shell presents. It
    // merely shows at the call site which screen is meant, and the result is null when something
    // other than an alert is up.
    std::shared_ptr<AlertSheetController> alertOver(UIViewController&) const {
        return presented<AlertSheetController>();
    }
    // The record carries nothing but the id, so whatever else the detail shows has to come from
    // the service. A finished load or placeholder 6, the refusal, ends the wait; without the
    // second condition a refused report would run into the timeout. EXPECT is used because ASSERT
    // cannot return from a function with a result, so the controller comes back even after a
    // timeout.
    std::shared_ptr<ATRecommendDetailController> openDetail(const std::string& reportId) {
        auto detail = std::make_shared<ATRecommendDetailController>();
        auto record = std::make_shared<ATRecommendListItem>();
        record->reportId = reportId;
        detail->setRecommendListItem(record);
        open(detail);
        EXPECT_TRUE(runUntil([&] { return detail->loads() > 0 || placeholderType(*detail->view()) == 6; }));
        settle(0.3);
        return detail;
    }
};

} // namespace

// Forty-five owners arrive as 20, 20 and 5. Pulling the footer asks for pages 2 and 3, and the
// short last page takes the footer away. The second member has no owners and gets placeholder 4 on
// the table itself.
TEST_F(ReportFollow, FortyFiveOwnersPageInTwentiesAndAnEmptyMemberSeesThePlaceholder) {
    signIn(10001, 2);
    auto list = std::make_shared<ATOwnerListController>();
    open(list);
    // Being idle does not prove that rows came, and having rows does not prove that the second of
    // the two opening requests is over, so both are awaited. Exactly 20 rows after two requests
    // also shows that the repeat does not append the first page again.
    ASSERT_TRUE(runUntil([&] { return !list->pager()->isLoading() && list->dataList().size() == 20; }));
    EXPECT_EQ(frames().requestCount("qly.report.getOwnerList"), 2u) << "the load and the appearance";
    EXPECT_EQ(list->pager()->nextPage(), 2);
    for (int page : {2, 3}) {
        list->pager()->footer()->beginRefreshing();
        ASSERT_TRUE(runUntil([&] { return !list->pager()->isLoading(); }));
        // The page number travels as a string, so the comparison is with "2" and "3", not with
        // numbers.
        EXPECT_EQ(lastSent("qly.report.getOwnerList")["current"], std::to_string(page));
    }
    EXPECT_EQ(list->dataList().size(), 45u);
    EXPECT_FALSE(list->pager()->hasFooter());
    EXPECT_EQ(list->title(), "业主列表");

    signIn(10002, 2);
    auto empty = std::make_shared<ATOwnerListController>();
    open(empty);
    ASSERT_TRUE(runUntil([&] { return placeholderType(*empty->listTableView()) == 4; }));
    EXPECT_EQ(placeholder(*empty->listTableView())->titleLabel()->text(), "暂无邀请人");
    shot("owner-list-empty");
}

// Walks one deal from code 3 to 4 through the confirm alert, checking the row, the fake book and
// the buttons, then takes a member without reports from the empty state to one row. The tab titles
// carry the counts, so they are checked beside the rows.
TEST_F(ReportFollow, MyReportsCountTheirTabsAndAConfirmedRowShowsItsAmounts) {
    signIn(10001, 2);
    auto screenCtl = std::make_shared<ATRecommendContainerController>();
    open(screenCtl);
    ASSERT_TRUE(runUntil([&] { return screenCtl->titles()[0] == "已推荐(5)"; }));
    EXPECT_EQ(screenCtl->titles(), (std::vector<std::string>{"已推荐(5)", "已成交(3)", "已过期(1)"}));
    auto reported = screenCtl->listAt(0);
    ASSERT_TRUE(reported);
    EXPECT_EQ(lastSent("qly.report.myReportList")["type"], "1");
    settle(0.5);
    shot("my-reports");

    // The deal tab: the code-3 row offers all four buttons; "确认" turns it to 4.
    tap(*screenCtl->categoryView()->titleLabels()[1]);
    // The second list can still be null right after the tap, so the wait checks the pointer before
    // it reads the rows.
    ASSERT_TRUE(runUntil([&] { return screenCtl->listAt(1) && screenCtl->listAt(1)->dataList().size() == 3; }));
    auto deals = screenCtl->listAt(1);
    settle(0.3);
    shot("report-rows-by-code");
    // Finds the code-3 row by its status, so the case does not depend on the order of the rows.
    // The -1 stays when there is none, and the assertion stops the case before it is turned into
    // an unsigned index.
    long codeThree = -1;
    for (long i = 0; i < 3; ++i)
        if (deals->dataList()[std::size_t(i)]->processStatus == 3)
            codeThree = i;
    ASSERT_GE(codeThree, 0);
    auto cell = row(*deals, codeThree);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buttonTitlesFromRight().size(), 4u);
    tap(*cell->confirmBtn());
    auto alert = alertOver(*deals);
    ASSERT_TRUE(alert);
    // Cancelling comes first, to show that the tap alone sends nothing: the confirm request count
    // is still 0 once the alert is gone.
    alert->pressActionWithTitle("取消");
    pass(0.6);
    EXPECT_EQ(frames().requestCount("qly.report.confirmReportNoObjection"), 0u);
    tap(*cell->confirmBtn());
    // The cancelled alert is finished, so the one raised by the second tap has to be looked up
    // again.
    alert = alertOver(*deals);
    ASSERT_TRUE(alert);
    alert->pressActionWithTitle("确认");
    ASSERT_TRUE(runUntil([&] { return hudText(deals->view()) == "操作成功"; }));
    EXPECT_EQ(deals->dataList()[std::size_t(codeThree)]->processStatus, 4u);
    // The row could change on screen alone, so the service's own record of 3103 is checked as
    // well.
    EXPECT_EQ(book().report("3103")["process"], 4);
    // The cell is fetched again because a reload may give the row another cell, and the old
    // pointer could then show outdated buttons.
    cell = row(*deals, codeThree);
    EXPECT_EQ(cell->buttonTitlesFromRight(), (std::vector<std::string>{"推荐至其他", "联系客服"}));

    // The empty member: "暂无数据" with "刷新列表", which a report broadcast clears once rows come.
    signIn(10002, 2);
    auto none = std::make_shared<ATRecommendContainerController>();
    open(none);
    ASSERT_TRUE(runUntil([&] { return none->listAt(0) && placeholderType(*none->listAt(0)->view()) == 3; }));
    EXPECT_EQ(placeholder(*none->listAt(0)->view())->titleLabel()->text(), "暂无数据");
    EXPECT_EQ(none->titles()[0], "已推荐(0)");
    // The report is saved by a bare request, without a report form, so the case posts the
    // broadcast itself afterwards. The flag turns true on status 0 alone, which keeps a refused
    // save from passing as an answer.
    bool saved = false;
    ATUdpNetwork::shared()->reqWithInterface("qly.report.saveReport",
                                             {{"name", "周先生"},
                                              {"phone", "13955009999"},
                                              {"address", "绿地蓝海"},
                                              {"floor", "1栋"},
                                              {"brand_id", "101"},
                                              {"seller_id", "1011"}},
                                             [&](unsigned status, auto...) { saved = status == 0; });
    ASSERT_TRUE(runUntil([&] { return saved; }));
    NSNotificationCenter::defaultCenter().postNotificationName(ATPageRefreshOfRecommandConfirmNoti);
    ASSERT_TRUE(runUntil([&] { return none->listAt(0)->dataList().size() == 1; }));
    // A placeholder type of 0 means that no placeholder is on the view.
    EXPECT_EQ(placeholderType(*none->listAt(0)->view()), 0) << "rows remove the empty state";
    EXPECT_EQ(none->titles()[0], "已推荐(1)");
}

// Opens three details in turn: code 4 with a broken picture, code 3 that is confirmed and drops
// from four buttons to two, and the same 3103 again as another member, who is refused.
TEST_F(ReportFollow, TheDetailShowsItsTimelineRetriesAPictureAndRefusesAnotherMembersReport) {
    signIn(10001, 2);
    auto detail = openDetail("3104"); // code 4: five pictures, the second one broken
    ASSERT_TRUE(detail->topItem());
    EXPECT_EQ(detail->topItem()->processStatus, 4u);
    // A position of 0 means that the text starts with these words; the amount after them is left
    // open.
    EXPECT_EQ(detail->headerView()->moneyLabel()->text().find("成交金额"), 0u);
    ASSERT_EQ(detail->bottomButtons().size(), 2u);
    EXPECT_EQ(detail->bottomButtons()[0]->titleForState(UIControlStateNormal), "联系客服");
    ASSERT_EQ(detail->dataList().size(), 2u);
    auto table = detail->listTableView();
    table->layoutIfNeeded();
    auto step = std::dynamic_pointer_cast<ATRecommendDetailCell>(table->cellForRowAtIndexPath({0, 0}));
    ASSERT_TRUE(step);
    ASSERT_EQ(step->imageList().size(), 5u);
    // The picture grid sits inside a table cell and needs its own layout pass before it has a cell
    // at index 1, the second and broken picture.
    step->imageCollectionView()->layoutIfNeeded();
    auto broken = std::dynamic_pointer_cast<ATRecommendDetailImageCell>(
        step->imageCollectionView()->cellForItemAtIndexPath({0, 1}));
    ASSERT_TRUE(broken);
    EXPECT_TRUE(broken->deleteBtn()->isHidden());
    // The retry label is hidden until the picture's request has failed, so its appearance marks
    // the end of the first attempt.
    ASSERT_TRUE(runUntil([&] { return !broken->reqLabel()->isHidden(); }));
    EXPECT_EQ(broken->reqLabel()->text(), "点击重新加载");
    settle(0.5);
    shot("report-timeline");
    http().answerPathWith(fakeservice::FakeReportBook::brokenPicturePath(), [](const FakeHttpRequest&) {
        return FakeHttpAnswer{200, fakeservice::fakePicturePNG({{"text", "补"}}), "image/png", {}};
    });
    http().answerPath(fakeservice::FakeReportBook::brokenPicturePath(), {});
    broken->tapReqLabel();
    // Checked without running the loop in between: the spinner has to show as soon as the label is
    // tapped, not when the answer arrives.
    EXPECT_FALSE(broken->indicatorView()->isHidden());

    // Code 3: four buttons; confirming posts the broadcast and reloads with two.
    auto dealt = openDetail("3103");
    ASSERT_EQ(dealt->bottomButtons().size(), 4u);
    shot("report-detail");
    // The counter has to exist before the tap, or the post could be missed. It counts while it is
    // in scope.
    PostCounter confirmed(ATPageRefreshOfRecommandConfirmNoti);
    tap(*dealt->bottomButtons()[1]);
    auto alert = alertOver(*dealt);
    ASSERT_TRUE(alert);
    alert->pressActionWithTitle("确认");
    // The first load happened inside openDetail, so 2 means exactly one reload after the
    // confirmation.
    ASSERT_TRUE(runUntil([&] { return dealt->loads() == 2; }));
    EXPECT_EQ(confirmed.count, 1);
    EXPECT_EQ(dealt->bottomButtons().size(), 2u);

    // Another member's report.
    signIn(10002, 2);
    // openDetail returns here through placeholder 6. There is no top item, so none of the foreign
    // report's data reaches the screen's model.
    auto foreign = openDetail("3103");
    EXPECT_EQ(placeholderType(*foreign->view()), 6);
    EXPECT_EQ(placeholder(*foreign->view())->titleLabel()->text(), "无权查看该推荐");
    EXPECT_FALSE(foreign->topItem());
}

// Follows one objection from the lists through the detail to the form: ten photos, one deletion, a
// failed upload, then a successful one. The lists and the detail stay on the stack throughout,
// because the end of the case checks that both reload.
TEST_F(ReportFollow, AnObjectionWithTenPhotosIsUploadedSentAndReloadsTheDetailAndTheLists) {
    signIn(10001, 2);
    writeJpeg(sandbox.path("Camera/shot-1.jpg"), 64, 48);
    auto lists = std::make_shared<ATRecommendContainerController>();
    auto detail = std::make_shared<ATRecommendDetailController>();
    detail->setRecommendListItem(reportWithId("3102"));
    open(lists);
    ASSERT_TRUE(runUntil([&] { return lists->listAt(0) && !lists->listAt(0)->dataList().empty(); }))
        << frames().requestCount("qly.report.myReportList") << " requests, "
        << (lists->listAt(0) ? lists->listAt(0)->dataList().size() : 99) << " rows, last "
        << lastSent("qly.report.myReportList").dump();
    // Pushed straight onto the stack instead of through open(), which would show a new root page
    // and take the lists away.
    nav->pushViewController(detail, false);
    ASSERT_TRUE(runUntil([&] { return detail->loads() == 1; }));
    ASSERT_EQ(detail->bottomButtons().size(), 3u) << "code 2";
    tap(*detail->bottomButtons()[1]);
    auto form = top<ATRecommendQuestionController>();
    ASSERT_TRUE(form);
    // The record given to the detail held an id alone, so status 2 proves that the form received
    // what the detail loaded.
    EXPECT_EQ(form->listItem->processStatus, 2u) << "the loaded record";
    form->listTableView()->layoutIfNeeded();
    EXPECT_EQ(form->typeCell()->dealView()->titleLabel()->text(), "业主已成交");
    shot("objection-form");

    // The camera, then nine photos from the picker: ten in all, and the add tile is gone.
    tap(*form->imageCell()->collectionView()->cellForItemAtIndexPath({0, 0}));
    // With no photo yet, the tile at index 0 is the add tile, and tapping it brings up the sheet.
    auto sheet = alertOver(*form);
    ASSERT_TRUE(sheet);
    sheet->pressActionWithTitle("拍摄");
    settle(0.5);
    auto camera = presented<UIImagePickerController>();
    ASSERT_TRUE(camera);
    tap(*camera->shutterButton());
    settle(0.5);
    ASSERT_EQ(form->photoCount(), 1u);
    // The list now holds the photo and, last, the add tile, which is marked by isDefalut.
    // photoCount leaves that tile out, hence 1.
    EXPECT_EQ(form->imageList().back()->isDefalut, true);
    form->presentSheetView();
    alertOver(*form)->pressActionWithTitle("从手机相册选择");
    settle(0.5);
    auto picker = presented<ATPhotoPickerPicListVC>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->config().maxNum, 9);
    EXPECT_FALSE(picker->config().isSendWithoutOperation);
    ATPhotoItemList picked;
    // The selection is built by hand and passed to the picker's callback. The files have to exist
    // on disk, because the form refuses a picked item whose file is gone. Nine of them and the
    // camera's one make ten, the number at which the add tile goes.
    for (int i = 0; i < 9; ++i) {
        auto item = std::make_shared<ATPhotoItem>();
        item->filename = "pick-" + std::to_string(i) + ".jpg";
        item->filepath = sandbox.path("picked/" + item->filename);
        item->imageSize = CGSizeMake(64, 64);
        writeJpeg(item->filepath, 64, 64);
        picked.push_back(item);
    }
    shell->dismissViewControllerAnimated(false);
    form->photoPickerFinishSelectPhotos(picked);
    settle(0.3);
    EXPECT_EQ(form->photoCount(), 10u);
    EXPECT_EQ(form->imageList().size(), 10u) << "no add tile";
    // Ten tiles stand in three rows with two gaps of 15 between them; with the fixed parts this
    // comes to 103 plus three item widths.
    EXPECT_EQ(form->imageCell()->rowHeight(), 16 + 21 + 16 + 3 * form->imageCell()->itemWidth + 2 * 15 + 20);

    // The third tile opens the picker's preview on it; one deleted there: the add tile comes back last.
    const auto third = form->imageList()[2];
    tap(*form->imageCell()->collectionView()->cellForItemAtIndexPath({0, 2}));
    pass(1);
    auto preview = top<ATPhotoPreviewChooseController>();
    ASSERT_TRUE(preview);
    // The index counts from 0 and the bar's title from 1, so index 2 goes with "3/10".
    EXPECT_EQ(preview->currentModelIndex, 2);
    ASSERT_EQ(preview->modelArray().size(), 10u);
    EXPECT_EQ(preview->modelArray()[2]->filepath, third->filepath);
    ASSERT_TRUE(preview->modelArray()[2]->previewPhoto) << "the page's picture is read from the file";
    EXPECT_EQ(preview->modelArray()[2]->previewPhoto->size().width, 64) << "a small photo is decoded whole";
    EXPECT_EQ(preview->customNavigationView()->title(), "3/10");
    // UIKit gives no touches to a view that is almost transparent, so the bar is made opaque
    // before its button is tapped.
    preview->customNavigationView()->setAlpha(1);
    tap(*preview->customNavigationView()->rightBtn());
    settle(0.5);
    auto confirm = std::dynamic_pointer_cast<AlertSheetController>(preview->presentedViewController());
    // The alert may hang on the preview itself or on the shell, so both places are tried.
    if (!confirm)
        confirm = presented<AlertSheetController>();
    ASSERT_TRUE(confirm);
    EXPECT_TRUE(confirm->pressActionWithTitle("删除"));
    settle(0.5);
    EXPECT_EQ(preview->customNavigationView()->title(), "3/9") << "the photo that followed";
    // The preview stays on index 2, which now holds the former fourth photo. The form's list
    // already agrees before the preview is popped, so the deletion does not wait for the way back.
    EXPECT_EQ(preview->modelArray()[2]->filepath, form->imageList()[2]->filepath);
    nav->popViewControllerAnimated(false);
    settle(0.3);
    EXPECT_EQ(form->photoCount(), 9u);
    EXPECT_TRUE(form->imageList().back()->isDefalut);
    EXPECT_EQ(std::count(form->imageList().begin(), form->imageList().end(), third), 0);

    // Amount and remark: the rule reads single precision above 0.009; spaces count as a remark.
    struct Amount {
        const char* text;
        bool counts;
    };
    // Only the first entry names Amount; the element type is deduced from it. "0.009" fails
    // because the amount has to be above that limit, not equal to it, while "0.01" passes.
    for (const Amount& a : {Amount{".", false}, {"0.009", false}, {"0.01", true}, {"abc", false}, {"", false}})
        EXPECT_EQ(ATRecommendQuestionController::amountCounts(a.text), a.counts) << a.text;
    typeInto(*form->textCell()->textView(), "   ");
    EXPECT_FALSE(form->applyBtn()->isEnabled()) << "no amount yet";
    typeInto(*form->typeCell()->dealInputView()->inputTextField(), "26800");
    EXPECT_EQ(form->moneyText(), "26800");
    EXPECT_TRUE(form->applyBtn()->isEnabled());
    EXPECT_EQ(form->textCell()->countLabel()->text(), "3/200");
    form->view()->endEditing(true);
    settle(0.3);
    shot("objection-ten-photos");

    // A failed upload sends nothing and keeps the photos.
    http().failUploads(FakeHttpAnswer{500, "busy", "text/plain", {}});
    window->layoutIfNeeded();
    // Touches directly instead of calling tap(), which would let 0.6 seconds pass. The button has
    // to be off at once, before the upload can answer.
    touch.tap(centre(*form->applyBtn()));
    EXPECT_FALSE(form->applyBtn()->isEnabled()) << "off from the tap";
    ASSERT_TRUE(runUntil([&] { return hudText(form->view()) == "上传失败，请稍后重试"; }, 20));
    EXPECT_EQ(frames().requestCount("qly.report.saveReportObjection"), 0u);
    EXPECT_EQ(form->photoCount(), 9u);
    EXPECT_TRUE(form->applyBtn()->isEnabled());
    http().clearUploadFailure();
    clock.advance(4);

    // The upload, then the objection; two quick taps send one.
    PostCounter objected(ATPageRefreshOfRecommandQuestionNoti);
    // Both totals keep growing over the whole case, so they are noted here and the checks further
    // down look at the increase.
    const auto listLoads = frames().requestCount("qly.report.myReportList");
    const auto uploadsBefore = http().uploads().size();
    // The delay holds the uploads open long enough to see the form while it is submitting. It is
    // lifted once the first new upload has arrived.
    http().setDelay("/upload", 0.2);
    touch.tap(centre(*form->applyBtn()));
    // No time passes between the two touches, so the second one meets a form that is already
    // submitting.
    touch.tap(centre(*form->applyBtn()));
    ASSERT_TRUE(form->isSubmitting());
    ASSERT_TRUE(runUntil([&] { return http().uploads().size() > uploadsBefore; }, 20));
    shot("objection-uploading");
    http().setDelay("/upload", 0);
    ASSERT_TRUE(runUntil([&] { return frames().requestCount("qly.report.saveReportObjection") == 1; }, 30));
    ASSERT_TRUE(runUntil([&] { return objected.count == 1; }));
    settle(1);
    // Waiting for a count of 1 would not notice a late second request, so the count is read again
    // after a further pause.
    EXPECT_EQ(frames().requestCount("qly.report.saveReportObjection"), 1u);
    EXPECT_EQ(http().uploads().size() - uploadsBefore, 9u);
    const nlohmann::json p = lastSent("qly.report.saveReportObjection");
    EXPECT_EQ(p["type"], "1");
    EXPECT_EQ(p["amount"], "26800");
    EXPECT_EQ(p["remark"], "   ");
    const std::string pics = p["pic"];
    // Nine pictures joined by commas give eight commas, and the next check rules out one at the
    // end.
    EXPECT_EQ(std::count(pics.begin(), pics.end(), ','), 8);
    EXPECT_NE(pics.back(), ',');
    EXPECT_EQ(book().report("3102")["process"], 7);
    ASSERT_TRUE(runUntil([&] { return detail->loads() == 2; })) << "the detail reloads";
    EXPECT_GT(frames().requestCount("qly.report.myReportList"), listLoads) << "the lists reload";
    clock.advance(3);
    settle(0.5);
    EXPECT_EQ(top<ATRecommendDetailController>(), detail) << "the form closed";
    EXPECT_EQ(detail->dataList().front()->picList.size(), 9u);
}

// The form is opened with an id alone, as from a page link, and has to fetch the record itself.
// After that come the remark limit, two pictures that cannot be attached and a refused camera,
// each without a photo being added.
TEST_F(ReportFollow, APageLinkObjectionLoadsItsReportAndAnUnstoredPictureIsRefused) {
    signIn(10001, 2);
    auto form = std::make_shared<ATRecommendQuestionController>();
    form->setListItem(reportWithId("3107"));
    open(form);
    EXPECT_FALSE(form->isLoaded());
    ASSERT_TRUE(runUntil([&] { return form->isLoaded(); }));
    EXPECT_EQ(form->listItem->processStatus, 7u);
    EXPECT_EQ(form->listItem->reportId, "3107");
    typeInto(*form->textCell()->textView(), "金额不对");
    form->typeCell()->tapOtherView();
    EXPECT_TRUE(form->applyBtn()->isEnabled()) << "其他 needs only a remark";
    EXPECT_EQ(form->objectionType(), "3");
    form->typeCell()->tapDealView();
    // The deal choice depends on the report's code: the code-2 report in the case above sent "1",
    // while this one with code 7 gives "2".
    EXPECT_EQ(form->objectionType(), "2") << "code 7 is not 2";

    // A remark stops at 200 units without splitting an emoji.
    typeInto(*form->textCell()->textView(), std::string(195, 'x') + "😀");
    EXPECT_EQ(Utf16::length(form->textCell()->textView()->text()), 199u);
    EXPECT_EQ(form->textCell()->countLabel()->text(), "199/200");

    // A camera picture whose folder cannot be written, and a picked file that is gone: refused, not attached.
    const std::string folder = ATFileManagerHelper::imageDirectoryPathOfCurrentUser();
    // The folder has to go first, because a stream cannot open a path that is a directory. The
    // plain file then put in its place makes writing a picture below that path fail.
    std::filesystem::remove_all(folder);
    std::ofstream(folder) << "a file where the folder should be";
    form->imagePickerControllerDidFinishPickingMediaWithInfo(
        *std::make_shared<UIImagePickerController>(),
        {"public.image", UIImage::imageWithCGImage(CGImage::create(8, 8))});
    settle(0.3);
    EXPECT_EQ(form->photoCount(), 0u);
    EXPECT_EQ(hudText(form->view()), "照片保存失败，请重试");
    auto gone = std::make_shared<ATPhotoItem>();
    gone->filepath = sandbox.path("nowhere.jpg");
    form->photoPickerFinishSelectPhotos({gone});
    EXPECT_EQ(form->photoCount(), 0u);
    // Removes the plain file, so that the folder's path is free again.
    std::filesystem::remove(folder);

    // The camera refused: the alert, no picker.
    UIImagePickerController::setCameraAuthorizationStatus(AVAuthorizationStatus::denied);
    form->showCameraCtl();
    auto alert = presented<AlertSheetController>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->actions().size(), 1u);
}

// The objection remark's 200 units as typed: an emoji that ends exactly at the limit stays whole, one that would
// pass it goes whole, and a paste past the limit is cut on a code point; the counter shows what stays.
TEST_F(ReportFollow, TheRemarkKeepsAnEmojiThatEndsAtTheLimitAndNeverSplitsOne) {
    // One row per way of reaching the limit, measured in UTF-16 units, where this emoji counts as
    // two.
    struct Case {
        std::size_t before; // units already typed
        std::string typed;
        std::size_t units; // after the change
    };
    // 198 + 2 ends exactly at 200 and stays; 199 + 2 would be 201, so the emoji goes. From 197 the
    // first emoji reaches 199 and stays, and the second is dropped. A paste of 201 letters is cut
    // to 200, and a letter typed at 200 changes nothing.
    const Case cases[] = {
        {198, "😀", 200}, {199, "😀", 199}, {197, "😀😀", 199}, {0, std::string(201, 'x'), 200}, {200, "x", 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + " + " + std::to_string(Utf16::length(c.typed)));
        auto cell = ATRecommendQuestionTextCell::create();
        // typeInto taps the centre of the text view, so the cell needs a real frame and a place in
        // a shown window before it can take text.
        cell->setFrame(CGRectMake(0, 100, 375, ATRecommendQuestionTextCell::kHeight));
        show(std::make_shared<UIViewController>());
        nav->topViewController()->view()->addSubview(cell);
        std::string reported;
        cell->didInputCellTextChangedBlock = [&](const std::string& text) { reported = text; };
        if (c.before > 0)
            typeInto(*cell->textView(), std::string(c.before, 'a'));
        typeInto(*cell->textView(), c.typed);
        const std::string text = cell->textView()->text();
        EXPECT_EQ(Utf16::length(text), c.units);
        EXPECT_TRUE(Utf16::isValidUtf8(text)) << "no half of a pair";
        // The callback has to report the text after trimming, not what was typed, or its listener
        // would hold a longer remark than the field shows.
        EXPECT_EQ(reported, text);
        EXPECT_EQ(cell->countLabel()->text(), std::to_string(c.units) + "/200");
    }
}
