// Small rules the mine tab's pages share: the height of a top bar a page draws itself, the bottom distance of a
// button on a phone with a home indicator, and how an amount text reads as a number for comparisons.
// Main thread only (the home-indicator test reads the window).
#pragma once

#include <optional>
#include <string>

// 88 on a phone with a home indicator, else 64.
double at_mineTopBarHeight();
// `withIndicator` on a phone with a home indicator, else `without`.
double at_mineBottomDistance(double withIndicator, double without);
// The leading decimal number of an amount text (blanks skipped, an optional sign, digits with one "."), read in
// single precision and widened: "123.45元" reads 123.4499969, "abc", "" and none read 0. An exponent or anything
// else ends the number ("1e3" reads 1), so no text can read as infinite or not a number.
double at_amountValue(const std::optional<std::string>& text);
