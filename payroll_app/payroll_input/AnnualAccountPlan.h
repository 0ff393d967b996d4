#pragma once

#include <array>
#include <optional>
#include <vector>

class CTarvCalc;

// The arithmetic of the annual account creation, apart from its dialog: which months of the year
// are computed with which pay, the holiday and Christmas pay of the span and the annual sixth of
// each special payment's month. Day counts of a month are the calculator's 30-day count.

// The span of employment within one year; both dates lie in that year.
struct AnnualSpan {
    int year = 0;
    int startMonth = 1;
    int startDay = 1;
    int endMonth = 12;
    int endDay = 31;

    bool WithinOneMonth() const { return startMonth == endMonth; }
};

// An amount of the first and of the last month of the span.
struct FirstAndLast {
    double first = 0;
    double last = 0;
};

// The monthly amount pro rata for the first month (start day to its month's end, or to the end
// day when the span lies in one month) and the last month (day 1 to the end day), by 30ths.
FirstAndLast FirstAndLastMonth(const AnnualSpan& span, double monthly, const CTarvCalc& calc);

struct HolidayAndChristmas {
    double holiday = 0;    // U
    double christmas = 0;  // W
};

// Holiday pay by the days from the start to the year's end, Christmas pay by the days of the
// span, each a share of the monthly pay over the days of the year; a holiday pay above the
// Christmas pay is evened out with it. Nothing for a monthly pay of 0 or less: the amounts shown
// stay.
std::optional<HolidayAndChristmas> HolidayAndChristmasPay(const AnnualSpan& span, double monthly);

// The three special payments, in the order in which a shared month's later one wins.
enum SpecialPaymentKind { kHolidayPayment = 0, kChristmasPayment = 1, kFurtherPayment = 2 };

struct SpecialPayment {
    int month = 0;
    double amount = 0;
    double sixth = 0;     // annual sixth up to the payment's month
    double earlier = 0;   // the other payments in or before that month
    double overhang = 0;  // what of them lies above the sixth
};
using SpecialPayments = std::array<SpecialPayment, 3>;

// Moves each payment's month into the span and works out its sixth, earlier payments and
// overhang from the pays of the span up to its month (pay is the first and last month's pay).
// A month without days has a sixth of 0.
void PlaceSpecialPayments(const AnnualSpan& span, double monthly, const FirstAndLast& pay, SpecialPayments& payments,
                          const CTarvCalc& calc);

// One month to compute: its billing days and its pay and benefits in kind.
struct PlannedMonth {
    int month = 0;
    int fromDay = 1;
    int toDay = 31;
    double pay = 0;
    double benefits = 0;
};

// The months of the span: the first from its start day, the full months between, the last to
// its end day; one month only when the span lies in one.
std::vector<PlannedMonth> PlannedMonths(const AnnualSpan& span, double monthlyPay, const FirstAndLast& pay,
                                        double monthlyBenefits, const FirstAndLast& benefits);

// What the dialog is given, and the whole plan with the amounts it derives.
struct AnnualAccountInput {
    AnnualSpan span;
    double monthlyPay = 0;
    double monthlyBenefits = 0;
    std::array<int, 3> paymentMonths = {6, 11, 3};  // holiday, Christmas, further
    double furtherAmount = 0;
};

struct AnnualAccountPlan {
    FirstAndLast pay;
    FirstAndLast benefits;
    SpecialPayments payments;
    std::vector<PlannedMonth> months;
};

AnnualAccountPlan PlanAnnualAccount(const AnnualAccountInput& input, const CTarvCalc& calc);

// The master data a month is computed with.
struct AnnualAccountMasterData {
    int svSymbol = 0;
    bool alleinverdiener = false;
    bool uBahn = false;
    bool pendlerpauschale = false;
    bool nichtZumutbar = false;  // "Öffentl. Vkm. nicht zumutbar"
    int kilometer = -1;          // band index
    bool bvKasse = false;
    double lstFrei = 0;
};

// Sets the calculator up for one month of the year afresh (special data cleared, reset), with
// the master data, the month's pay and benefits, no night work and the special payments that
// fall in the month; it is then ready to compute.
void SetUpPlannedMonth(CTarvCalc& calc, int year, const PlannedMonth& month, const AnnualAccountMasterData& master,
                       const SpecialPayments& payments);
