// VCardFuzz: an address-book file as the contact picker reads it (CNContactStore::contactsFromVCard), and each card's
// display name (CNContactFormatter).
//
// Input: the file's text. Properties: reading never crashes; a text without a card is an error and one with cards is
// not; every card has an identifier; a name the formatter gives is never empty.
#include "FuzzCheck.h"
#include "contacts/CNContact.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CNContactStoreResult result = CNContactStore::contactsFromVCard(text);
    FUZZ_CHECK(result.contacts.empty() != result.error.empty());
    for (const CNContact& contact : result.contacts) {
        FUZZ_CHECK(!contact.identifier.empty());
        if (auto name = CNContactFormatter::stringFromContact(contact))
            FUZZ_CHECK(!name->empty());
    }
    return 0;
}
