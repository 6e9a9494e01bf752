// The address book over a vCard file: names from FN or N, phone numbers kept as written, cards of every odd shape,
// a malformed or missing file as an error; and the picker that lists only contacts with a number.
#include "contacts/CNContact.h"
#include "contacts/CNContactPickerViewController.h"
#include "support/TestSandbox.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// The lines are pasted straight before END:VCARD, so each caller must end its last property with
// \r\n; "FN:A" alone would become the single line "FN:AEND:VCARD".
std::string card(const std::string& lines) {
    return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + lines + "END:VCARD\r\n";
}

} // namespace

TEST(CNContactStore, CardsGiveTheirNamesAndNumbersWhateverTheirShape) {
    const std::string twoHundred(200, 'x');
    struct Case {
        std::string vcf;
        // Holds nullopt where the formatter must report no name at all, as for a card with only a
        // TEL.
        std::optional<std::string> name;
        std::vector<std::string> phones;
    };
    // A family and a given name in Chinese join without a space (张 and 三 give 张三), while
    // Smith;John gives "John Smith". A blank FN gives way to N, and an empty TEL still counts as a
    // number. In the folded line the break and one space go and the second space stays, so "Long"
    // and " Name" meet correctly. The literals are split after \xA0 because the digits that follow
    // would otherwise be read as part of the hex escape.
    const Case cases[] = {
        {card("FN:王先生\r\nTEL;TYPE=CELL:+86 138-0000-1234\r\n"), "王先生", {"+86 138-0000-1234"}},
        {card("N:张;三;;;\r\nTEL:(0551) 6543 2100\r\n"), "张三", {"(0551) 6543 2100"}},
        {card("N:Smith;John;;;\r\nTEL:1\r\n"), "John Smith", {"1"}},
        {card("N:;Anna;;;\r\n"), "Anna", {}},
        {card("TEL:13800000000\r\n"), std::nullopt, {"13800000000"}},
        {card("FN:  \r\nN:李;四\r\nTEL:\r\nTEL:139\xC2\xA0"
              "5500 0001\r\n"),
         "李四",
         {"", "139\xC2\xA0"
              "5500 0001"}},
        {card("FN:" + twoHundred + "\r\n"), twoHundred, {}},
        {card("FN:Long\r\n  Name\\, Jr.\r\nitem1.TEL;VALUE=uri:tel:+86-139-0000-0001\r\n"),
         "Long Name, Jr.",
         {"+86-139-0000-0001"}},
    };
    for (const Case& c : cases) {
        const auto result = CNContactStore::contactsFromVCard(c.vcf);
        // Must stop the test on failure, since the first contact is indexed next.
        ASSERT_EQ(result.contacts.size(), 1u) << c.vcf;
        const CNContact& contact = result.contacts[0];
        EXPECT_EQ(CNContactFormatter::stringFromContact(contact), c.name) << c.vcf;
        std::vector<std::string> phones;
        for (const auto& p : contact.phoneNumbers)
            phones.push_back(p.value.stringValue);
        EXPECT_EQ(phones, c.phones) << c.vcf;
    }
    // Nothing at all, no card, a card never closed, and an END without a BEGIN followed by invalid
    // UTF-8: each gives an error, and the half card is not returned.
    for (const std::string bad : {"", "not a vcard", "BEGIN:VCARD\r\nFN:half", "END:VCARD\r\n\xff\xfe"}) {
        const auto result = CNContactStore::contactsFromVCard(bad);
        EXPECT_TRUE(result.contacts.empty());
        EXPECT_FALSE(result.error.empty());
    }
}

TEST(CNContactStore, ACardIsNamedByItsUidElseByItsPlace) {
    // An empty and a blank UID both count as absent. Places start at one and count every card, so
    // the second card is card-2 although the first one used its UID.
    const auto result = CNContactStore::contactsFromVCard(
        card("UID:urn:uuid:7\r\nFN:A\r\n") + card("UID:\r\nFN:B\r\n") + card("UID: \r\nFN:C\r\n") + card("FN:D\r\n"));
    std::vector<std::string> ids;
    for (const auto& contact : result.contacts)
        ids.push_back(contact.identifier);
    EXPECT_EQ(ids, (std::vector<std::string>{"urn:uuid:7", "card-2", "card-3", "card-4"}));
}

