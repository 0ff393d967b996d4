#pragma once

#include <array>
#include <string_view>

// The fixed choices of the period and federal-state boxes.
namespace calc_lists {

// Month n is at position n - 1.
inline constexpr std::array<std::string_view, 12> kMonatsnamen = {
    "Jänner", "Februar", "März", "April", "Mai", "Juni",
    "Juli", "August", "September", "Oktober", "November", "Dezember"};

// The position is the calculator's federal-state number: 0 = DZ rate entered by hand.
inline constexpr std::array<std::string_view, 10> kBundeslaender = {
    "<freie DZ Eingabe>", "Vorarlberg", "Tirol", "Salzburg", "Kärnten",
    "Oberösterreich", "Niederösterreich", "Steiermark", "Burgenland", "Wien"};

// The year box of the command bar offers these years.
inline constexpr int kErstesAuswahljahr = 2002;
inline constexpr int kLetztesAuswahljahr = 2026;

}  // namespace calc_lists
