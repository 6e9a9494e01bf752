// The key table of a member's profile inside a task, and its tag texts.
#include "WorkTasks/Records/ATWorkUserInfoItem.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

// Maps a member's profile from JSON to record fields, and converts the received text on request: a
// joined text into its pieces, the age text into a number. The table is built on the first call
// and shared by later ones.
const JsonMapper<ATWorkUserInfoItem>& ATWorkUserInfoItem::keyTable() {
    static const JsonMapper<ATWorkUserInfoItem> table{
        {&ATWorkUserInfoItem::uid, {"uid"}},
        {&ATWorkUserInfoItem::nickName, {"name", "nick_name"}},
        {&ATWorkUserInfoItem::avatarUrl, {"avatar_url"}},
        {&ATWorkUserInfoItem::workAge, {"work_age"}},
        {&ATWorkUserInfoItem::isAuth, {"is_attestation"}},
        {&ATWorkUserInfoItem::acceptEvaluationTag, {"accept_evaluation_tag"}},
        {&ATWorkUserInfoItem::acceptSatisfactionRate, {"accept_satisfaction_rate"}},
        {&ATWorkUserInfoItem::releaseEvaluationTag, {"release_evaluation_tag"}},
        {&ATWorkUserInfoItem::releaseSatisfactionRate, {"release_satisfaction_rate"}},
    };
    return table;
}

std::vector<std::string> ATWorkUserInfoItem::tagsOf(const std::string& joined) {
    std::vector<std::string> tags;
    std::size_t start = 0;
    while (start <= joined.size()) {
        const std::size_t end = joined.find('#', start);
        const std::size_t stop = end == std::string::npos ? joined.size() : end;
        // Equal positions mean an empty piece: in "a##b" the second round has start 2 and stop 2
        // and adds nothing; the third takes "b".
        if (stop > start)
            tags.push_back(joined.substr(start, stop - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return tags;
}

int ATWorkUserInfoItem::workAgeYears() const {
    // strtol does not clear errno, so a stale ERANGE would turn a good value into 0.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(workAge.c_str(), &end, 10);
    // Leading digits are enough: "12x" gives 12, while "x12" leaves end at the start and gives 0,
    // as does a value outside int.
    if (end == workAge.c_str() || errno == ERANGE || value > INT_MAX || value < INT_MIN)
        return 0;
    return int(value);
}
