// The chat file picker: every stored file message listed, ticks in tick order with the send button's title and
// width, the 99 limit, the source menu and its "iCloud" row, as a member taps them.
#include "FilesFixture.h"

#include "MainMudule/MessageModule/Files/ATFilePickerCell.h"
#include "MainMudule/MessageModule/Files/ATFilePickerController.h"
#include "MainMudule/MessageModule/Files/ATFilePickerMenuView.h"
#include "Shared/ATGradientButton.h"
#include "Shared/ATNavigationController.h"
#include "Shared/ATPlaceholderView.h"
#include "Shared/YFPlaceholderContainer.h"
#include "uikit/controls/UIImageView.h"

namespace {

// Runs the picker as base would show it and records what it hands back. Tests store messages
// first, call present() to hook up the two blocks and show the picker, then tick rows and read the
// outcome from sent, iCloudCalls and each item's isSelectedWhenEditing flag. Rows are ticked in
// two ways: tapRow sends a touch through the window, while selectRow calls the controller
// directly, without scrolling. Both act as toggles, so a second call on the same row takes the
// tick away.
struct FilePicker : FilesFixture {
    std::shared_ptr<ATFilePickerController> picker = std::make_shared<ATFilePickerController>();
    // One entry for each call of the send block, holding the names in the order they came; the
    // outer size would show a double send.
    std::vector<std::vector<std::string>> sent;
    int iCloudCalls = 0;

