#include "payroll_app/payments/CountryCodes.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace payments {

namespace {

struct Sign {
    std::string_view sign;
    std::string_view iso;
};

// The distinguishing signs of vehicles in international traffic (the UN's list under the 1949 and
// 1968 road-traffic conventions, with "UK" since 2021 and "NMK" since 2019) and the ISO 3166-1
// alpha-2 code of each sign's country. A sign whose country has no ISO code (Kosovo's "RKS") or
// no longer exists ("YU", "SCG") is not in it. Sorted by sign.
constexpr std::array<Sign, 178> kSigns = {{
    {"A", "AT"}, {"AFG", "AF"}, {"AL", "AL"}, {"AND", "AD"}, {"ANG", "AO"}, {"ARM", "AM"}, {"AUS", "AU"},
    {"AZ", "AZ"}, {"B", "BE"}, {"BD", "BD"}, {"BDS", "BB"}, {"BF", "BF"}, {"BG", "BG"}, {"BH", "BZ"},
    {"BIH", "BA"}, {"BOL", "BO"}, {"BR", "BR"}, {"BRN", "BH"}, {"BRU", "BN"}, {"BS", "BS"}, {"BU", "BI"},
    {"BY", "BY"}, {"C", "CU"}, {"CAM", "CM"}, {"CDN", "CA"}, {"CGO", "CD"}, {"CH", "CH"}, {"CHN", "CN"},
    {"CI", "CI"}, {"CL", "LK"}, {"CO", "CO"}, {"CR", "CR"}, {"CY", "CY"}, {"CZ", "CZ"}, {"D", "DE"},
    {"DK", "DK"}, {"DOM", "DO"}, {"DY", "BJ"}, {"DZ", "DZ"}, {"E", "ES"}, {"EAK", "KE"}, {"EAT", "TZ"},
    {"EAU", "UG"}, {"EC", "EC"}, {"ES", "SV"}, {"EST", "EE"}, {"ET", "EG"}, {"ETH", "ET"}, {"F", "FR"},
    {"FIN", "FI"}, {"FJI", "FJ"}, {"FL", "LI"}, {"FO", "FO"}, {"G", "GA"}, {"GB", "GB"}, {"GBA", "GG"},
    {"GBG", "GG"}, {"GBJ", "JE"}, {"GBM", "IM"}, {"GBZ", "GI"}, {"GCA", "GT"}, {"GE", "GE"}, {"GH", "GH"},
    {"GR", "GR"}, {"GUY", "GY"}, {"H", "HU"}, {"HK", "HK"}, {"HKJ", "JO"}, {"HN", "HN"}, {"HR", "HR"},
    {"I", "IT"}, {"IL", "IL"}, {"IND", "IN"}, {"IR", "IR"}, {"IRL", "IE"}, {"IRQ", "IQ"}, {"IS", "IS"},
    {"J", "JP"}, {"JA", "JM"}, {"K", "KH"}, {"KS", "KG"}, {"KSA", "SA"}, {"KWT", "KW"}, {"KZ", "KZ"},
    {"L", "LU"}, {"LAO", "LA"}, {"LAR", "LY"}, {"LB", "LR"}, {"LS", "LS"}, {"LT", "LT"}, {"LV", "LV"},
    {"M", "MT"}, {"MA", "MA"}, {"MAL", "MY"}, {"MC", "MC"}, {"MD", "MD"}, {"MEX", "MX"}, {"MGL", "MN"},
    {"MK", "MK"}, {"MNE", "ME"}, {"MOC", "MZ"}, {"MS", "MU"}, {"MW", "MW"}, {"MYA", "MM"}, {"N", "NO"},
    {"NAM", "NA"}, {"NEP", "NP"}, {"NIC", "NI"}, {"NL", "NL"}, {"NMK", "MK"}, {"NZ", "NZ"}, {"P", "PT"},
    {"PA", "PA"}, {"PE", "PE"}, {"PK", "PK"}, {"PL", "PL"}, {"PNG", "PG"}, {"PY", "PY"}, {"Q", "QA"},
    {"RA", "AR"}, {"RB", "BW"}, {"RC", "TW"}, {"RCA", "CF"}, {"RCB", "CG"}, {"RCH", "CL"}, {"RH", "HT"},
    {"RI", "ID"}, {"RIM", "MR"}, {"RL", "LB"}, {"RM", "MG"}, {"RMM", "ML"}, {"RN", "NE"}, {"RO", "RO"},
    {"ROK", "KR"}, {"ROU", "UY"}, {"RP", "PH"}, {"RSM", "SM"}, {"RUS", "RU"}, {"RWA", "RW"}, {"S", "SE"},
    {"SD", "SZ"}, {"SGP", "SG"}, {"SK", "SK"}, {"SLO", "SI"}, {"SME", "SR"}, {"SN", "SN"}, {"SO", "SO"},
    {"SRB", "RS"}, {"SUD", "SD"}, {"SY", "SC"}, {"SYR", "SY"}, {"T", "TH"}, {"TCH", "TD"}, {"TG", "TG"},
    {"TJ", "TJ"}, {"TM", "TM"}, {"TN", "TN"}, {"TR", "TR"}, {"TT", "TT"}, {"UA", "UA"}, {"UAE", "AE"},
    {"UK", "GB"}, {"USA", "US"}, {"UZ", "UZ"}, {"V", "VA"}, {"VN", "VN"}, {"WAG", "GM"}, {"WAL", "SL"},
    {"WAN", "NG"}, {"WD", "DM"}, {"WG", "GD"}, {"WL", "LC"}, {"WV", "VC"}, {"YAR", "YE"}, {"YV", "VE"},
    {"Z", "ZM"}, {"ZA", "ZA"}, {"ZW", "ZW"},
}};
static_assert(std::is_sorted(kSigns.begin(), kSigns.end(), [](const Sign& a, const Sign& b) { return a.sign < b.sign; }));

}  // namespace

std::string IsoCountryOfNation(std::string_view nation) {
    const std::size_t first = nation.find_first_not_of(' ');
    if (first == std::string_view::npos) return "AT";
    nation = nation.substr(first, nation.find_last_not_of(' ') - first + 1);
    if (nation == "Ö" || nation == "Österreich" || nation == "AT") return "AT";
    std::string upper(nation);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const auto found = std::lower_bound(kSigns.begin(), kSigns.end(), upper,
                                        [](const Sign& s, const std::string& key) { return s.sign < key; });
    if (found != kSigns.end() && found->sign == upper) return std::string(found->iso);
    if (upper.size() == 2 && std::any_of(kSigns.begin(), kSigns.end(), [&upper](const Sign& s) { return s.iso == upper; })) {
        return upper;
    }
    return {};
}

}  // namespace payments
