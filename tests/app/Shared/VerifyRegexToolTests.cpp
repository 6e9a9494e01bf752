// Name and ID-number checks as tables of cases.
#include "Shared/VerifyRegexTool.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Case {
    const char* text;
    bool expected;
};

struct FakeField {
    std::string value;
    std::string text() const { return value; }
};

TEST(VerifyRegexTool, EmptyMeansNothingButBlanks) {
    const Case cases[] = {{"", true}, {"   ", true}, {"\t", false}, {" a ", false}, {"\xE3\x80\x80", false}};
    for (const auto& c : cases)
        EXPECT_EQ(VerifyRegexTool::checkEmptyString(c.text), c.expected) << c.text;
}

TEST(VerifyRegexTool, RealNames) {
    const Case cases[] = {
        {"张三", true},
        {"张", false},                 // one character
        {"一二三四五六七八", true},    // eight
        {"一二三四五六七八九", false}, // nine
        {"阿依古丽·买买提", true},     // U+00B7
        {"阿依古丽•买买提", true},
        {"阿依古丽●买买提", true},
        {"阿依古丽▪买买提", true},
        {"阿依古丽.买买提", true},
        {"阿依古丽··买买提", false}, // two separators
        {"阿依古丽·买买提·艾力", false},
        {"一二三四五六七·一二三四五六七", true},    // 15 units
        {"一二三四五六七·一二三四五六七八", false}, // 16 units
        {"张三.", false},                           // nothing after the separator
        {"·张三", false},
        {"Zhang San", false},
        {"张 三", false},
        {"张三\n", true},              // "$" matches before a final line break
        {"一二三四五六七八\n", false}, // which counts toward the length
        {"阿依古丽·买买提\n", true},
        {"张三\n\n", false},
        {"张\n三", false},
        {"\n张三", false},
        {"", false},
        {"  ", false},
        {"张\xFF", false},
        {"龥龥", true},  // the last character of the range
        {"龦龦", false}, // beyond it
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifyRegexTool::isVaildRealName(c.text), c.expected) << c.text;
}

TEST(VerifyRegexTool, IdCardNumbers) {
    const Case cases[] = {
        {"11010519491231002X", true},
        {"440302199001011230", true},
        {"110105200002290021", true},  // 29 February of a leap year
        {"11010519491231002x", false}, // the check character must be an upper-case X
        {"110105194912310021", false}, // wrong check character
        {"110105194912310", false},    // 15 digits
        {"11010519491231002X0", false},
        {"110105194913310021", false}, // month 13
        {"110105194900310022", false}, // month 00
        {"110105194912000021", false}, // day 00
        {"110105194912320025", false}, // day 32
        {"11010519490431002X", false}, // 31 April
        {"110105194902290029", false}, // 29 February 1949
        {"110105190002290025", false}, // 1900 is no leap year
        {"010105194912310026", false}, // area code starting with 0
        {"1101051949123100X2", false},
        {"１１０１０５１９４９１２３１００２X", false}, // full-width digits
        {"", false},
        {"                  ", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VerifyRegexTool::isVaildIDCardNo(c.text), c.expected) << c.text;
}

TEST(VerifyRegexTool, FieldFormsReadTheFieldTextAndTreatNoFieldAsNoText) {
    const auto name = std::make_shared<FakeField>(FakeField{"张三"});
    const auto id = std::make_shared<FakeField>(FakeField{"11010519491231002X"});
    const auto blank = std::make_shared<FakeField>(FakeField{"  "});
    const std::shared_ptr<FakeField> none;
    EXPECT_TRUE(VerifyRegexTool::checkRealName(name));
    EXPECT_TRUE(VerifyRegexTool::checkIDCardNum(id));
    EXPECT_FALSE(VerifyRegexTool::checkEmpty(name));
    EXPECT_TRUE(VerifyRegexTool::checkEmpty(blank));
    EXPECT_TRUE(VerifyRegexTool::checkEmpty(none));
    EXPECT_FALSE(VerifyRegexTool::checkRealName(none));
    EXPECT_FALSE(VerifyRegexTool::checkIDCardNum(none));
}

} // namespace
