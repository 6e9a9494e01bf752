// The report form against the fake report book: "新增业主" -> "通讯录" -> community -> brand A, back, brand B, a store
// -> "提交" -> "继续推荐" with the owner list reloaded; the picker's held answer for brand A released after brand B;
// a refused report and a duplicate keep the input; phone cleaning; coordinates that are not numbers.
#include "ReportFixture.h"

#include "MainMudule/HomePageModule/ATBrandChooseContainerController.h"
#include "MainMudule/HomePageModule/ATBrandChooseStoreListCell.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateController.h"
#include "MainMudule/HomePageModule/Report/ATOwnerCreateDoneController.h"
#include "MainMudule/HomePageModule/Report/ATOwnerListController.h"
#include "WorkTasks/Location/ATLocationSearchController.h"
#include "uikit/views/UIKeyboard.h"

#include <cmath>
#include <ctime>

namespace {

// Helpers shared by the form tests. openOwnerList and openPicker return values, so they check with
// EXPECT: the ASSERT macros return without a value and compile only in void functions. openPicker
// can therefore hand back null after a recorded failure, and its callers assert on the result
// before using it.
class ReportForm : public ReportFixture {
protected:
    std::shared_ptr<ATOwnerListController> openOwnerList() {
        auto list = std::make_shared<ATOwnerListController>();
        open(list);
        // Row count and pager state are both awaited, so a test that later counts owner list
        // requests starts with the first load finished.
        EXPECT_TRUE(runUntil([&] { return list->dataList().size() == 20 && !list->pager()->isLoading(); }));
        settle(0.3);
        return list;
    }
    // The picker presented by the form, with its brand step's first list loaded.
    std::shared_ptr<ATBrandChooseContainerController> openPicker(ATOwnerCreateController& form) {
        tap(*form.brandView());
        auto picker = presented<ATBrandChooseContainerController>();
        EXPECT_TRUE(picker);
        if (!picker)
            return nullptr;
        // The brand step and its list may not exist yet while this is polled, so every link is
        // tested before it is followed. Two rows are needed because the tests tap rows 0 and 1.
        EXPECT_TRUE(runUntil([&] {
            auto step = picker->brandStep();
            return step && step->firstListCtl() && step->firstListCtl()->dataList().size() >= 2;
        }));
        window->layoutIfNeeded();
        return picker;
    }
    // Taps a brand by row without waiting for its stores; callers wait for those themselves. A
    // failed ASSERT_TRUE leaves this helper and not the test that called it.
    void tapBrandRow(ATBrandChooseContainerController& picker, long row) {
        auto table = picker.brandStep()->firstListCtl()->listTableView();
        // Layout comes first because a table hands out cells just for the rows it has laid out.
        table->layoutIfNeeded();
        auto cell = table->cellForRowAtIndexPath({0, row});
        ASSERT_TRUE(cell);
        tap(*cell);
    }
    // The result is null both when the row has no cell and when the cell is of another class, so
    // one check by the caller covers the two cases.
    std::shared_ptr<ATBrandChooseStoreListCell> storeRow(ATBrandChooseContainerController& picker, long row) {
        auto table = picker.listCtl()->listTableView();
        table->layoutIfNeeded();
        return std::dynamic_pointer_cast<ATBrandChooseStoreListCell>(table->cellForRowAtIndexPath({0, row}));
    }
};

} // namespace

