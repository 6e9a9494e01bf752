// The forwarding page: picker, confirm button, the two boxes and the send pass.
#include "MainMudule/MessageModule/ChatList/ATForwardMessageController.h"

#include "Classes/Manager/Account/ATCurrentAccountSource.h"
#include "Classes/Manager/Message/ATMessageItem+Factory.h"
#include "Classes/Manager/Message/IDMessageUtility.h"
#include "Classes/Network/Messaging/IDSendMessageManager.h"
#include "LoginModule/ATControllerPushHelper.h"
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"
#include "Shared/ATCalculateHelper.h"
#include "Shared/UIColor+ATAdditions.h"
#include "Shared/UIImage+ATAdditions.h"
#include "Shared/UIView+ATHUD.h"
#include "foundation/Clock.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Utf16.h"
#include "foundation/WeakSelf.h"
#include "packages/navbar/BarButtonFactory.h"
#include "uikit/controllers/UIApplication.h"
#include "uikit/controllers/UINavigationController.h"
#include "uikit/drawing/UIScreen.h"
#include "uikit/views/UIWindow.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <set>
#include <utility>

namespace {

constexpr double kButtonHeight = 28, kButtonTop = 8, kButtonRightEdge = 80;

bool isMediaType(std::uint64_t type) {
    return type == ATMessageItem::kTypeImage || type == ATMessageItem::kTypeVoice || type == ATMessageItem::kTypeFile ||
           type == ATMessageItem::kTypeVideo;
}

// A media message that still has to be uploaded needs its file on disk or its photo-library item.
bool canBeSent(const ATMessageItem& m) {
    if (!isMediaType(m.msgType))
        return true;
    if (!m.fileurl.empty() && m.fileurl != "(null)")
        return true;
    if (!m.localIdentifier.empty())
        return true;
    const std::string path = m.filepath();
    return !path.empty() && NSFileManager::defaultManager().fileExistsAtPath(path);
}

// Each person once, in the picker's order.
ATContactList distinctPeople(const ATContactList& people) {
    ATContactList out;
    std::set<std::pair<std::int64_t, std::int64_t>> seen;
    for (const auto& p : people) {
        if (p && seen.insert({p->contactId, p->groupId}).second)
            out.push_back(p);
    }
    return out;
}

bool canReceive(const ATContactItem& person) {
    const std::int64_t me = ATCurrentAccountSource::currentUid();
    return person.groupId > 0 && person.contactId != me;
}

} // namespace

ATForwardMessageController::~ATForwardMessageController() {
    // Both boxes live on the window.
    if (forwardAlertView_)
        forwardAlertView_->hideView();
    if (successAlertView_)
        successAlertView_->hidView();
}

UIView* ATForwardMessageController::applicationWindow() {
    return UIApplication::sharedApplication().keyWindow();
}

// ---- Set-up --------------------------------------------------------------------------------------------------------

