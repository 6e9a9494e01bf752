// Reading the role list.
#include "Classes/Manager/Account/ATRoleChooseItem.h"

namespace {

std::string textOf(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return std::to_string(it->get<long long>());
    return {};
}

} // namespace

std::vector<ATRoleChooseItem> ATRoleChooseItem::listWithJson(const nlohmann::json& data) {
    std::vector<ATRoleChooseItem> list;
    if (!data.is_array())
        return list;
    for (const auto& element : data) {
        if (!element.is_object())
            continue;
        ATRoleChooseItem item{textOf(element, "role_id"),
                              textOf(element, "role_fid"),
                              textOf(element, "name"),
                              textOf(element, "state"),
                              {},
                              false};
        if (auto child = element.find("child"); child != element.end() && child->is_array())
            for (const auto& sub : *child)
                if (sub.is_object())
                    item.subList.push_back({textOf(sub, "role_id"), textOf(sub, "role_fid"), textOf(sub, "name"),
                                            textOf(sub, "state"), false});
        list.push_back(std::move(item));
    }
    return list;
}

std::string ATRoleChooseItem::roleText(const std::vector<ATRoleChooseItem>& roles) {
    std::string out;
    for (const auto& role : roles) {
        if (role.isSelected)
            out += role.roleId + ",";
        for (const auto& sub : role.subList)
            if (sub.isSelected)
                out += sub.roleId + ",";
    }
    if (!out.empty())
        out.pop_back();
    return out;
}