TEST_F(ReportForm, ANewOwnerIsReportedThroughEveryPickerAndTheListReloads) {
    signIn(10001, 2);
    // The first TEL is empty and the second carries a country code, a space and dashes, so one
    // card exercises both the skipping and the cleaning: "+86 138-0000-1234" must arrive as
    // "13800001234".
    writeContacts("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:王先生\r\nTEL;TYPE=CELL:\r\nTEL;TYPE=HOME:+86 138-0000-1234\r\n"
                  "END:VCARD\r\n");
    auto list = openOwnerList();
    shot("owner-list");
    tap(*list->createButton());
    auto form = top<ATOwnerCreateController>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->title(), "推荐业主");
    EXPECT_FALSE(form->createBtn()->isEnabled());
    EXPECT_EQ(form->returnKeyHandler()->count(), 4u);
    EXPECT_EQ(form->nameView()->inputTextField()->returnKeyType, UIReturnKeyType::next);
    EXPECT_EQ(form->houseView()->inputTextField()->returnKeyType, UIReturnKeyType::next);
    shot("report-form-empty");

    // The contact book: the first number with text, cleaned.
    tap(*form->nameView()->rightBtn());
    auto contacts = presented<CNContactPickerViewController>();
    ASSERT_TRUE(contacts);
    ASSERT_EQ(contacts->contacts().size(), 1u);
    contacts->tableView()->layoutIfNeeded();
    tap(*contacts->tableView()->cellForRowAtIndexPath({0, 0}));
    // Gives the picker time to go away; the check that nothing is presented would otherwise look
    // at it in the middle of closing.
    settle(0.5);
    EXPECT_FALSE(shell->presentedViewController());
    EXPECT_EQ(form->nameView()->inputText(), "王先生");
    EXPECT_EQ(form->phoneView()->inputText(), "13800001234");

    // The house number, typed; Next on the phone moves there.
    tap(*form->phoneView()->inputTextField());
    form->phoneView()->inputTextField()->pressReturnKey();
    EXPECT_TRUE(form->houseView()->inputTextField()->isFirstResponder());
    form->houseView()->inputTextField()->insertText("5号楼203室");
    EXPECT_FALSE(form->createBtn()->isEnabled()) << "community and brand are missing";

    // The community, from the location picker.
    form->view()->endEditing(true);
    tap(*form->communityView());
    auto place = top<ATLocationSearchController>();
    ASSERT_TRUE(place);
    // The choice is handed straight to the callback, standing in for a tap on the map. The test
    // then pops the location screen itself and finds the form below it.
    place->chooseMapPointBlock("滨湖世纪城", "合肥市包河区", 31.82, 117.2);
    nav->popViewControllerAnimated(false);
    settle(0.3);
    EXPECT_EQ(form->communityView()->inputText(), "滨湖世纪城");
    // Coordinates are kept as text with six decimals, so 31.82 becomes "31.820000". The same text
    // is expected in the stored report further down.
    EXPECT_EQ(form->communityLatitude(), "31.820000");
    EXPECT_EQ(form->communityLongitude(), "117.200000");

    // Brand A, back, brand B, a store of B.
    auto picker = openPicker(*form);
    ASSERT_TRUE(picker);
    shot("picker-brand-step");
    // Forgets the requests made so far, so the store request count below starts at zero just
    // before brand A is tapped.
    frames().clearRecords();
    tapBrandRow(*picker, 0);
    // Read directly after the tap, without a wait: the selection is expected to change at once,
    // while the stores load afterwards.
    const std::string brandA = picker->selectedBrandItem()->brandId;
    ASSERT_TRUE(runUntil([&] { return picker->listCtl() && picker->listCtl()->dataList().size() == 3; }));
    EXPECT_EQ(frames().requestCount("qly.brand.getReportBrandStore"), 1u) << "the first choice asks page 1 once";
    EXPECT_EQ(picker->step(), 1);
    EXPECT_EQ(picker->indicatorName(), "icon_owner_choose_top_store");
    // Back moves the same picker from step 1 to step 0 and leaves it open, so a second brand can
    // be chosen in it.
    tap(*picker->backButton());
    EXPECT_EQ(picker->step(), 0);
    tapBrandRow(*picker, 1);
    const std::string brandB = picker->selectedBrandItem()->brandId;
    ASSERT_NE(brandA, brandB);
    // Brand A's list also had three rows, so the size alone could be met by rows left over from A.
    // Comparing the first title with the book's first store of B proves whose rows these are.
    ASSERT_TRUE(runUntil([&] {
        auto rows = picker->listCtl()->dataList();
        return rows.size() == 3 && rows[0]->title == book().storesOf(brandB)[0]["title"];
    }));
    settle(0.3);
    shot("picker-store-step");
    auto store = storeRow(*picker, 1);
    ASSERT_TRUE(store);
    // The title is copied before the tap, which closes the picker that owns the row.
    const std::string storeTitle = store->item->title;
    tap(*store);
    settle(0.5);
    EXPECT_FALSE(shell->presentedViewController()) << "the picker closed";
    EXPECT_EQ(form->brandView()->inputText(), storeTitle);
    EXPECT_TRUE(form->createBtn()->isEnabled());
    auto scroll = form->scrollView();
    // Scrolls to the end of the form before the remark is typed. The offset is content height less
    // visible height and never below zero: 900 in a 600 high view gives 300, while 500 gives 0.
    scroll->setContentOffset(
        CGPointMake(0, std::max(0.0, scroll->contentSize().height - scroll->bounds().size.height)));
    typeInto(*form->remarkInputView()->textView(), "周末联系");
    EXPECT_EQ(form->remarkInputView()->textView()->text(), "周末联系");
    form->view()->endEditing(true);
    settle(0.3);
    shot("report-form-filled");

    // "提交": the report lands in the book, the broadcast goes before the result screen.
    PostCounter created(ATPageRefreshOfRecommandCreateNoti);
    // The baseline is taken before the submit. The last check asks for more requests than this,
    // not for an exact number.
    const auto ownerLoads = frames().requestCount("qly.report.getOwnerList");
    // Whole seconds of the real clock, taken before the tap as the lower bound for the stored
    // time. The upper bound below allows one extra second.
    const auto sentAt = std::time(nullptr);
    tap(*form->createBtn());
    ASSERT_TRUE(runUntil([&] { return top<ATOwnerCreateDoneController>() != nullptr; }));
    EXPECT_TRUE(runUntil([&] { return created.count == 1; }, 2)) << created.count;
    // Reports are appended, so the newest is the last one. It is copied here and does not depend
    // on the book afterwards.
    const nlohmann::json report = book().reports(10001).back();
    EXPECT_EQ(report["owner_name"], "王先生");
    // Stamped with the time it was stored (the service's wall clock, not the virtual clock of the app's run loop).
    const auto stored = std::stoll(report["ctime"].get<std::string>());
    EXPECT_GE(stored, sentAt);
    EXPECT_LE(stored, std::time(nullptr) + 1);
    EXPECT_EQ(report["owner_phone"], "13800001234");
    EXPECT_EQ(report["brand_id"], brandB);
    EXPECT_EQ(report["lat"], "31.820000");
    EXPECT_EQ(lastSent("qly.report.saveReport")["remark"], "周末联系");
    // This owner was typed in and not taken from the list, so the key is left out altogether. A
    // form opened with a listed owner sends it, as the refusal test below shows.
    EXPECT_FALSE(lastSent("qly.report.saveReport").contains("owner_id"));
    settle(0.5);
    shot("report-done");

    // "继续推荐" goes back to the owner list, which has reloaded and shows the new owner first.
    tap(*top<ATOwnerCreateDoneController>()->continueBtn());
    settle(0.5);
    // Compares pointers: the flow has to return to the very list it started from, not to a new one
    // that would load anyway.
    EXPECT_EQ(top<ATOwnerListController>(), list);
    ASSERT_TRUE(runUntil([&] {
        return !list->pager()->isLoading() && !list->dataList().empty() && list->dataList()[0]->name == "王先生";
    }));
    EXPECT_GT(frames().requestCount("qly.report.getOwnerList"), ownerLoads);
}

