// ATForwardMessageController: forwards copies of chat messages to people picked in the user picker, optionally
// followed by a note typed in the confirmation box. Openers make it, hand in the messages (setMessageList), may set
// forwardMessageFinishBlock, and push it.
//
// Flow: picking (the picker fills the page; "确定(n)" in the bar once someone is picked) -> confirming (the
// confirmation box on the application window) -> sending (activity HUD; one pass: each message in order, within it
// each recipient in order: a new record (own sender, now, status 3, a fresh guid, the recipient's conversation) is
// stored, put into the recipient's chat-list row and handed to the send line) -> done ("转发成功" box, nothing
// picked) -> picking again ("继续转发": same messages, note dropped) or gone (close, "进入会话").
//
// A copy that cannot be stored (or whose media file is gone with no address to send, or for a recipient that is the
// signed-in member or has no conversation) is not written anywhere and not handed on; a pass that did not store and
// queue every copy ends with a failure HUD instead of "转发成功". A recipient picked twice gets one copy of each
// message. The handed-in records are never changed.
//
// Main thread only, the pass included (the send line lives there). Make it with std::make_shared.
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/ChatList/ATForwardDoneAlertView.h"
#include "MainMudule/MessageModule/ChatList/ATSelectUsersListView.h"
#include "MainMudule/MessageModule/ChatList/IDForwardAlertView.h"
#include "uikit/controllers/UIViewController.h"
#include "uikit/controls/UIButton.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ATForwardMessageController : public UIViewController,
                                   public ATSelectUsersListViewDelegate,
                                   public IDForwardAlertDelegate,
                                   public ATForwardDoneAlertViewDelegate {
public:
    using Messages = std::vector<std::shared_ptr<ATMessageItem>>;
    static inline const std::string kFailedText = "转发失败";
    static inline const std::string kPartlyFailedText = "部分消息转发失败";
    static inline const std::string kNothingToForwardText = "请选择转发内容!";

    ATForwardMessageController() = default;
    ~ATForwardMessageController() override;
    const char* className() const override { return "ATForwardMessageController"; }

    std::int32_t maxForwardCount = 100;
    std::int32_t defaultMessageCount = 0;
    std::string navTitle;
    std::uint64_t ctlType = 0;
    Messages messageList;
    std::function<void()> forwardMessageFinishBlock;

    void setMessageList(Messages list) { messageList = std::move(list); }
    void setForwardMessageFinishBlock(std::function<void()> block) { forwardMessageFinishBlock = std::move(block); }
    void setNavTitle(const std::string& title) { navTitle = title; }
    void setMaxForwardCount(std::int32_t count) { maxForwardCount = count; }
    void setCtlType(std::uint64_t type) { ctlType = type; }

    // The outcome of the last send pass.
    struct PassResult {
        std::size_t expected = 0;  // copies asked for (messages x distinct recipients)
        std::size_t forwarded = 0; // copies stored and handed to the send line
        bool complete() const { return expected > 0 && forwarded == expected; }
    };
    const std::optional<PassResult>& lastPass() const { return lastPass_; }
    bool isSending() const { return isSending_; }

    const ATContactList& selectDataList() const { return selectDataList_; }
    const Messages& sendMessageList() const { return sendMessageList_; }
    const std::shared_ptr<ATSelectUsersListView>& listView() const { return listView_; }
    std::shared_ptr<UIButton> navRightBtn() const { return navRightBtn_.lock(); }
    const std::shared_ptr<IDForwardAlertView>& forwardAlertView() const { return forwardAlertView_; }
    const std::shared_ptr<ATForwardDoneAlertView>& successAlertView() const { return successAlertView_; }

    // The confirm button: opens the confirmation box (nothing without a recipient).
    void navRightClick();
    void freshNavRightBtn();

    // Picker.
    void selectUsersUpdate(const ATContactList& selection) override;
    UIViewController* currentCtl() override { return this; }
    // Confirmation box.
    void sendBtnClickMethods(const std::optional<std::string>& note) override;
    void cancelBtnClickMethods() override;
    // Result box.
    void forwardDoneViewClickCloseBtn() override;
    void forwardDoneViewClickContinueBtn() override;
    void forwardDoneViewClickChatBtn(const std::shared_ptr<ATContactItem>& chatUser) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void configNavigationItems();
    void leave();
    void sendMessages();
    PassResult runSendPass(const Messages& messages, const ATContactList& people);
    void finishSendPass(const PassResult& result, const ATContactList& people);
    void removeNoteMessage();
    void clearSelection();
    static UIView* applicationWindow();

    std::shared_ptr<UIView> navRightContainer_;
    std::weak_ptr<UIButton> navRightBtn_;
    std::shared_ptr<ATSelectUsersListView> listView_;
    std::shared_ptr<IDForwardAlertView> forwardAlertView_;
    std::shared_ptr<ATForwardDoneAlertView> successAlertView_;
    ATContactList selectDataList_;
    Messages sendMessageList_;
    std::optional<PassResult> lastPass_;
    bool isSending_ = false;
};
