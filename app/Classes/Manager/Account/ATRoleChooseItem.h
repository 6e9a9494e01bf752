// ATRoleChooseItem and ATRoleChooseSubItem: one trade (role) of the service's role list and its sub-trades, as
// "qly.member.getUserRoleCfg" answers them ({"role_id", "role_fid", "name", "state", "child": [...]}), with the
// page's own selection marks. The role choice page reads and shows them; any other screen that lists roles reads
// them the same way. Plain values; any thread.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct ATRoleChooseSubItem {
    std::string roleId, roleFid, name, state;
    bool isSelected = false;
};

struct ATRoleChooseItem {
    std::string roleId, roleFid, name, state;
    std::vector<ATRoleChooseSubItem> subList;
    bool isSelected = false;

    // The roles of a role-list answer's `data`; an empty list when it is not an array. Elements (and sub-roles)
    // that are not objects are skipped; ids given as numbers read as their digits.
    static std::vector<ATRoleChooseItem> listWithJson(const nlohmann::json& data);
    // The role text the service takes: each selected role's id, then its selected sub-roles' ids, comma separated.
    static std::string roleText(const std::vector<ATRoleChooseItem>& roles);
};