    void present() {
        picker->sendFileClickBlock = [this](const std::vector<std::shared_ptr<ATMessageItem>>& files) {
            std::vector<std::string> names;
            for (const auto& f : files)
                names.push_back(f->filename);
            sent.push_back(names);
        };
        picker->selectICloudFileBlock = [this] { ++iCloudCalls; };
        // The picker sits in a navigation controller of its own, so base's
        // presentedViewController() being null later means the whole stack has closed.
        base->presentViewController(ATNavigationController::create(picker), false);
        settle(0.1);
    }
    void tapRow(std::size_t row) {
        // A table view has cells only for rows on screen, so the row is scrolled in and laid out
        // before its cell is asked for and its centre taken. Without this a far row such as 99
        // would give no cell to tap.
        picker->listTableView()->scrollToRowAtIndexPath({0, long(row)}, UITableViewScrollPosition::middle, false);
        window->layoutIfNeeded();
        TouchDriver(window).tap(centre(*picker->listTableView()->cellForRowAtIndexPath({0, long(row)})));
        window->layoutIfNeeded();
    }
    std::string sendTitle() const { return picker->sendBtn()->titleForState(UIControlStateNormal).value_or(""); }
};

TEST_F(FilePicker, WithNoFileMessagesTheEmptyStateShowsAndSendStaysDisabled) {
    present();
    EXPECT_TRUE(picker->dataList().empty());
    std::shared_ptr<ATPlaceholderView> placeholder;
    // The placeholder is found by type among the direct subviews of the page; the pointer stays
    // null if none is there, and the assertion below stops before it is used.
    for (const auto& sub : picker->view()->subviews())
        if (auto* container = dynamic_cast<YFPlaceholderContainer*>(sub.get()))
            placeholder = std::dynamic_pointer_cast<ATPlaceholderView>(container->placeHolderView());
    ASSERT_TRUE(placeholder) << "the empty state";
    EXPECT_EQ(placeholder->titleLabel()->text(), "暂无聊天中的文件");
    EXPECT_FALSE(picker->sendBtn()->isEnabled());
    screenshot("file-picker-empty");
}

TEST_F(FilePicker, TicksKeepTheirOrderAndTheSendButtonCountsThem) {
    // Files of two chats, one received and never downloaded, and other kinds of message that are not listed.
    const char* names[] = {"报价单.pdf", "施工图.dwg", "合同.docx", "清单.txt", "现场.zip", "户型图",
                           "a.xlsx",     "b.pptx",     "c.mp3",     "d.mp4",    "e.png",    "f.rar"};
    // Sizes run from 1000 to 12000 bytes and times go up one day a message, so row 0 below is the
    // oldest message.
    for (int i = 0; i < 12; ++i)
        fileMessage(names[i], "/f/" + std::to_string(i), 1000 * (i + 1), 1700000000 + 86400 * i);
    // A message of type 0 in another chat; the list must count 12 rows, not 13.
    auto text = std::make_shared<ATMessageItem>();
    text->guid = "text";
    text->chatId = 3;
    text->msgType = 0;
    ASSERT_TRUE(ATMessageDBHelper::insertMessage(*text));
    present();
    ASSERT_EQ(picker->dataList().size(), 12u);
    auto first = std::static_pointer_cast<ATFilePickerCell>(picker->listTableView()->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(first->nameLabel->text(), "报价单.pdf");
    // 1000 is still shown in bytes, without a larger unit.
    EXPECT_EQ(first->sizeLabel->text(), "1000B");
    // Only the length is compared, so the check does not depend on which day the time falls on
    // locally.
    EXPECT_EQ(first->dateLabel->text().size(), 10u);

    TouchDriver touch(window);
    tapRow(0);
    tapRow(1);
    tapRow(2);
    EXPECT_EQ(sendTitle(), "发送(3)");
    EXPECT_TRUE(picker->sendBtn()->isEnabled());
    EXPECT_EQ(picker->sendBtn()->frame().size.width, 65);
    EXPECT_TRUE(picker->dataList()[0]->isSelectedWhenEditing);
    screenshot("file-picker-list");
    tapRow(1); // unticked again
    // Two ticks are left after the untick, and rows 3 to 10 add eight, which makes 10. The second
    // digit widens the button from 65 to 72.
    for (std::size_t i = 3; i < 11; ++i)
        picker->selectRow(i);
    EXPECT_EQ(sendTitle(), "发送(10)");
    EXPECT_EQ(picker->sendBtn()->frame().size.width, 72);
    // Row 10 is already ticked, so this call unticks it: the count falls to 9 and the width
    // returns to 65.
    picker->selectRow(10);
    EXPECT_EQ(sendTitle(), "发送(9)");
    EXPECT_EQ(picker->sendBtn()->frame().size.width, 65);

    touch.tap(centre(*picker->sendBtn()));
    settle(0.5);
    ASSERT_EQ(sent.size(), 1u);
    // Row 1 was unticked, row 10 too, and row 11 was never ticked, which leaves rows 0 and 2 to 9.
    EXPECT_EQ(sent[0], (std::vector<std::string>{"报价单.pdf", "合同.docx", "清单.txt", "现场.zip", "户型图", "a.xlsx",
                                                 "b.pptx", "c.mp3", "d.mp4"}));
    EXPECT_FALSE(base->presentedViewController());
}

TEST_F(FilePicker, UntickingAllRestoresTheDisabledButtonAndThe100thTickIsRefused) {
    for (int i = 0; i < 100; ++i)
        fileMessage("f" + std::to_string(i) + ".pdf", "/f/" + std::to_string(i));
    present();
    // The pair ticks and unticks row 0, so the loop below starts from an empty selection and ends
    // at exactly 99.
    picker->selectRow(0);
    picker->selectRow(0);
    EXPECT_EQ(sendTitle(), "发送");
    EXPECT_FALSE(picker->sendBtn()->isEnabled());
    EXPECT_EQ(picker->sendBtn()->frame().size.width, 49);
    for (std::size_t i = 0; i < 99; ++i)
        picker->selectRow(i);
    EXPECT_EQ(picker->selectedList().size(), 99u);
    // The hundredth row is tapped with 99 ticked. The refusal must leave both the list and the
    // row's own flag as they were.
    tapRow(99);
    EXPECT_EQ(hudText(picker->view()), "文件最多可一次性选择99张");
    EXPECT_EQ(picker->selectedList().size(), 99u);
    EXPECT_FALSE(picker->dataList()[99]->isSelectedWhenEditing);
    tapRow(98); // a ticked row still unticks
    EXPECT_EQ(picker->selectedList().size(), 98u);
}

TEST_F(FilePicker, TheMenuOpensUnderTheTitleAndICloudClosesThePickerWithoutSending) {
    fileMessage("报价单.pdf", "/f/1");
    present();
    TouchDriver touch(window);
    tapRow(0);
    touch.tap(centre(*picker->titleCapsule()));
    settle(0.4);
    ASSERT_TRUE(picker->menuView());
    EXPECT_TRUE(picker->menuViewDisplayed());
    EXPECT_FALSE(picker->menuView()->isHidden());
    // Read after the wait, when the menu's list has come to rest at the top of its view.
    EXPECT_EQ(picker->menuView()->listTableView->frame().origin.y, 0);
    // Row 0 is the list itself: the menu stays open.
    touch.tap(centre(*picker->menuView()->listTableView->cellForRowAtIndexPath({0, 0})));
    settle(0.1);
    EXPECT_TRUE(picker->menuViewDisplayed());
    // The dimmed area closes it and turns the arrow back.
    touch.tap(CGPointMake(187, 600));
    settle(0.4);
    EXPECT_FALSE(picker->menuViewDisplayed());
    EXPECT_TRUE(picker->menuView()->isHidden());
    // The a of a rotation is the cosine of its angle: 1 means not turned, -1 a half turn. The
    // tolerance allows for rounding.
    EXPECT_NEAR(picker->navTitleIndicator()->transform().a, 1, 1e-9);

    touch.tap(centre(*picker->titleCapsule()));
    settle(0.4);
    // Held before the tap so that its flag can still be read once the picker has closed.
    auto message = picker->dataList()[0];
    touch.tap(centre(*picker->menuView()->listTableView->cellForRowAtIndexPath({0, 1})));
    settle(0.3);
    EXPECT_EQ(iCloudCalls, 1);
    EXPECT_TRUE(sent.empty());
    // The flag lives on the message item, not in the picker, so closing by way of iCloud has to
    // clear the tick made at the start.
    EXPECT_FALSE(message->isSelectedWhenEditing);
    EXPECT_FALSE(base->presentedViewController());
}

} // namespace
