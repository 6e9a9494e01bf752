// Voice playback of the conversation (one voice, or the run of unread received voices from the tapped one), the play
// mode switch, and speech-to-text on the screen's own queue with the row states kept in step.
#include "MainMudule/MessageModule/Chatting/IDMT_BaseChatController.h"

#include "Classes/Manager/Database/ATMessageDBHelper.h"
#include "MainMudule/MessageModule/Cells/IDMessageOfVoiceCell.h"
#include "MainMudule/MessageModule/Voice/ATAudioItem.h"
#include "MainMudule/MessageModule/Voice/ATAudioPlayer.h"
#include "MainMudule/MessageModule/Voice/ATVoicePlayModeRemindView.h"
#include "Shared/ATHasHomeIndicatorInset.h"
#include "Shared/AlertSheetController+ATCommon.h"
#include "Shared/UIColor+ATAdditions.h"
#include "foundation/NSFileManager.h"
#include "foundation/NSUserDefaults.h"
#include "foundation/RunLoop.h"
#include "foundation/WeakSelf.h"
#include "uikit/drawing/UIScreen.h"

namespace {

// Plays voice rows, switches between earpiece and speaker, and converts voices to text, with the
// message guid as the link between a callback and its row. A tap goes through playVoiceMessage,
// which hands own or already read voices to the manual status handler and unread received ones, as
// a run, to the automatic handler. Both handlers keep currentCell on the cell that animates.
// Conversion starts in beginTranslateVoiceWithMessage, and its status handler writes the state
// into the row and reloads it. Callbacks hold the screen weakly, so work that ends after the
// screen is gone changes nothing here.
inline const std::string ATUserDefaultsOfTranslateVoiceAlert = "ATUserDefaultsOfTranslateVoiceAlert";
constexpr double kPlayModeBannerSeconds = 1.5;
constexpr double kBringIntoViewDelay = 0.1;

// Row states kept in voiceTranslateStatus, not the status codes of the conversion callback.
// Callback 0 becomes kConverting (1), callback 1 becomes kShown (2) or kNoWords (3), callback 2
// goes back to kNoText (0), and callback 3 becomes kFailed (4).
enum VoiceState : std::int64_t { kNoText = 0, kConverting = 1, kShown = 2, kNoWords = 3, kFailed = 4 };

// The category is tested first because time and tip rows share the message array with ordinary
// messages, which have category 0.
bool isUnreadReceivedVoice(const ATMessageItem& m) {
    return m.categoryType() == 0 && m.msgType == ATMessageItem::kTypeVoice && !m.isMyMsg && !m.isRead;
}

// An empty path counts as a missing file without asking the file manager.
bool fileExists(const ATMessageItem& m) {
    const std::string path = m.filepath();
    return !path.empty() && NSFileManager::defaultManager().fileExistsAtPath(path);
}

} // namespace

void IDMT_BaseChatController::cellGesturePlayVoiceOfMessageCell(IDMessageOfVoiceCell& cell) {
    playVoiceMessage(cell.message);
}