TEST(CNContactStore, TheFileIsNamedBySettingAndThePickerListsContactsWithANumber) {
    TestSandbox sandbox;
    const std::string path = sandbox.path("book.vcf");
    // The path outlives the picker and the local variables, so the test puts it back to nullopt at
    // its end.
    CNContactStore::setStorePath(path);
    EXPECT_FALSE(CNContactStore::unifiedContacts().error.empty()) << "a missing file";
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the store reads it.
    std::ofstream(path, std::ios::binary)
        << card("FN:甲\r\nTEL:1\r\n") << card("FN:乙\r\n") << card("FN:丙\r\nTEL:3\r\n");
    EXPECT_EQ(CNContactStore::unifiedContacts().contacts.size(), 3u);

    struct Recorder : CNContactPickerDelegate {
        std::vector<std::string> chosen;
        int cancels = 0;
        void contactPickerDidSelectContact(CNContactPickerViewController&, const CNContact& c) override {
            chosen.push_back(c.fullNameText);
        }
        void contactPickerDidCancel(CNContactPickerViewController&) override { ++cancels; }
    };
    auto recorder = std::make_shared<Recorder>();
    auto picker = std::make_shared<CNContactPickerViewController>();
    picker->displayedPropertyKeys = {"phoneNumbers"};
    picker->delegate = recorder;
    picker->view();
    // 乙 has no number, so only 甲 and 丙 are left of the three cards.
    ASSERT_EQ(picker->contacts().size(), 2u);
    // The index counts in the filtered list: 1 is 丙, the third card of the file. Index 5 is past
    // the end and must not reach the delegate.
    picker->selectContactAtIndex(1);
    picker->selectContactAtIndex(5);
    EXPECT_EQ(recorder->chosen, (std::vector<std::string>{"丙"}));
    picker->cancel();
    EXPECT_EQ(recorder->cancels, 1);

    // Opening without append mode empties the file first, so none of the earlier cards remain for
    // the new picker.
    std::ofstream(path, std::ios::binary) << "garbage";
    auto empty = std::make_shared<CNContactPickerViewController>();
    empty->view();
    EXPECT_TRUE(empty->contacts().empty());
    EXPECT_FALSE(empty->errorLabel()->isHidden());
    CNContactStore::setStorePath(std::nullopt);
}

namespace {

TEST(CNContactStore, AHostileBookIsBoundedInCardsNumbersAndBytes) {
    std::string many;
    // A card without any property still counts, and bare \n line ends are accepted. The ten cards
    // over the limit are dropped without an error.
    for (std::size_t i = 0; i < CNContactStore::kMaxContacts + 10; ++i)
        many += "BEGIN:VCARD\nEND:VCARD\n";
    const auto cards = CNContactStore::contactsFromVCard(many);
    EXPECT_TRUE(cards.error.empty());
    EXPECT_EQ(cards.contacts.size(), CNContactStore::kMaxContacts);

    // The 100,000 extra semicolons add empty fields to N, which must not disturb the name read
    // from the first two.
    std::string numbers = "BEGIN:VCARD\nN:Li;Lei" + std::string(100'000, ';') + "\n";
    for (int i = 0; i < 1000; ++i)
        numbers += "TEL:" + std::to_string(i) + "\n";
    const auto one = CNContactStore::contactsFromVCard(numbers + "END:VCARD\n");
    ASSERT_EQ(one.contacts.size(), 1u);
    EXPECT_EQ(one.contacts[0].phoneNumbers.size(), CNContactStore::kMaxPhoneNumbers);
    EXPECT_EQ(CNContactFormatter::stringFromContact(one.contacts[0]), "Lei Li");

    TestSandbox sandbox;
    const std::string path = sandbox.path("big.vcf");
    CNContactStore::setStorePath(path);
    // The newlines alone reach the limit, so the card in front pushes the file over it. The file
    // is then refused whole: even the valid card A is not returned.
    std::ofstream(path, std::ios::binary)
        << card("FN:A\r\n") << std::string(std::size_t(CNContactStore::kMaxFileBytes), '\n');
    const auto big = CNContactStore::unifiedContacts();
    EXPECT_TRUE(big.contacts.empty());
    EXPECT_EQ(big.error, "通讯录文件过大");
    CNContactStore::setStorePath(std::nullopt);
}

} // namespace
