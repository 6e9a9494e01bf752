// ATWorkUserInfoItem: a member's profile inside a work task (the poster or the worker), as the task answers carry it
// under "user_info" and "work_user_info". Received tags are one text joined with "#"; `tagsOf` splits it.
// Plain record read by the key-table mapper; shared by the screens that show one task; any thread.
#pragma once

#include "foundation/JsonMapper.h"

#include <string>
#include <vector>

struct ATWorkUserInfoItem {
    std::string uid;
    std::string nickName; // "name", else "nick_name"
    std::string avatarUrl;
    std::string workAge;
    bool isAuth = false;
    std::string acceptEvaluationTag;
    std::string acceptSatisfactionRate;
    std::string releaseEvaluationTag;
    std::string releaseSatisfactionRate;

    // The pieces of a "#"-joined tag text, in order, without empty pieces ("##a###b#" gives "a", "b").
    static std::vector<std::string> tagsOf(const std::string& joined);
    // The integer value of `workAge`; 0 when it is empty or does not start with a number.
    int workAgeYears() const;

    static const JsonMapper<ATWorkUserInfoItem>& keyTable();
};
