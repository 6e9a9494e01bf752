// Contact search matching and highlighting, and the display names asked of contact records.
#include "Classes/Manager/Database/ATContactListDBHelper.h"
#include "Classes/Model/ATContactItem.h"
#include "MainMudule/MessageModule/ChatList/IDNameUtility.h"
#include "MainMudule/MessageModule/ChatList/IDVagueSearchHelper.h"
#include "SignedInStore.h"

#include <gtest/gtest.h>

namespace {

ATContactItem person(const std::string& name, std::int64_t id = 1) {
    ATContactItem p;
    p.contactId = id;
    p.groupId = id + 100;
    p.setNickname(name);
    return p;
}

std::optional<UIColor> colourAt(const NSAttributedString& text, std::size_t index) {
    return text.attributesAtIndex(index).foregroundColor;
}

} // namespace

TEST(ContactSearch, MatchesByTextPinyinAndInitials) {
    const auto zhang = person("张三"), tom = person("Tom"), nameless = person("");
    ASSERT_EQ(zhang.searchPinYin(), "zhangsan");
    ASSERT_EQ(zhang.searchPinYinHead(), "zs");
    struct Case {
        const ATContactItem* who;
        const char* key;
        bool found;
    };
    for (auto c :
         {Case{&zhang, "张", true}, Case{&zhang, "三", true}, Case{&zhang, "zs", true}, Case{&zhang, "ZS", true},
          Case{&zhang, "zhang", true}, Case{&zhang, "ZHANGSAN", true}, Case{&zhang, "zhang三", false},
          Case{&zhang, "李", false}, Case{&zhang, "(", true}, Case{&zhang, "张三)", true}, Case{&zhang, "", false},
          Case{&tom, "tom", true}, Case{&tom, "OM", true}, Case{&tom, "(", true}, Case{&tom, "x", false},
          Case{&nameless, "(", false}, Case{&nameless, "a", false}})
        EXPECT_EQ(IDVagueSearchHelper::couldBeSearchFromItem(*c.who, c.key), c.found)
            << c.who->nickname() << " / " << c.key;
}

TEST(ContactSearch, PlainTextRuleAndArraySearch) {
    std::string zhang = "张三", tom = "Tom";
    EXPECT_TRUE(IDVagueSearchHelper::judgeStrCanBeVagueSearchedFrom(&zhang, "zs"));
    EXPECT_TRUE(IDVagueSearchHelper::judgeStrCanBeVagueSearchedFrom(&zhang, "San"));
    EXPECT_FALSE(IDVagueSearchHelper::judgeStrCanBeVagueSearchedFrom(nullptr, "a"));
    EXPECT_FALSE(IDVagueSearchHelper::judgeStrCanBeVagueSearchedFrom(&tom, ""));
    EXPECT_FALSE(IDVagueSearchHelper::couldBeSearchFrom(nullptr, &zhang, "zs"));
    EXPECT_EQ(IDVagueSearchHelper::vagueSearchFromArray({"张三", "Tom", "李四"}, "s"),
              (std::vector<std::string>{"张三", "李四"}));
    EXPECT_TRUE(IDVagueSearchHelper::vagueSearchFromArray({"张三", "Tom"}, "").empty());
}

TEST(ContactSearch, HighlightColoursTheFirstCaseSensitiveOccurrenceOnly) {
    const auto blue = UIColor::blueColor();
    auto three = highlightedSearchKeyWithOriginalText("张三三", "三", blue);
    EXPECT_FALSE(colourAt(three, 0));
    EXPECT_EQ(colourAt(three, 1), blue);
    EXPECT_FALSE(colourAt(three, 2));
    EXPECT_FALSE(colourAt(highlightedSearchKeyWithOriginalText("张三", "zs", blue), 0));
    EXPECT_EQ(colourAt(highlightedSearchKeyWithOriginalText("Tom", "Tom", blue), 2), blue);
    EXPECT_FALSE(colourAt(highlightedSearchKeyWithOriginalText("Tom", "tom", blue), 0));
    EXPECT_EQ(highlightedSearchKeyWithOriginalText("", "a", blue).length(), 0u);
    // An emoji before the key counts two UTF-16 units.
    auto emoji = highlightedSearchKeyWithOriginalText("😀Tom", "T", blue);
    EXPECT_EQ(colourAt(emoji, 2), blue);
    EXPECT_FALSE(colourAt(emoji, 3));
}

TEST(DisplayNames, RecordNamesAndStoredUserNames) {
    auto p = person("王五", 77);
    EXPECT_EQ(IDNameUtility::selectNameShow(&p), "王五");
    EXPECT_EQ(IDNameUtility::selectCompanyListNameShow(&p), "王五");
    EXPECT_EQ(IDNameUtility::selectNameShowInDiscussWithModel(nullptr), "");

    EXPECT_EQ(IDNameUtility::selectNameShowInPerson(77), IDNameUtility::kUnknownName); // nobody signed in
    SignedInStore store;
    ASSERT_TRUE(ATContactListDBHelper::insertOrReplaceContact(p));
    EXPECT_EQ(IDNameUtility::selectNameShowInPerson(77), "王五");
    EXPECT_EQ(IDNameUtility::selectNameShowInDiscuss(77, 5), "王五");
    EXPECT_EQ(IDNameUtility::selectNameShowInPerson(78), IDNameUtility::kUnknownName);
    EXPECT_EQ(IDNameUtility::selectNameShowInPerson(-1), IDNameUtility::kUnknownName);
    EXPECT_EQ(IDNameUtility::selectDiscussionName(5), IDNameUtility::kUnknownName);
}
