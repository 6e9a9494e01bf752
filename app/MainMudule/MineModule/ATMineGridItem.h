// ATMineGridItem: one entry of a mine-tab grid: its title, the bundle image of its icon and the tag a tap reports
// (the page gives each tag its meaning). Plain value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct ATMineGridItem {
    std::string title;
    std::string imageName;
    std::uint64_t tag = 0;

    static std::shared_ptr<ATMineGridItem> factoryItem(std::string title, std::string image, std::uint64_t tag) {
        return std::make_shared<ATMineGridItem>(ATMineGridItem{std::move(title), std::move(image), tag});
    }
};
