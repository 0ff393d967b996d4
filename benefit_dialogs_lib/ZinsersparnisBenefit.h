#pragma once

#include <array>
#include <string>

// The monthly benefit in kind of an employer loan at a reduced interest rate (§ 5
// Sachbezugswerteverordnung) for one calendar year: the balance at the start of each month times
// the rate advantage / 1200, the balance falling by the month's repayment. Plain arithmetic: the
// dialog reads its grid and fields into the input and writes the rows back.

namespace dorvani {

// The highest rate advantage the dialog accepts, and its proposal, in percent.
double ZinsReferenceRate(int year);
// The same as the rate field shows it: "3,5".
std::string ZinsReferenceRateText(int year);
// What the rate check leaves of a typed rate: the reference rate when above it or not above 0.
double ZinsCheckedRate(int year, double rate);

struct ZinsersparnisInput {
    int firstMonth = 1;  // 1-12: the loan's first month in the year
    double balance = 0;  // at the start of the first month, less the tax-free amount
    double rate = 0;     // the advantage in percent, already checked
    std::array<double, 12> repayments{};  // by month; those before firstMonth are not read
};

struct ZinsersparnisRow {
    double balance = 0;  // at the start of the month
    double repayment = 0;
    double rate = 0;
    double benefit = 0;
};

struct ZinsersparnisResult {
    std::array<ZinsersparnisRow, 12> months{};  // all 0 before the first month
    double total = 0;
};

// Every amount to the cent, as the grid holds it; the total is the sum of the months shown.
ZinsersparnisResult ComputeZinsersparnis(const ZinsersparnisInput& input);

}  // namespace dorvani