void IDMT_BaseChatController::playVoiceMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || message->guid.empty())
        return;
    // Without a local file but with a url, the tap only starts a download, and a voice that is
    // already playing goes on undisturbed.
    if (!fileExists(*message) && !message->fileurl.empty()) {
        // The row is replaced when the download ends; the member taps again.
        if (auto load = context().loadVoice)
            load(message);
        return;
    }
    // No current voice reads as an empty id, which can't equal the guid checked above.
    const std::string playing = ATAudioPlayer::audioPlayerCurrentID().value_or("");
    if (!playing.empty()) {
        ATAudioPlayer::stopAudio();
        if (playing == message->guid)
            return; // a tap on the playing voice ends it
    }
    // The cell is stopped here directly. With currentCell cleared as well, a late stop status for
    // the old voice finds no cell to touch in either handler.
    if (auto cell = currentCell().lock())
        cell->stopPlayAudio();
    setCurrentCell({});
    auto weak = weakSelf(this);
    // Own and already read voices play alone. Only an unread received voice starts a run.
    if (message->isMyMsg || message->isRead) {
        ATAudioPlayer::playAudioWithAudio(ATAudioItem::factoryAudioWithMessage(*message),
                                          [weak](bool finish, long status, const std::shared_ptr<ATAudioItem>& item) {
                                              if (auto self = weak.lock())
                                                  self->manualAudioPlayWithStatus(status, item, finish);
                                          });
        return;
    }
    // The run: this voice and every later unread received voice, whatever lies between them.
    std::vector<std::shared_ptr<ATAudioItem>> list;
    // The tapped row is matched by pointer or by guid, since the array may hold another object for
    // the same message. With rows A unread, B unread, a text, C read and D unread, a tap on B
    // gives the list B, D.
    bool reached = false;
    for (const auto& row : messageArraySnapshot()) {
        reached = reached || row == message || (row->categoryType() == 0 && row->guid == message->guid);
        if (reached && isUnreadReceivedVoice(*row))
            list.push_back(ATAudioItem::factoryAudioWithMessage(*row));
    }
    // The list stays empty when the tapped message is not in the array, or when its row there no
    // longer counts as unread. The tapped voice is then played alone.
    if (list.empty())
        list.push_back(ATAudioItem::factoryAudioWithMessage(*message));
    ATAudioPlayer::playAudiosWithList(list, [weak](bool finish, long status, const std::shared_ptr<ATAudioItem>& item) {
        if (auto self = weak.lock())
            self->aotoAudioPlayWithStatus(status, item, finish);
    });
    // The tapped voice is marked at once. The later ones of the run are marked by the status
    // handler as each one starts.
    readMessage(message);
}

// Status 0 means the voice has started, and any other status ends it. The finish flag is unused
// because the list behind this handler is a single voice.
void IDMT_BaseChatController::manualAudioPlayWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio, bool) {
    if (!audio)
        return;
    if (status == 0) {
        // The index is looked up at callback time, as rows may have been added or removed since
        // the tap. A negative index means the row is gone.
        const std::int64_t index = searchMessageIndexWithGuid(audio->guid);
        if (auto row = index >= 0 ? rowAt(std::size_t(index)) : nullptr) {
            const auto path = NSIndexPath::indexPathForRow(long(index), 0);
            auto cell =
                messageTableView()
                    ? std::dynamic_pointer_cast<IDMessageOfVoiceCell>(messageTableView()->cellForRowAtIndexPath(path))
                    : nullptr;
            if (!row->isMyMsg && fileExists(*row)) {
                readMessage(row);
                if (cell) {
                    // The cell may hold a different object for the same message. It is put into
                    // the array so that cell and row share one object, but only if the index still
                    // holds the same row after readMessage.
                    if (cell->message && cell->message->guid == row->guid && rowAt(std::size_t(index)) == row)
                        (void)editableRows().replaceAt(std::size_t(index), cell->message);
                    cell->configChateMessageCell(cell->message ? cell->message : row, path, chatType(),
                                                 isEditingState());
                }
            }
            if (cell) {
                cell->startPlayAudio();
                setCurrentCell(cell);
            }
        }
    } else if (auto cell = currentCell().lock(); cell && cell->message && cell->message->guid == audio->guid) {
        cell->stopPlayAudio();
        setCurrentCell({});
    }
    calcuteCurrentUnReadTopAudioCell();
}

