// vCard reading and the full-name rule.
#include "contacts/CNContact.h"

#include "foundation/Sandbox.h"

#include <cstdlib>
#include <fstream>
#include <mutex>

namespace {

// Contacts come from a vCard file whose path is an override, an environment variable or a default
// in the sandbox, in that order. The file is read up to a size limit and its text goes through
// line unfolding into a parser that fills one open card at a time and stores it at its END line.
// The formatter separately turns a finished contact into a display name. The mutex guards just the
// override path, the only state shared between calls; parsing works on locals.
std::mutex pathMutex;
std::optional<std::string> overridePath;

// Changes ASCII letters only, so the bytes of UTF-8 characters pass through untouched whatever the
// locale.
std::string upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return text;
}

std::string trim(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto from = text.find_first_not_of(blanks);
    if (from == std::string::npos)
        return {};
    return text.substr(from, text.find_last_not_of(blanks) - from + 1);
}

// Backslash with n or N becomes a line break; before any other character the backslash is dropped,
// so "\," gives ",". A lone backslash at the very end is kept.
std::string unescape(const std::string& value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += next == 'n' || next == 'N' ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

// The first `count` components of a structured value split at unescaped ";" (the rest is not read).
std::vector<std::string> components(const std::string& value, std::size_t count) {
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            // The escape pair is copied undecoded so that "\;" does not split the value; decoding
            // waits until the splitting is done. With count 2, "Li;Ming;X" stops at the second ";"
            // and gives "Li" and "Ming".
            parts.back() += value.substr(i, 2);
            ++i;
        } else if (value[i] == ';') {
            if (parts.size() == count)
                break;
            parts.emplace_back();
        } else {
            parts.back() += value[i];
        }
    }
    for (auto& p : parts)
        p = unescape(p);
    return parts;
}

// Hands each line, with folding undone (a line starting with a blank continues the one before), to `take`, which
// returns false to stop. Only the line being joined is held.
template <class Take>
void forEachUnfoldedLine(const std::string& text, Take take) {
    std::string line;
    bool started = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::size_t length = end - at;
        if (length > 0 && text[at + length - 1] == '\r')
            --length;
        if (started && length > 0 && (text[at] == ' ' || text[at] == '\t')) {
            // Exactly one blank is dropped: "Wan" followed by " g" joins to "Wang", while a second
            // blank would stay as part of the value.
            line.append(text, at + 1, length - 1);
        } else {
            // A line is handed on only once the next one proves not to continue it, which is why
            // the last line needs its own call after the loop.
            if (started && !take(line))
                return;
            line.assign(text, at, length);
            started = true;
        }
        at = end + 1;
    }
    if (started)
        take(line);
}

bool hasCJK(const std::string& text) {
    // Any code point from U+2E80 up in UTF-8 starts with a lead byte of 0xE2 (with a high second byte) or above.
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, a lead byte such as 0xE9 would be negative and fail the
        // comparison, hence the cast. Continuation bytes end at 0xBF, so they cannot match.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0xE3 || (c == 0xE2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0xBA))
            return true;
    }
    return false;
}

} // namespace

std::optional<std::string> CNContactFormatter::stringFromContact(const CNContact& contact, CNContactFormatterStyle) {
    if (!trim(contact.fullNameText).empty())
        return trim(contact.fullNameText);
    const std::string family = trim(contact.familyName), given = trim(contact.givenName);
    if (family.empty() && given.empty())
        return std::nullopt;
    // One part is empty here, so joining them gives the other without a stray space.
    if (family.empty() || given.empty())
        return family + given;
    // One CJK part is enough for family-first order without a space: "陈" and "静" give "陈静", while
    // "Lee" and "Ann" give "Ann Lee".
    if (hasCJK(family) || hasCJK(given))
        return family + given;
    return given + " " + family;
}