// Keeps the store answers for brands A and B back together, then lets both go while B is chosen.
// Rows, the picker's callback and the form must all speak of B.
TEST_F(ReportForm, AnAnswerForThePreviousBrandNeverLandsUnderTheNext) {
    signIn(10001, 2);
    auto form = std::make_shared<ATOwnerCreateController>();
    open(form);
    auto picker = openPicker(*form);
    ASSERT_TRUE(picker);
    std::shared_ptr<ATHomePageBrandItem> chosenBrand;
    std::shared_ptr<ATBrandChooseStoreListItem> chosenStore;
    // Wraps the form's own callback. The init-capture copies the old block before the assignment
    // replaces it, so the form still gets its choice while the test records what was passed.
    picker->brandChooseFinishBlock = [&, formsBlock = picker->brandChooseFinishBlock](const auto& brand,
                                                                                      const auto& store) {
        chosenBrand = brand;
        chosenStore = store;
        formsBlock(brand, store);
    };
    // Must be in place before the first brand is tapped, or the request for brand A would be
    // answered straight away and nothing would arrive late.
    frames().hold("qly.brand.getReportBrandStore");
    tapBrandRow(*picker, 0);
    const std::string brandA = picker->selectedBrandItem()->brandId;
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.brand.getReportBrandStore") == 1; }));
    tap(*picker->backButton());
    tapBrandRow(*picker, 1);
    const std::string brandB = picker->selectedBrandItem()->brandId;
    ASSERT_TRUE(runUntil([] { return frames().heldCount("qly.brand.getReportBrandStore") == 2; }));
    EXPECT_TRUE(picker->listCtl()->dataList().empty()) << "the rows went at once";
    // Index 1 is the second store request. It names the new brand and starts again at page 1, sent
    // as text.
    EXPECT_EQ(sent("qly.brand.getReportBrandStore")[1]["brand_id"], brandB);
    EXPECT_EQ(sent("qly.brand.getReportBrandStore")[1]["current"], "1");
    frames().releaseHeld("qly.brand.getReportBrandStore");
    // Waits until no request is pending rather than until rows appear. With rows as the sign, the
    // answer for brand A could still be on its way when the checks run.
    ASSERT_TRUE(runUntil([&] { return picker->listCtl()->pager()->pendingRequests() == 0; }));
    settle(0.3);
    ASSERT_EQ(picker->listCtl()->dataList().size(), 3u);
    // In the book a seller id starts with the id of its brand, as "1021" does for brand "102", so
    // comparing the prefix exposes a row from another brand.
    for (const auto& store : picker->listCtl()->dataList())
        EXPECT_EQ(store->sellerId.substr(0, brandB.size()), brandB) << store->title;
    tap(*storeRow(*picker, 0));
    ASSERT_TRUE(chosenBrand && chosenStore);
    EXPECT_EQ(chosenBrand->brandId, brandB);
    EXPECT_EQ(form->selectedBrandItem()->brandId, brandB);
    EXPECT_EQ(form->selectedStoreItem()->sellerId, chosenStore->sellerId);
    (void)brandA;
}