// Called for each voice of a run in turn. A start marks the row as read and moves the animation to
// its cell, and statuses 1 and 2 end the animation.
void IDMT_BaseChatController::aotoAudioPlayWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio,
                                                      bool finish) {
    if (!audio)
        return;
    if (status == 0) {
        const std::int64_t index = searchMessageIndexWithGuid(audio->guid);
        if (auto row = index >= 0 ? rowAt(std::size_t(index)) : nullptr) {
            // This comes before the cell is configured, so the cell is drawn from the row as it is
            // after the read call.
            readMessage(row);
            const auto path = NSIndexPath::indexPathForRow(long(index), 0);
            if (auto cell = messageTableView() ? std::dynamic_pointer_cast<IDMessageOfVoiceCell>(
                                                     messageTableView()->cellForRowAtIndexPath(path))
                                               : nullptr) {
                cell->configChateMessageCell(row, path, chatType(), isEditingState());
                cell->startPlayAudio();
                setCurrentCell(cell);
            }
        }
        calcuteCurrentUnReadTopAudioCell();
        return;
    }
    if (status == 1 || status == 2) {
        if (auto cell = currentCell().lock(); cell && cell->message && cell->message->guid == audio->guid) {
            cell->stopPlayAudio();
            setCurrentCell({});
        }
        // Each start has already recomputed the unread top cell, so a stop does it only when the
        // whole run is over.
        if (finish)
            calcuteCurrentUnReadTopAudioCell();
    }
}

void IDMT_BaseChatController::operationChangeVoicePlayType() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // True stands for the earpiece. A key that was never set reads as false, so the first switch
    // goes from speaker to earpiece.
    const bool earpiece = !defaults.boolForKey(ATUserDefaultsOfAudioPlayState);
    defaults.setBool(earpiece, ATUserDefaultsOfAudioPlayState);
    (void)defaults.synchronize();
    auto banner =
        earpiece
            ? ATVoicePlayModeRemindView::initWithImage("icon_audioPlay_status_playrecord_mode", "当前为听筒播放模式")
            : ATVoicePlayModeRemindView::initWithImage("icon_audioPlay_status_playback_mode", "当前为扬声器播放模式");
    banner->showWithSuperView(view(), kPlayModeBannerSeconds);
}

void IDMT_BaseChatController::operationTranslateVoice() {
    resetInputView();
    if (!menuControllerSelectedIndexPath())
        return;
    auto row = rowAt(std::size_t(menuControllerSelectedIndexPath()->row));
    if (!row)
        return;
    auto& defaults = NSUserDefaults::standardUserDefaults();
    // The flag is set once the member has confirmed the notice. From then on the conversion starts
    // without the alert.
    if (defaults.boolForKey(ATUserDefaultsOfTranslateVoiceAlert)) {
        beginTranslateVoiceWithMessage(row);
        calcuteCurrentUnReadTopAudioCell();
        return;
    }
    auto alert = AlertSheetController_factoryCommonAlertCtl(
        "长按语音消息后选择“转文字”，此功能目前仅可以转换普通话，结果仅供参考");
    auto weak = weakSelf(this);
    auto ok = AlertSheetAction_commonAction("我知道了", [weak](AlertSheetAction&) {
        auto self = weak.lock();
        if (!self)
            return;
        // The row is looked up again because the selection or the array may have changed while the
        // alert was open.
        if (self->menuControllerSelectedIndexPath())
            if (auto m = self->rowAt(std::size_t(self->menuControllerSelectedIndexPath()->row)))
                self->beginTranslateVoiceWithMessage(m);
        self->calcuteCurrentUnReadTopAudioCell();
        auto& d = NSUserDefaults::standardUserDefaults();
        // Written only from the button, so the notice comes back on the next attempt until it has
        // been confirmed.
        d.setBool(true, ATUserDefaultsOfTranslateVoiceAlert);
        (void)d.synchronize();
    });
    alert->addAction(ok);
    presentViewController(alert, true);
}

void IDMT_BaseChatController::messageCellDidClickTranslateAudioMessage(const std::shared_ptr<ATMessageItem>& message) {
    beginTranslateVoiceWithMessage(message);
    calcuteCurrentUnReadTopAudioCell();
}