// Returns a copy, so the caller can use the path after the lock is released. An empty environment
// variable counts as unset, but an empty override is still used.
std::string CNContactStore::storePath() {
    std::lock_guard lock(pathMutex);
    if (overridePath)
        return *overridePath;
    if (const char* env = std::getenv("QUILLORY_CONTACTS_VCF"); env && *env)
        return env;
    return Sandbox::library() + "/Contacts/contacts.vcf";
}

void CNContactStore::setStorePath(std::optional<std::string> path) {
    std::lock_guard lock(pathMutex);
    overridePath = std::move(path);
}

CNContactStoreResult CNContactStore::unifiedContacts() {
    const std::string path = storePath();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {{}, "无法读取通讯录 " + path};
    // At most one byte past the limit is read, whatever size the file claims or grows to.
    std::string text(std::size_t(kMaxFileBytes) + 1, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read early, and gcount tells how many bytes really
    // arrived. A file over the limit is then refused whole, not cut.
    text.resize(std::size_t(in.gcount()));
    if (text.size() > std::size_t(kMaxFileBytes))
        return {{}, "通讯录文件过大"};
    return contactsFromVCard(text);
}

// An engaged card means the parser is between BEGIN and END. Property lines outside a card are
// ignored, a second BEGIN discards the unfinished card, and a card with no END is never stored.
CNContactStoreResult CNContactStore::contactsFromVCard(const std::string& text) {
    CNContactStoreResult result;
    std::optional<CNContact> card;
    int index = 0;
    forEachUnfoldedLine(text, [&](const std::string& line) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            return true;
        // Only the part before the colon is upper-cased, so values keep their case.
        // "item1.TEL;type=cell:138" gives the name "TEL", once the group prefix is cut off, and
        // the parameters "TYPE=CELL".
        std::string head = upper(line.substr(0, colon));
        const std::string value = line.substr(colon + 1);
        const auto semi = head.find(';');
        std::string params = semi == std::string::npos ? std::string() : head.substr(semi + 1);
        std::string name = head.substr(0, semi);
        if (const auto dot = name.find('.'); dot != std::string::npos)
            name = name.substr(dot + 1);
        if (name == "BEGIN" && upper(trim(value)) == "VCARD") {
            card = CNContact{};
            // The number counts BEGIN lines, discarded cards included, and stands until a
            // non-blank UID replaces it.
            card->identifier = "card-" + std::to_string(++index);
        } else if (name == "END" && card) {
            result.contacts.push_back(std::move(*card));
            // Moving the contact out leaves the optional engaged; without the reset, lines after
            // END would still write into it.
            card.reset();
            // Returning false at the limit stops the reading; the contacts gathered so far are
            // returned without an error.
            return result.contacts.size() < kMaxContacts;
        } else if (!card) {
            return true;
        } else if (name == "FN") {
            card->fullNameText = unescape(value);
        } else if (name == "N") {
            auto parts = components(value, 2);
            card->familyName = parts[0];
            card->givenName = parts.size() > 1 ? parts[1] : "";
        } else if (name == "UID") {
            // A blank UID names nothing: the card keeps its position, so two such cards stay apart.
            if (std::string uid = unescape(value); !trim(uid).empty())
                card->identifier = std::move(uid);
        } else if (name == "TEL" && card->phoneNumbers.size() < kMaxPhoneNumbers) {
            // Numbers past the limit fall through the whole chain and are skipped, while the
            // card's other lines are still read.
            std::string label;
            if (auto type = params.find("TYPE="); type != std::string::npos)
                label = params.substr(type + 5, params.find_first_of(";,", type) - type - 5);
            std::string number = unescape(value);
            if (upper(number.substr(0, 4)) == "TEL:") // vCard 4 writes a URI
                number = number.substr(4);
            card->phoneNumbers.push_back({label, {number}});
        }
        return true;
    });
    if (result.contacts.empty())
        result.error = "通讯录里没有联系人";
    return result;
}