// Submits one prefilled form three times: refused for a mismatched store, accepted, then refused
// as a duplicate. Both refusals must leave the user on the same form.
TEST_F(ReportForm, ARefusedOrDuplicateReportKeepsEveryInput) {
    signIn(10001, 2);
    auto owner = std::make_shared<ATOwnerListItem>();
    owner->ownerId = "4001";
    owner->name = "陈女士";
    owner->phone = "13955000001";
    owner->address = "绿地蓝海";
    owner->floor = "2栋101室";
    auto seller = std::make_shared<ATDetailBrandItem>();
    // Brand 101 is paired with a seller of brand 102 on purpose. The form accepts the pair, and
    // the service refuses it with the mismatch message awaited below.
    seller->brandId = "101";
    seller->sellerId = "1021"; // a seller of brand 102
    seller->title = "庐州木业·包河店";
    auto form = std::make_shared<ATOwnerCreateController>();
    // Owner and seller are set before the form is opened, so its rows come up filled and the
    // submit button is enabled without any typing.
    form->setOwnerItem(owner);
    form->setSourceBrandItem(seller);
    open(form);
    EXPECT_TRUE(form->createBtn()->isEnabled()) << "everything is filled in";
    EXPECT_EQ(form->brandView()->inputText(), "庐州木业·包河店");

    PostCounter created(ATPageRefreshOfRecommandCreateNoti);
    tap(*form->createBtn());
    ASSERT_TRUE(runUntil([&] { return hudText(form->view()) == "门店与品牌不匹配"; }));
    EXPECT_EQ(created.count, 0);
    EXPECT_EQ(top<ATOwnerCreateController>(), form);
    EXPECT_EQ(form->nameView()->inputText(), "陈女士");
    EXPECT_TRUE(form->createBtn()->isEnabled());
    const nlohmann::json p = lastSent("qly.report.saveReport");
    EXPECT_EQ(p["owner_id"], "4001");
    EXPECT_FALSE(p.contains("lat")) << "an owner without coordinates sends none";
    // An untouched remark is still sent, as an empty string, whereas missing coordinates drop
    // their key.
    EXPECT_EQ(p["remark"], "");

    // The right seller, twice: the second is a duplicate.
    form->chooseBrand(brandWithId("102"), storeWithId("1021"));
    clock.advance(4);
    tap(*form->createBtn());
    ASSERT_TRUE(runUntil([&] { return top<ATOwnerCreateDoneController>() != nullptr; }));
    // Popping the result screen uncovers the same form with its inputs intact, so the next tap
    // sends the same owner and store again and makes the duplicate.
    nav->popViewControllerAnimated(false);
    settle(0.3);
    tap(*form->createBtn());
    ASSERT_TRUE(runUntil([&] { return hudText(form->view()) == "该业主已推荐至该门店"; }));
    // One broadcast over three submits: the accepted report sent it, and neither refusal did.
    EXPECT_EQ(created.count, 1);
}