void IDMT_BaseChatController::messageCellDidRetryTranslate(const std::shared_ptr<ATMessageItem>&) {
    if (menuControllerSelectedIndexPath())
        beginTranslateVoiceWithMessage(rowAt(std::size_t(menuControllerSelectedIndexPath()->row)));
    calcuteCurrentUnReadTopAudioCell();
}

bool IDMT_BaseChatController::cellTranslateVoice(const std::shared_ptr<ATMessageItem>& m) {
    messageCellDidClickTranslateAudioMessage(m);
    return true;
}

bool IDMT_BaseChatController::cellRetryTranslate(const std::shared_ptr<ATMessageItem>& m) {
    messageCellDidRetryTranslate(m);
    return true;
}

// Takes ordinary voice messages only and drops all others silently. Progress comes back through
// aotoTranslateVoiceWithStatus.
void IDMT_BaseChatController::beginTranslateVoiceWithMessage(const std::shared_ptr<ATMessageItem>& message) {
    if (!message || message->categoryType() != 0 || message->msgType != ATMessageItem::kTypeVoice)
        return;
    // Text from an earlier conversion is shown again without new work. This is also the way back
    // to the text after the chat is reopened, when the state has started again at kNoText.
    if (!message->voiceTranslateText.empty()) {
        message->voiceTranslateStatus = kShown;
        const std::int64_t index = searchMessageIndexWithGuid(message->guid);
        if (index >= 0) {
            putBackAndReload(message, std::size_t(index));
            bringConvertedRowIntoView(NSIndexPath::indexPathForRow(long(index), 0));
        }
        return;
    }
    std::vector<std::shared_ptr<ATAudioItem>> list{ATAudioItem::factoryAudioWithMessage(*message)};
    if (!message->isMyMsg && !message->isRead) {
        // The run of unread received voices that directly follows it (time and tip rows are passed over).
        bool reached = false;
        // Unlike the playback run, this one ends at the first ordinary message that is not an
        // unread received voice. With B tapped, then a tip, C unread, a text and D unread, the
        // list is B, C, while playback would also take D.
        for (const auto& row : messageArraySnapshot()) {
            if (row->categoryType() != 0)
                continue;
            if (!reached) {
                reached = row == message || row->guid == message->guid;
                continue;
            }
            if (!isUnreadReceivedVoice(*row))
                break;
            list.push_back(ATAudioItem::factoryAudioWithMessage(*row));
        }
    }
    auto weak = weakSelf(this);
    voiceTranslateManager()->translateVoiceWithList(
        list, [weak](bool finish, long status, const std::shared_ptr<ATAudioItem>& item) {
            if (auto self = weak.lock())
                self->aotoTranslateVoiceWithStatus(status, item, finish);
        });
}

void IDMT_BaseChatController::aotoTranslateVoiceWithStatus(long status, const std::shared_ptr<ATAudioItem>& audio,
                                                           bool finish) {
    // A callback without an item gives -1 and so skips the row part, but its finish flag is still
    // handled at the end.
    const std::int64_t index = audio ? searchMessageIndexWithGuid(audio->guid) : -1;
    if (auto row = index >= 0 ? rowAt(std::size_t(index)) : nullptr) {
        const auto at = std::size_t(index);
        const auto path = NSIndexPath::indexPathForRow(long(index), 0);
        switch (status) {
            case 0:
                row->voiceTranslateStatus = kConverting;
                putBackAndReload(row, at);
                bringConvertedRowIntoView(path);
                break;
            case 1:
                // A received voice counts as read once its conversion has succeeded, even if it
                // was never played.
                if (!row->isMyMsg && !row->isRead)
                    readMessage(row);
                row->voiceTranslateText = audio->translateText;
                // An empty result is a success without words, kept apart from kFailed so that the
                // row can show the difference.
                row->voiceTranslateStatus = row->voiceTranslateText.empty() ? kNoWords : kShown;
                // Only the text is stored; the state starts again at "no text" when the chat is opened again.
                (void)ATMessageDBHelper::updateVoiceTranslateText(*row);
                putBackAndReload(row, at);
                bringConvertedRowIntoView(path);
                break;
            case 2:
                row->voiceTranslateStatus = kNoText;
                putBackAndReload(row, at);
                break;
            case 3:
                row->voiceTranslateStatus = kFailed;
                putBackAndReload(row, at);
                break;
            default:
                break;
        }
    }
    // The run may have marked several voices as read, so the unread top cell is recomputed once at
    // its end.
    if (finish)
        calcuteCurrentUnReadTopAudioCell();
}

