// ATMessageItemFactory: the records of outgoing messages, made for the input bar, the recorder, the chat list's
// quick reply, forwarding and the media viewer.
//
// The "AndInsert" factories (and the sending-voice and forward ones) store the new record with status 3 and then put
// it into the contact's chat-list row; when the insert fails (the guid is stored already, nobody is signed in, the
// disk is full) they touch no row and return null, so a message that is not stored is never handed on as sent.
// Main thread (they read the clock and the signed-in uid).
#pragma once

#include "Classes/Model/ATContactProtocol.h"
#include "Classes/Model/ATMessageItem.h"

#include <cstdint>
#include <memory>
#include <string>

struct IDAssetData;

class ATMessageItemFactory {
public:
    using Message = std::shared_ptr<ATMessageItem>;
    ATMessageItemFactory() = delete;

    static Message factoryDateMessageWithDate(std::int64_t date);
    static Message factoryRecordingAudioMessageWithContactItem(const ATContactProtocol& contact);
    // Turns the recording placeholder into the sending voice message (status 2) and stores it; the placeholder
    // itself is returned (null when the insert failed).
    static Message factorySendingAudioMessageWithAudioMsg(const Message& audioMsg, const ATContactProtocol& contact,
                                                          const std::string& recordPath, std::int32_t duration);
    static Message factoryAndInsertMessageWithMsgType(std::uint64_t msgType, const ATContactProtocol& contact,
                                                      const std::string& content, const std::string& filename,
                                                      const std::string& filepath, std::int64_t filesize,
                                                      std::int32_t width, std::int32_t height,
                                                      const std::string& localIdentifier, bool isOriginal,
                                                      const std::string& redPacketId);
    static Message factoryAndInsertMapMessageWithContactItem(const ATContactProtocol& contact, const std::string& name,
                                                             const std::string& address, double longitude,
                                                             double latitude, const nlohmann::json& contentParamer);
    static Message factoryAndInsertStoreGiftMessageWithMsgType(std::uint64_t msgType, const ATContactProtocol& contact,
                                                               const std::string& content, const std::string& fileUrl,
                                                               const std::string& giftId, const std::string& getId);
    static Message factoryAndInsertTrafficSubsidyMessageWithMsgType(
        std::uint64_t msgType, const ATContactProtocol& contact, const std::string& content, const std::string& getId,
        const std::string& trafficId, const std::string& amount, const std::string& date, const std::string& info);
    static Message factoryAndInsertActivityMessageWithMsgType(std::uint64_t msgType, const ATContactProtocol& contact,
                                                              const std::string& content, const std::string& info,
                                                              const nlohmann::json& contentParamer);
    static Message factoryForwardMessage(const ATMessageItem& source, const ATContactProtocol& contact);
    // Not stored; chatId and guid unset (the forwarding screen sets them).
    static Message factoryMessageWithCopyMessage(const ATMessageItem& source);
    static Message messageModelFromIDAsset(const IDAssetData& asset);

    // The common start: chat, sender, "mine", now, viewed, status 3 and a fresh guid.
    static Message commonMessage(const ATContactProtocol& contact, std::uint64_t msgType, const std::string& guidText);
    // Stores the record and updates the contact's row; false (nothing touched) when the insert failed.
    [[nodiscard]] static bool insertAndUpdateChatList(const ATMessageItem& message, const ATContactProtocol& contact);
};
