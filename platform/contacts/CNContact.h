// The platform's address book, over one vCard file: CNContact (a person with names and phone numbers),
// CNContactFormatter (the full name as the platform writes it) and CNContactStore (the contacts of the file).
//
// The file is named by a setting: the environment variable QUILLORY_CONTACTS_VCF, else
// <sandbox>/Library/Contacts/contacts.vcf (setStorePath overrides both, for tests). vCard 2.1, 3.0 and 4.0 are
// read: folded lines are unfolded, "\n", "\,", "\;" and "\\" unescaped, property groups ("item1.TEL") and
// parameters ignored, FN, N and TEL kept; a card without BEGIN/END is skipped. A file that holds no card at all,
// cannot be read or is larger than kMaxFileBytes is an error value (the picker then shows nothing to choose).
// Reading stops after kMaxContacts cards; a card keeps its first kMaxPhoneNumbers numbers.
//
// Any thread: the store reads the file on each call and keeps no state but the path (behind a mutex).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CNPhoneNumber {
    std::string stringValue;
};

struct CNLabeledPhoneNumber {
    std::string label; // the TEL type parameter as written ("CELL", "WORK"), "" when none
    CNPhoneNumber value;
};

struct CNContact {
    std::string identifier;   // the card's UID, else its position in the file ("card-3")
    std::string fullNameText; // FN as written
    std::string familyName;   // N, first component
    std::string givenName;    // N, second component
    std::vector<CNLabeledPhoneNumber> phoneNumbers;
};

enum class CNContactFormatterStyle { fullName };

class CNContactFormatter {
public:
    // FN when it holds more than blanks; else N: family then given name, joined without a space when either holds
    // a CJK character, else "given family"; nothing when neither is there.
    static std::optional<std::string>
    stringFromContact(const CNContact& contact, CNContactFormatterStyle style = CNContactFormatterStyle::fullName);
};

struct CNContactStoreResult {
    std::vector<CNContact> contacts;
    std::string error; // empty on success
};

class CNContactStore {
public:
    static constexpr std::int64_t kMaxFileBytes = 16 << 20;
    static constexpr std::size_t kMaxContacts = 50'000;
    static constexpr std::size_t kMaxPhoneNumbers = 64;

    static std::string storePath();
    static void setStorePath(std::optional<std::string> path);
    // Every card of the store's file, in file order.
    static CNContactStoreResult unifiedContacts();
    // The cards of a vCard text.
    static CNContactStoreResult contactsFromVCard(const std::string& text);
};
