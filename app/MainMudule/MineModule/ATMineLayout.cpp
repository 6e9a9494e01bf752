// The mine pages' shared rules.
#include "MainMudule/MineModule/ATMineLayout.h"

#include "Shared/ATHasHomeIndicatorInset.h"

#include <cstdlib>

double at_mineTopBarHeight() {
    return ATHasHomeIndicatorInset() ? 88 : 64;
}

double at_mineBottomDistance(double withIndicator, double without) {
    return ATHasHomeIndicatorInset() ? withIndicator : without;
}

// The text is copied into a buffer before parsing, so only characters accepted below reach strtof;
// "12abc" hands over "12".
double at_amountValue(const std::optional<std::string>& text) {
    if (!text)
        return 0;
    const std::string& s = *text;
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n'))
        ++i;
    std::string number;
    if (i < s.size() && (s[i] == '-' || s[i] == '+'))
        number += s[i++];
    // One point is let through: "1.2.3" stops at the second one and parses "1.2".
    bool dot = false, digits = false;
    for (; i < s.size() && number.size() < 40; ++i) {
        if (s[i] >= '0' && s[i] <= '9') {
            digits = true;
            number += s[i];
        } else if (s[i] == '.' && !dot) {
            dot = true;
            number += s[i];
        } else {
            break;
        }
    }
    // A lone sign or point, as in "-" or ".", collects no digit and reads 0, while "+.5" reads
    // 0.5.
    if (!digits)
        return 0;
    return static_cast<double>(std::strtof(number.c_str(), nullptr));
}