void ATForwardMessageController::viewDidLoad() {
    UIViewController::viewDidLoad();
    setTitle(navTitle.empty() ? "转发" : navTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
    sendMessageList_ = messageList;
    defaultMessageCount = static_cast<std::int32_t>(messageList.size());
    configNavigationItems();
    freshNavRightBtn();
    listView_ = ATSelectUsersListView::initMaxCount(maxForwardCount, selectDataList_, {}, strongSelf(this));
    listView_->isSendMessage = true;
    listView_->setFrame(view()->bounds());
    view()->addSubview(listView_);
}

void ATForwardMessageController::viewWillAppear(bool animated) {
    UIViewController::viewWillAppear(animated);
    if (auto nav = navigationController())
        nav->setNavigationBarHidden(false, animated);
}

void ATForwardMessageController::configNavigationItems() {
    auto weak = weakSelf(this);
    const bool presented =
        presentingViewController() || (navigationController() && navigationController()->presentingViewController());
    if (presented) {
        navigationItem().setLeftBarButtonItem(
            BarButtonFactory::itemWithTitle("取消", UIFont::systemFontOfSize(17), UIColor_textBlackColor(),
                                            UIColor_textDarkGrayColor(), UIEdgeInsetsZero, [weak] {
                                                if (auto self = weak.lock())
                                                    self->leave();
                                            }));
    }
    navRightContainer_ = UIView::create(CGRectMake(0, 0, 90, 44));
    auto button = UIButton::buttonWithType(UIButtonType::custom);
    button->setFrame(CGRectMake(20, kButtonTop, 60, kButtonHeight));
    button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    button->titleLabel()->setFont(UIFont::systemFontOfSize(14));
    button->setBackgroundImage(UIImage_imageWithColor(UIColor_buttonNormalBackgroundColor()), UIControlStateNormal);
    button->setBackgroundImage(UIImage_imageWithColor(UIColor_buttonHighlightedBackgroundColor()),
                               UIControlStateHighlighted);
    button->layer().setCornerRadius(5);
    button->layer().setMasksToBounds(true);
    button->addAction(
        [weak](UIControl&) {
            if (auto self = weak.lock())
                self->navRightClick();
        },
        UIControlEventTouchUpInside);
    navRightContainer_->addSubview(button);
    navRightBtn_ = button;
    auto item = std::make_shared<UIBarButtonItem>();
    item->customView = navRightContainer_;
    navigationItem().setRightBarButtonItem(item);
}

void ATForwardMessageController::freshNavRightBtn() {
    auto button = navRightBtn_.lock();
    if (!button)
        return;
    if (selectDataList_.empty()) {
        button->setHidden(true);
        return;
    }
    button->setHidden(false);
    char title[32];
    std::snprintf(title, sizeof title, "确定(%zu)", selectDataList_.size());
    button->setTitle(std::string(title), UIControlStateNormal);
    const double width = std::ceil(ATCalculateHelper::calculateTextSize(title, {100, 30}, 14).width) + 19;
    button->setFrame(CGRectMake(kButtonRightEdge - width, kButtonTop, width, kButtonHeight));
}

// ---- Picking and confirming ----------------------------------------------------------------------------------------

void ATForwardMessageController::selectUsersUpdate(const ATContactList& selection) {
    assert(RunLoop::isMainThread());
    selectDataList_ = selection;
    if (maxForwardCount == 1 && !selectDataList_.empty())
        navRightClick();
    else
        freshNavRightBtn();
}

void ATForwardMessageController::navRightClick() {
    if (selectDataList_.empty() || isSending_)
        return;
    view()->endEditing(true);
    if (forwardAlertView_) {
        forwardAlertView_->hideView();
        forwardAlertView_ = nullptr;
    }
    auto box = IDForwardAlertView::loadFromInterface();
    box->refreshView(sendMessageList_, selectDataList_, weakSelf(this));
    box->setFrame(UIScreen::mainScreen().bounds());
    if (UIView* window = applicationWindow())
        window->addSubview(box);
    box->layoutIfNeeded();
    forwardAlertView_ = box;
}

void ATForwardMessageController::cancelBtnClickMethods() {
    if (forwardAlertView_) {
        forwardAlertView_->hideView();
        forwardAlertView_ = nullptr;
    }
    clearSelection();
}

void ATForwardMessageController::clearSelection() {
    selectDataList_.clear();
    if (listView_)
        listView_->clearSelectedUsers(); // reports the empty selection, which hides the confirm button
    freshNavRightBtn();
}

void ATForwardMessageController::sendBtnClickMethods(const std::optional<std::string>& note) {
    if (isSending_)
        return;
    if (forwardAlertView_) {
        forwardAlertView_->hideView();
        forwardAlertView_ = nullptr;
    }
    if (note && !note->empty()) {
        auto m = std::make_shared<ATMessageItem>();
        m->msgType = ATMessageItem::kTypeText;
        m->content = Utf16::truncate(*note, IDForwardAlertView::kMaxNoteLength);
        m->fromId = ATCurrentAccountSource::currentUid();
        m->isMyMsg = true;
        m->msgTime = static_cast<std::int64_t>(std::floor(Clock::wallTimeNow()));
        m->viewed = true;
        m->status = ATMessageItem::kStatusCreated;
        m->chatId = 0;
        sendMessageList_.push_back(std::move(m));
    }
    if (sendMessageList_.empty()) {
        at_showMessage(view(), kNothingToForwardText, 1.2);
        return;
    }
    sendMessages();
}

// ---- The send pass -------------------------------------------------------------------------------------------------

void ATForwardMessageController::sendMessages() {
    at_showActivityMessage(view(), std::string("正在发送"));
    isSending_ = true;
    // The lists the pass works on, fixed for the whole pass; the pass itself runs at the next turn of the main
    // loop, so the HUD is on screen while it works. The page stays alive until the pass has finished.
    auto self = strongSelf(this);
    Messages messages = sendMessageList_;
    ATContactList people = selectDataList_;
    RunLoop::main().post([self, messages, people] {
        const PassResult result = self->runSendPass(messages, people);
        RunLoop::main().post([self, result, people] { self->finishSendPass(result, people); });
    });
}

ATForwardMessageController::PassResult ATForwardMessageController::runSendPass(const Messages& messages,
                                                                               const ATContactList& picked) {
    assert(RunLoop::isMainThread()); // the send line's thread
    const ATContactList people = distinctPeople(picked);
    PassResult result;
    for (const auto& source : messages) {
        for (const auto& person : people) {
            ++result.expected;
            if (!source || !canBeSent(*source) || !canReceive(*person))
                continue;
            auto copy = ATMessageItemFactory::factoryMessageWithCopyMessage(*source);
            copy->status = ATMessageItem::kStatusCreated;
            copy->chatId = person->groupId;
            copy->guid = IDMessageUtility::createGuidString(source->content.empty() ? source->fileurl : source->content,
                                                            std::to_string(source->msgType), person->contactId);
            // Stored first; a copy that is not stored touches no row and is not sent.
            if (!ATMessageItemFactory::insertAndUpdateChatList(*copy, ATContactProtocol(*person)))
                continue;
            IDSendMessageManager::shared().sendMessage(copy, 1);
            ++result.forwarded;
        }
    }
    return result;
}

void ATForwardMessageController::finishSendPass(const PassResult& result, const ATContactList& picked) {
    assert(RunLoop::isMainThread());
    isSending_ = false;
    lastPass_ = result;
    at_hideHUD(view());
    NSNotificationCenter::defaultCenter().postNotificationName(ATMessageCenterUpdateChatlistDataNoti);
    if (successAlertView_) {
        successAlertView_->hidView();
        successAlertView_ = nullptr;
    }
    if (result.complete()) {
        const ATContactList people = distinctPeople(picked);
        auto box = ATForwardDoneAlertView::initWithFrame(UIScreen::mainScreen().bounds(), people.size() > 1);
        box->chatUser = people.empty() ? nullptr : people.front();
        box->delegate = weakSelf(this);
        if (UIView* window = applicationWindow())
            window->addSubview(box);
        successAlertView_ = box;
    } else {
        // No result box to continue from: the note goes now, so the next pass forwards the handed-in messages.
        removeNoteMessage();
        at_showError(view(), result.forwarded == 0 ? kFailedText : kPartlyFailedText, 1.5);
    }
    clearSelection();
    if (forwardMessageFinishBlock)
        forwardMessageFinishBlock();
}

void ATForwardMessageController::removeNoteMessage() {
    if (sendMessageList_.size() > static_cast<std::size_t>(std::max(defaultMessageCount, 0)))
        sendMessageList_.pop_back();
}

// ---- Result actions and leaving ------------------------------------------------------------------------------------

void ATForwardMessageController::forwardDoneViewClickContinueBtn() {
    removeNoteMessage();
    successAlertView_ = nullptr;
}

void ATForwardMessageController::forwardDoneViewClickChatBtn(const std::shared_ptr<ATContactItem>& chatUser) {
    successAlertView_ = nullptr;
    if (!chatUser)
        return;
    auto keep = strongSelf(this);
    ATControllerPushHelper::chatViewCtlWithContactItem(*chatUser, navigationController(), true);
}

void ATForwardMessageController::forwardDoneViewClickCloseBtn() {
    successAlertView_ = nullptr;
    if (forwardAlertView_) {
        forwardAlertView_->hideView();
        forwardAlertView_ = nullptr;
    }
    leave();
}

void ATForwardMessageController::leave() {
    UINavigationController* nav = navigationController();
    auto presenter = presentingViewController();
    if (!presenter && nav)
        presenter = nav->presentingViewController();
    if ((!nav || nav->viewControllers().size() < 2) && presenter) {
        presenter->dismissViewControllerAnimated(true);
        return;
    }
    if (nav)
        nav->popViewControllerAnimated(true);
}