// Puts the object into the array before the reload, so the table draws the changed state even when
// the caller's object is not the one in the row. The guid check drops the call if the index now
// belongs to another message.
void IDMT_BaseChatController::putBackAndReload(const std::shared_ptr<ATMessageItem>& message, std::size_t index) {
    const auto row = rowAt(index);
    if (!row || row->guid != message->guid)
        return;
    (void)editableRows().replaceAt(index, message);
    if (messageTableView())
        messageTableView()->reloadRowsAtIndexPaths({NSIndexPath::indexPathForRow(long(index), 0)},
                                                   UITableViewRowAnimation::none);
}

void IDMT_BaseChatController::bringConvertedRowIntoView(NSIndexPath path) {
    if (!messageTableView() || messageTableView()->numberOfSections() < 1)
        return;
    const long rows = messageTableView()->numberOfRowsInSection(0);
    if (path.row < 0 || path.row >= rows)
        return;
    const bool home = ATHasHomeIndicatorInset();
    auto bar = messageInputView();
    // The lowest allowed bottom edge of a row, in points. A screen 812 high with a home indicator
    // gives 812 - 88 - 34 - 53 = 637, or 597 while the top menu shows.
    const double limit = UIScreen::mainScreen().bounds().size.height - (home ? 88 : 64) - (home ? 34 : 0) - 53 -
                         (bar && bar->topMenuDisplay() ? 40 : 0);
    // The row's rectangle is in table coordinates, which move with scrolling, so it is converted
    // to the screen's view before it is compared with the limit.
    const CGRect rect =
        messageTableView()->convertRectToView(messageTableView()->rectForRowAtIndexPath(path), view().get());
    // The last row is scrolled to in any case. Any other row is left alone while its bottom edge
    // is within the limit, so with a limit of 637 a row ending at 600 stays where it is.
    if (path.row != rows - 1 && CGRectGetMaxY(rect) <= limit)
        return;
    auto weak = weakSelf(this);
    RunLoop::main().performAfter(weak, kBringIntoViewDelay, [weak, path] {
        // The screen, the table and the row count are checked again, since rows can vanish during
        // the delay and scrolling to a missing row is an error.
        auto self = weak.lock();
        if (!self || !self->messageTableView() || self->messageTableView()->numberOfSections() < 1 ||
            path.row >= self->messageTableView()->numberOfRowsInSection(0))
            return;
        self->messageTableView()->scrollToRowAtIndexPath(path, UITableViewScrollPosition::bottom, true);
    });
}

// Doesn't create the manager just to ask: without one the answer is false. The optional always
// holds a value here.
std::optional<bool> IDMT_BaseChatController::isTranslating() {
    return voiceTranslateManager_ && voiceTranslateManager_->translating();
}

// Made on first use, so a chat without conversions never creates one.
std::shared_ptr<ATVoiceTranslateManager> IDMT_BaseChatController::voiceTranslateManager() {
    if (!voiceTranslateManager_)
        voiceTranslateManager_ = ATVoiceTranslateManager::create();
    return voiceTranslateManager_;
}

void IDMT_BaseChatController::dropVoiceTranslateManager() {
    // The move empties the member before the manager is cleared. Anything that asks for a manager
    // from then on gets a new one, not the one being shut down.
    if (auto manager = std::move(voiceTranslateManager_))
        manager->clearManager();
}