TEST_F(ReportForm, PhonesAreCleanedAndCoordinatesThatAreNotNumbersAreRefused) {
    struct Case {
        const char* number;
        std::optional<std::string> phone;
    };
    // Separators go first, then a country code at the front: "0086 139 5500 0002" becomes
    // "008613955000002", then "13955000002". A "+86" at the end stays, and a number with nothing
    // left is nullopt, not an empty string. The literal with no-break spaces is split because a
    // hex escape swallows every hex digit after it, so "\xA0" followed by 5500 would read as one
    // escape.
    const Case cases[] = {
        {"+86 138-0000-1234", "13800001234"},
        {"(0551) 6543 2100", "055165432100"},
        {"139\xC2\xA0"
         "5500\xC2\xA0"
         "0001",
         "13955000001"},
        {"0086 139 5500 0002", "13955000002"},
        {"  +86(139)55000003 ", "13955000003"},
        {"+8613955000004+86", "13955000004+86"},
        {" - ( ) ", std::nullopt},
        {"+86", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ATOwnerCreateController::cleanPhone(c.number), c.phone) << c.number;

    signIn(10001, 2);
    auto form = std::make_shared<ATOwnerCreateController>();
    open(form);
    // One call has a latitude that is not a number, the other an infinite longitude. Either
    // refuses the whole choice, so the community name stays empty as well.
    form->chooseCommunity("滨湖世纪城", NAN, 117.2);
    form->chooseCommunity("滨湖世纪城", 31.8, INFINITY);
    EXPECT_EQ(form->communityView()->inputText(), "");
    EXPECT_EQ(form->communityLatitude(), "");
    // Small finite values are accepted and rounded to six decimals: -0.0000004 keeps its sign as
    // "-0.000000", and 117.2000004 becomes "117.200000".
    form->chooseCommunity("万科森林公园", -0.0000004, 117.2000004);
    EXPECT_EQ(form->communityLatitude(), "-0.000000");
    EXPECT_EQ(form->communityLongitude(), "117.200000");

    // A remark past 2,000 units is cut and says so.
    form->scrollView()->setContentOffset(CGPointMake(0, 200));
    // The emoji takes two UTF-16 units, so 1999 letters plus the emoji make 2001. A cut at exactly
    // 2000 would keep half of it; the whole emoji is dropped and 1999 letters remain.
    std::string remark(1999, 'a');
    typeInto(*form->remarkInputView()->textView(), remark + "😀");
    EXPECT_EQ(form->remarkInputView()->textView()->text(), remark) << "the emoji is not split";
    EXPECT_EQ(hudText(window), "已达到最大输入长度");
    EXPECT_LE(form->remarkInputView()->textHeight(), 200);
}

// Contacts of odd shapes picked from the book: a card with neither FN nor N clears a typed name, N gives family then
// given name, a 200-character name lands whole, no-break spaces leave the number, and an empty first number gives
// way to the second. The enable rule follows each pick.
TEST_F(ReportForm, PickedContactsOfOddShapesFillTheNameAndPhoneRows) {
    signIn(10001, 2);
    // Each of the 200 characters takes three bytes in UTF-8, so the name is 600 bytes long. A
    // limit counted in bytes would show up here.
    const std::string longName = [] {
        std::string name;
        for (int i = 0; i < 200; ++i)
            name += "王";
        return name;
    }();
    struct Case {
        std::string card;
        std::string name, phone;
    };
    // A blank FN counts as missing and gives way to N. The parts of N are joined by script:
    // "Smith;John" reads "John Smith" with a space, while "张;三" reads "张三" without one.
    const Case cases[] = {
        {"TEL:13800000000\r\n", "", "13800000000"},
        {"N:张;三;;;\r\nTEL:(0551) 6543 2100\r\n", "张三", "055165432100"},
        {"FN:" + longName +
             "\r\nTEL:139\xC2\xA0"
             "5500\xC2\xA0"
             "0001\r\n",
         longName, "13955000001"},
        {"FN:  \r\nN:Smith;John;;;\r\nTEL:\r\nTEL:+86 138-0000-1234\r\n", "John Smith", "13800001234"},
    };
    // One form serves all the cases, so each pick also has to replace the name and phone left by
    // the one before.
    auto form = std::make_shared<ATOwnerCreateController>();
    open(form);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        // The contact book is rewritten before the picker opens, so each pass finds exactly one
        // card, its own.
        writeContacts("BEGIN:VCARD\r\nVERSION:3.0\r\n" + c.card + "END:VCARD\r\n");
        // Puts an old name in the row first. For the card without a name this shows that the pick
        // empties the row instead of leaving it alone.
        form->nameView()->configText(std::string("旧名字"));
        tap(*form->nameView()->rightBtn());
        auto contacts = presented<CNContactPickerViewController>();
        ASSERT_TRUE(contacts);
        ASSERT_EQ(contacts->contacts().size(), 1u);
        contacts->tableView()->layoutIfNeeded();
        tap(*contacts->tableView()->cellForRowAtIndexPath({0, 0}));
        settle(0.3);
        EXPECT_FALSE(shell->presentedViewController());
        EXPECT_EQ(form->nameView()->inputText(), c.name);
        EXPECT_EQ(form->phoneView()->inputText(), c.phone);
        EXPECT_FALSE(form->createBtn()->isEnabled()) << "community, house number and brand are still missing";
    }
}
