#pragma once

#include <string>

// When an employment's staff-provision fund contribution (BV, 1.53 %) starts. The first month of
// every employment is free, as a natural month: from the entry day to the day before the same
// day of the next month; where the next month lacks that day, to its end. An employee employed
// again by the same employer within twelve months of the end of his last employment there pays
// from the first day (BMSVG § 6 (1); OGH 9 ObA 30/16a). Plain dates, no Qt.
namespace calc_legal {

struct BvDate {
    int year = 0;
    int month = 0;
    int day = 0;

    bool valid() const;
    int key() const { return year * 10000 + month * 100 + day; }
    friend bool operator==(const BvDate&, const BvDate&) = default;
};

struct BvBeginnVorschlag {
    BvDate ab;                    // the first day the contribution is due
    bool wiedereintritt = false;  // due from the first day: re-entry within twelve months
    std::string grund;            // why, as the master-data sheet says it
};

inline constexpr const char* kBvBeginnQuelle =
    "BMSVG § 6 (1): first month free, a natural month (wko.at Beginn und Dauer der BV-Beitragspflicht, P; "
    "AK handbook, J); re-entry within 12 months due from the first day (OGH 25.5.2016, 9 ObA 30/16a, J)";

// The date "DD.MM.YYYY"; an invalid date gives an invalid BvDate.
BvDate BvDateOf(const std::string& text);
std::string BvDateText(const BvDate& date);

// The start proposed for an entry; lastExit: the end of the last employment with the firm, an
// invalid date when none is known (or it lies on or after the entry).
BvBeginnVorschlag ProposeBvBeginn(const BvDate& entry, const BvDate& lastExit);

}  // namespace calc_legal
