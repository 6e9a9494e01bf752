// Key table, column binding and search keys of the contact record.
#include "Classes/Model/ATContactItem.h"

#include "foundation/Pinyin.h"

namespace {

// Decodes one UTF-8 character at `i`, moving `i` past it; U+FFFD for a malformed byte.
char32_t nextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The high bits of the first byte tell how many bytes follow: 0xE5 starts with 1110, so two
    // do. A stray continuation byte gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // The negative case must be tested first, before extra is added to the unsigned index. A
    // character cut off by the end of the string also lands here.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the first byte, and each following byte adds six. E5 BC
    // A0 gives 5, then 0x17C, then 0x5F20.
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Skipping just one byte lets a valid character right after the damage still be
            // decoded.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::string pinyinHead(const std::string& name) {
    std::string head;
    // nextCodePoint moves i forward by at least one byte on every path, so the loop ends even on
    // malformed text.
    for (size_t i = 0; i < name.size();) {
        auto reading = Pinyin::reading(nextCodePoint(name, i));
        if (!reading || reading->empty())
            break;
        head += (*reading)[0];
    }
    return head;
}

} // namespace

void ATContactItem::setNickname(const std::string& name) {
    nickname_ = name;
    mSearchPinYin.clear();
    mSearchPinYinHead.clear();
    // Clearing the flag makes the readers compute from the new name instead of returning the
    // emptied keys.
    searchKeysKept_ = name.empty(); // the empty name's keys are the empty keys
}

// Unlike the two readers, this writes the members without a lock, so it must not run while another
// thread uses the contact.
void ATContactItem::setUserSearchPinYin() {
    mSearchPinYin = Pinyin::convert(nickname_);
    mSearchPinYinHead = pinyinHead(nickname_);
    searchKeysKept_ = true;
}

std::string ATContactItem::searchPinYin() const {
    return searchKeysKept_ ? mSearchPinYin : Pinyin::convert(nickname_);
}

std::string ATContactItem::searchPinYinHead() const {
    return searchKeysKept_ ? mSearchPinYinHead : pinyinHead(nickname_);
}

std::shared_ptr<ATContactItem> ATContactItem::contactWithJson(const nlohmann::json& object) {
    auto contact = std::make_shared<ATContactItem>();
    if (!keyTable().read(object, *contact))
        return nullptr;
    // The key table writes nickname_ directly, not through setNickname, so the flag still says the
    // empty keys are valid. Without this call the contact would have a name but empty search keys.
    contact->setUserSearchPinYin();
    return contact;
}

const JsonMapper<ATContactItem>& ATContactItem::keyTable() {
    using C = ATContactItem;
    static const JsonMapper<ATContactItem> table{
        {&C::contactId, {"customer_uid", "fid"}},
        {&C::groupId, {"cs_id"}},
        {&C::phone, {"cs_id"}},
        {&C::nickname_, {"c_name"}},
        {&C::avatarUrl, {"avatarUrl"}},
    };
    return table;
}

const orm::Binding<ATContactItem>& ATContactItem::binding() {
    using C = ATContactItem;
    // Saving goes through the readers, so a contact whose name was just set is stored with freshly
    // computed keys.
    static const auto b = orm::Binding<ATContactItem>()
                              .column("contactId", &C::contactId)
                              .column("groupId", &C::groupId)
                              .column("nickname", &C::nickname_)
                              .column("phone", &C::phone)
                              .column("branchId", &C::branchId)
                              .column("avatarUrl", &C::avatarUrl)
                              .column(
                                  "mSearchPinYin", orm::ColumnType::Text,
                                  [](const C& r, orm::Statement& s, int p) { s.bindText(p, r.searchPinYin()); },
                                  [](C& r, const orm::Statement& s, int c) {
                                      // Taking the stored key avoids running the transliteration
                                      // on load. The flag covers both keys, so the two pinyin
                                      // columns have to be loaded together.
                                      r.mSearchPinYin = std::string(s.columnText(c));
                                      r.searchKeysKept_ = true;
                                  })
                              .column(
                                  "mSearchPinYinHead", orm::ColumnType::Text,
                                  [](const C& r, orm::Statement& s, int p) { s.bindText(p, r.searchPinYinHead()); },
                                  [](C& r, const orm::Statement& s, int c) {
                                      r.mSearchPinYinHead = std::string(s.columnText(c));
                                      r.searchKeysKept_ = true;
                                  })
                              .constraint("MUTIPRIMARY", {"contactId", "groupId"});
    return b;
}
