// IDConversationContext: what a conversation screen and its rows ask of the rest of the app. Whoever opens a
// conversation hands it the context (IDMT_BaseChatController::create); the app's is filled once by the composition
// root (app/AppEntry/AppWiring.cpp) and handed to the conversation's way in, unit tests hand one of their own with
// recorders in place of the operations. An empty operation is not offered (the screen skips it).
//
// Main thread only (the history request's completion arrives on the main thread). The screen holds the context
// shared; its owner may change an operation on the main thread, and the screen uses the new one from then on.
#pragma once

#include "Classes/Model/ATContactItem.h"
#include "Classes/Model/ATMessageItem.h"
#include "MainMudule/MessageModule/Cells/IDMessageCellContext.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIViewController;

struct IDOutgoingMessageFields {
    std::uint64_t msgType = 0;
    std::string content;
    std::string filename;
    std::string filepath;
    std::int64_t filesize = 0;
    std::int32_t width = 0, height = 0;
    double duration = 0;
    // A picked library item's identifier and whether it is sent as the original picture.
    std::string localIdentifier;
    bool isOriginal = false;
};

struct IDConversationContext {
    // The services of the screen's rows.
    IDMessageCellContext rows;

    // Makes a new own record (new guid, status 3 created, time now), stores it and answers it; nullptr on failure.
    std::function<std::shared_ptr<ATMessageItem>(const ATContactItem& contact, const IDOutgoingMessageFields&)>
        makeAndStoreMessage;
    // Queues a stored record on the send line (chat type 2 sends as a group message).
    std::function<void(const std::shared_ptr<ATMessageItem>&, std::int64_t chatType)> sendOnLine;
    // The member's cancel of an outgoing upload (by guid): the send line drops it and reports it failed.
    std::function<void(const std::string& guid)> cancelOnLine;
    // Queues the read receipt of a received message that was shown.
    std::function<void(const std::shared_ptr<ATMessageItem>&)> recordRead;
    // Queues the download of a voice file that is not on disk.
    std::function<void(const std::shared_ptr<ATMessageItem>&)> loadVoice;
    // Asks the server for older messages of a chat before msgid; done(success, data) on the main thread.
    using HistoryDone = std::function<void(bool success, const std::optional<nlohmann::json>& data)>;
    std::function<void(std::int64_t chatId, std::int64_t beforeMsgid, HistoryDone done)> requestHistory;
    // Marks a chat read up to msgid (database, chat-list badge, arrival acknowledgement). Any thread.
    std::function<void(std::int64_t chatId, std::int64_t msgid)> markChatRead;

    // Asks the server to revoke a sent message; done(success, server message) on the main thread.
    std::function<void(std::int64_t msgid, std::function<void(bool, const std::string&)> done)> requestRevoke;

    // Tells the server that the member is typing in a chat ("msg.sendMsgOnLine"); the answer is ignored.
    std::function<void(std::int64_t srcId, std::int64_t dstId)> sendTypingNotice;

    // Makes the page that forwards messages (it lives with the chat list); `finish` runs once they were forwarded.
    // Empty, or answering nothing: forwarding offers no page.
    std::function<std::shared_ptr<UIViewController>(const std::vector<std::shared_ptr<ATMessageItem>>& messages,
                                                    std::function<void()> finish)>
        makeForwardController;

    // Makes the location picker (it lives with the work tasks); `chosen` runs once with the confirmed place (BD-09).
    // Empty: the location item opens nothing.
    using PlaceChosen =
        std::function<void(const std::string& name, const std::string& address, double latitude, double longitude)>;
    std::function<std::shared_ptr<UIViewController>(PlaceChosen chosen)> makeLocationPicker;

    // The messaging core's operations: its record factory, send line, read receipts, voice downloads, read marking
    // and the request channel's history, revoke and typing requests; no forwarding page, no location picker, and
    // the rows' default services.
    static IDConversationContext messagingCore();
};

// 32 lower-case hex characters.
std::string IDConversationNewGuid();
