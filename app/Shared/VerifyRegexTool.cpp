// The name check over one ICU regular-expression search and the ID-number check by hand (form, date, check character).
#include "Shared/VerifyRegexTool.h"

#include <array>

#include "foundation/NSRegularExpression.h"
#include "foundation/Utf16.h"

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int digit(char c) {
    return c - '0';
}

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr std::array<int, 12> kDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

bool containsSeparator(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = Utf16::decodeNext(text, i);
        if (c == U'●' || c == U'•' || c == U'▪' || c == U'·' || c == U'.')
            return true;
    }
    return false;
}

// One search of the anchored pattern, without options: "$" also matches before a line break that ends the text, so
// "张三\n" passes as it does on the platform.
bool found(const std::optional<NSRegularExpression>& expression, std::string_view text) {
    return expression && expression->firstMatchInString(text).has_value();
}

} // namespace

bool VerifyRegexTool::checkEmptyString(std::string_view text) {
    return text.find_first_not_of(' ') == std::string_view::npos;
}

bool VerifyRegexTool::isVaildRealName(std::string_view text) {
    if (checkEmptyString(text) || !Utf16::isValidUtf8(text))
        return false;
    static const auto plain = NSRegularExpression::regularExpressionWithPattern("^[一-龥]+$");
    static const auto joined = NSRegularExpression::regularExpressionWithPattern("^[一-龥]+[●•▪·.][一-龥]+$");
    const std::size_t length = Utf16::length(text);
    if (!containsSeparator(text))
        return length >= 2 && length <= 8 && found(plain, text);
    return length >= 2 && length <= 15 && found(joined, text);
}

bool VerifyRegexTool::isVaildIDCardNo(std::string_view text) {
    // Every accepted character is ASCII, so 18 bytes is the only length that can pass.
    if (checkEmptyString(text) || text.size() != 18)
        return false;
    for (std::size_t i = 0; i < 17; ++i) {
        if (!isDigit(text[i]))
            return false;
    }
    const char last = text[17];
    if (!isDigit(last) && last != 'X' && last != 'x')
        return false;
    if (text[0] == '0' || text[6] == '0')
        return false; // area code and birth year start with 1-9

    // The birth date must exist: month 01-12 and a day that month has in that year.
    const int year = digit(text[6]) * 1000 + digit(text[7]) * 100 + digit(text[8]) * 10 + digit(text[9]);
    const int month = digit(text[10]) * 10 + digit(text[11]);
    const int day = digit(text[12]) * 10 + digit(text[13]);
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return false;

    static constexpr std::array<int, 17> kWeights = {7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2};
    static constexpr std::array<char, 11> kCheck = {'1', '0', 'X', '9', '8', '7', '6', '5', '4', '3', '2'};
    int sum = 0;
    for (std::size_t i = 0; i < 17; ++i)
        sum += digit(text[i]) * kWeights[i];
    return last == kCheck[static_cast<std::size_t>(sum % 11)];
}
