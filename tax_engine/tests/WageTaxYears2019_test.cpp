// The engine's wage and income tax of 2019 to 2026 against the payroll calculator's for the same
// month and person, to the cent. The calculator is linked here: its tariff run (CalcLSt, without
// the Familienbonus Plus, which the engine's case does not carry) is the reference.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/WageTaxTariffs.h"
#include "payroll_app/core/calc/tests/CalcTestSupport.h"
#include "shared/NumericHelpers.h"
#include "tax_engine/CQELBerechnung.h"

namespace {

struct Person {
    bool soleEarner = false;
    int children = 0;
    int km = 0;     // one-way kilometres for the commuter euro, 0 without
    int steps = 0;  // 0 full, 1 two thirds, 2 one third
};

long long Cents(double amount) { return std::llround(amount * 100); }

// The engine as its callers ask it: a fresh case for every request.
double EngineTax(CQELBerechnung& engine, int year, int month, int days, double base, const Person& p, bool incomeTax) {
    CQELLohn lohn;
    lohn.Initialize();
    lohn.LohnGehalt.Abrechnungsjahr = year;
    lohn.LohnGehalt.Abrechnungsmonat = month;
    lohn.LohnGehalt.LStTage = days;
    lohn.LStBemessung = base;
    lohn.Einkommensteuer = incomeTax;
    lohn.LohnParameter.AVAB = p.soleEarner ? 1 : 0;
    lohn.AnzahlKinder = p.children;
    lohn.PendlereuroKm = p.km;
    lohn.PendlereuroStufen = p.steps;
    EXPECT_TRUE(engine.Request(CQELBerechnung::enCalcLSt, lohn));
    return lohn.LSt;
}

// The calculator's wage tax of the same person: the commuter euro with a commuter allowance.
double CalculatorTax(CTarvCalc& calc, int days, double base, const Person& p) {
    calc.Alleinverdiener = p.soleEarner ? 1 : 0;
    calc.Kinder = p.children;
    calc.Pendlerpauschale = p.km > 0 ? 1 : 0;
    calc.Kilometer = p.km > 0 ? (p.km > 20 ? 3 : 1) : 0;
    calc.KilometerPendlereuro = p.km;
    calc.PendlerpauschaleEinschleifung = p.steps;
    return calc.CalcLSt(base, days);
}

// The income tax as the calculator's tables give it: the year's tariff on the income less the
// sole-earner credit with the children's amounts, to the cent.
double CalculatorIncomeTax(CTarvCalc& calc, double income, const Person& p) {
    calc.Kinder = p.children;
    const double tariff = wage_tax::BracketTax(wage_tax::Brackets2016At(calc.ParamZeitraum), income);
    const double credit = p.soleEarner && p.children > 0 ? calc.GetAlleinverdienerabsetzbetrag() : 0.0;
    return RoundValue(std::max(tariff - credit, 0.0), 2);
}

std::string Name(int year, int month, int days, double base, const Person& p) {
    return std::to_string(year) + "-" + std::to_string(month) + " " + std::to_string(days) + " days, base " +
           std::to_string(base) + (p.soleEarner ? ", sole earner" : "") + ", children " +
           std::to_string(p.children) + ", km " + std::to_string(p.km) + "/" + std::to_string(p.steps);
}

// The persons of every sweep: 0, 1 and 2 children, with and without the sole-earner credit, no,
// a small (partial) and a large commuter euro.
std::vector<Person> Persons() {
    std::vector<Person> persons;
    for (const bool sole : {false, true}) {
        for (const int children : {0, 1, 2}) {
            for (const Person commuter : {Person{}, Person{.km = 7, .steps = 2}, Person{.km = 62, .steps = 0}}) {
                persons.push_back({sole, children, commuter.km, commuter.steps});
            }
        }
    }
    return persons;
}

// Monthly bases from below the first bracket to above the top one (1,000,000 a year).
std::vector<double> Bases() {
    std::vector<double> bases;
    for (long long cents = 50000; cents <= 1200000; cents += 4711) bases.push_back(static_cast<double>(cents) / 100);
    for (const double high : {15000.0, 83333.33, 90000.0, 123456.78}) bases.push_back(high);
    return bases;
}

// The exact monthly wage tax of a whole month in cents, worked in integers from the calculator's
// tables: amounts in units of 1/3000 cent hold every rate (tenths of a per cent) and the thirds
// of the commuter euro exactly. Nothing where the commuter supplement phases out (its slope is
// no such fraction).
std::optional<long long> ExactMonthTax(int period, long long baseCents, const Person& p) {
    using calc_legal::ValueAt;
    constexpr long long kUnit = 3000;
    const auto cents = [](double euro) { return std::llround(euro * 100); };
    const long long e = 12 * baseCents - cents(ValueAt(calc_legal::kWerbungskostenpauschale, period)) -
                        cents(ValueAt(calc_legal::kSonderausgabenpauschale, period));
    long long tax = 0;
    for (const wage_tax::Bracket& b : wage_tax::Brackets2016At(period).rows) {
        if (b.above == wage_tax::kEveryAmount) break;
        if (e > cents(b.above)) {
            tax = cents(b.base) * kUnit + std::llround(b.rate * 1000) * (e - cents(b.from)) * 3;
            break;
        }
    }
    tax -= cents(ValueAt(calc_legal::kVerkehrsabsetzbetrag, period)) * kUnit;
    if (p.soleEarner && p.children > 0) {
        const wage_tax::KinderZuschlag& z = wage_tax::KinderZuschlagAt(period);
        double credit = ValueAt(calc_legal::kAlleinverdienerabsetzbetrag, period) + z.first;
        if (p.children >= 2) credit += z.second;
        tax -= cents(credit) * kUnit;
    }
    if (p.km > 0) {
        const long long full = p.km * cents(ValueAt(calc_legal::kPendlereuroJeKm, period));
        tax -= full * (p.steps == 1 ? 2000 : p.steps >= 2 ? 1000 : 3000);
        const wage_tax::PendlerZuschlagRow* row = &wage_tax::kPendlerZuschlag[0];
        for (const auto& r : wage_tax::kPendlerZuschlag) {
            if (r.from <= period) row = &r;
        }
        if (e > cents(row->full) && e < cents(row->to)) return std::nullopt;
        if (e <= cents(row->full)) tax -= cents(row->raise) * kUnit;
    }
    if (tax < 0) tax = 0;
    // A twelfth of the annual tax, to the cent, halves up.
    return (2 * tax + 12 * kUnit) / (24 * kUnit);
}

}  // namespace

// Every cent-exact: a dense sweep of whole months of every year, from below the first bracket to
// above the top one, against the tax worked out in integers.
TEST(WageTaxYears2019, EngineTaxOfAMonthIsExact) {
    const std::vector<Person> persons = Persons();
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        for (const int month : {1, 5, 7}) {
            CQELBerechnung engine;
            ASSERT_TRUE(engine.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year),
                                          static_cast<unsigned>(month)));
            const int period = static_cast<int>(engine.GetSVJahrMonat());
            int wrong = 0;
            int compared = 0;
            for (long long base = 50000; base <= 9000000; base += base < 1500000 ? 1009 : 100003) {
                for (const Person& p : persons) {
                    const std::optional<long long> exact = ExactMonthTax(period, base, p);
                    if (!exact) continue;
                    ++compared;
                    const double tax = EngineTax(engine, year, month, 30, static_cast<double>(base) / 100, p, false);
                    if (Cents(tax) != *exact && ++wrong <= 5) {
                        ADD_FAILURE() << Name(year, month, 30, static_cast<double>(base) / 100, p) << ": engine "
                                      << tax << ", exact " << *exact << " cents";
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << year << "-" << month << " of " << compared;
        }
    }
}

// Every year 2019-2026, the months around the changes inside a year (the commuter euro of May
// 2022 to June 2023), a whole month, a part month and a year's base: the engine's wage tax is
// the calculator's to the cent.
TEST(WageTaxYears2019, EngineAgreesWithTheCalculatorInEveryYear) {
    const std::vector<Person> persons = Persons();
    const std::vector<double> bases = Bases();
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        for (const int month : {1, 5, 7, 12}) {
            CQELBerechnung engine;
            ASSERT_TRUE(engine.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year),
                                          static_cast<unsigned>(month)));
            CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month);
            ASSERT_EQ(static_cast<int>(engine.GetSVJahrMonat()), calc.ParamZeitraum) << year << "-" << month;
            int wrong = 0;
            for (const int days : {30, 15, 360}) {
                for (const double monthly : bases) {
                    const double base = monthly * days / 30;
                    for (const Person& p : persons) {
                        const double expected = CalculatorTax(calc, days, base, p);
                        const double tax = EngineTax(engine, year, month, days, base, p, false);
                        if (Cents(tax) != Cents(expected) && ++wrong <= 5) {
                            ADD_FAILURE() << Name(year, month, days, base, p) << ": engine " << tax << ", calculator "
                                          << expected;
                        }
                    }
                }
            }
            EXPECT_EQ(wrong, 0) << year << "-" << month;
        }
    }
}

// The income tax of a year's income, with and without the sole-earner credit.
TEST(WageTaxYears2019, IncomeTaxIsTheYearsTariffLessTheSoleEarnerCredit) {
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        CQELBerechnung engine;
        ASSERT_TRUE(engine.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year), 1));
        CTarvCalc calc = calc_test::MakeEmployeeMonth(year, 1);
        for (const double monthly : Bases()) {
            const double income = monthly * 12;
            for (const Person& p : Persons()) {
                if (p.km != 0) continue;  // no commuter credits in the income tax
                EXPECT_EQ(Cents(EngineTax(engine, year, 1, 360, income, p, true)),
                          Cents(CalculatorIncomeTax(calc, income, p)))
                    << Name(year, 1, 360, income, p);
            }
        }
    }
}

// What the engine hands its callers for special payments is the calculator's: the allowance of
// 620 and the exemption limit (2,100, from 2025 2,570), in every month.
TEST(WageTaxYears2019, SpecialPaymentLimitsAreTheCalculators) {
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        for (int month = 1; month <= 12; ++month) {
            CQELBerechnung engine;
            engine.Initialize(eAPPCODE_LOHNVERRECHNUNG, static_cast<unsigned>(year), static_cast<unsigned>(month));
            const CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month);
            EXPECT_EQ(engine.GetLStSZFreibetrag(), calc.SZFreibetrag) << year << "-" << month;
            EXPECT_EQ(engine.GetLStSZFreigrenze(), calc.SZFreigrenze) << year << "-" << month;
            EXPECT_EQ(engine.MVKasseSatz, calc.MVProzent) << year << "-" << month;
            EXPECT_EQ(engine.KommunalsteuerSatz, calc.KommStProzent) << year << "-" << month;
        }
    }
}

// A month of a year whose law is not known is refused: no other year's values stand in, the tax
// is 0 and the clerk's text names the year and the last one known.
TEST(WageTaxYears2019, AYearAfterTheLastIsRefused) {
    EXPECT_EQ(CQELObject::GetMaxjahr(), 2026);
    EXPECT_TRUE(CQELObject::KnowsYear(2026));
    EXPECT_FALSE(CQELObject::KnowsYear(2027));
    for (const auto kind : {CQELBerechnung::enCalcLSt, CQELBerechnung::enCalcLohnGehalt,
                            CQELBerechnung::enCalcDGAbgaben, CQELBerechnung::enCalcKommunalsteuer}) {
        CQELBerechnung engine;
        EXPECT_FALSE(engine.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2027, 1));
        EXPECT_EQ(engine.GetSVJahrMonat(), 0u);
        CQELLohn lohn;
        lohn.Initialize();
        lohn.LohnGehalt.Abrechnungsjahr = 2027;
        lohn.LohnGehalt.Abrechnungsmonat = 1;
        lohn.LohnGehalt.LStTage = 30;
        lohn.LStBemessung = 3000;
        lohn.LSt = 99;
        lohn.DGAbgaben.DBBemessung = lohn.DGAbgaben.KommunalsteuerBemessung = 3000;
        lohn.DGAbgaben.DBBetrag = lohn.DGAbgaben.KommunalsteuerBetrag = 99;
        lohn.LohnParameter.DB = lohn.LohnParameter.Kommunalsteuer = 1;
        EXPECT_FALSE(engine.Request(kind, lohn)) << kind;
        EXPECT_EQ(lohn.LSt, 0.0) << kind;
        if (kind != CQELBerechnung::enCalcLSt) {
            EXPECT_EQ(lohn.DGAbgaben.DBBetrag, 0.0) << kind;
            EXPECT_EQ(lohn.DGAbgaben.KommunalsteuerBetrag, 0.0) << kind;
        }
    }
    EXPECT_EQ(QELGetLohnsteuer(2027, 1, 30, 3000, 0, 0, 0, 0), 0.0);
    // The call that can say so: no law for 2027, and no figure; the years with law give the tax
    // the old call gives.
    double tax = 99;
    EXPECT_EQ(QELGetLohnsteuerGesetzlich(2027, 1, 30, 3000, 0, 0, 0, 0, &tax), 0);
    EXPECT_EQ(tax, 0.0);
    EXPECT_EQ(QELGetLohnsteuerGesetzlich(2027, 1, 30, 3000, 0, 0, 0, 0, nullptr), 0);
    for (const short year : {short{2018}, short{2019}, short{2026}}) {
        tax = -1;
        EXPECT_EQ(QELGetLohnsteuerGesetzlich(year, 12, 30, 3000, 1, 2, 25, 0, &tax), 1) << year;
        EXPECT_EQ(tax, QELGetLohnsteuer(year, 12, 30, 3000, 1, 2, 25, 0)) << year;
        EXPECT_GT(tax, 0.0) << year;
    }
    const std::string text = CQELObject::OhneRegelnText(2027);
    EXPECT_NE(text.find("2027"), std::string::npos) << text;
    EXPECT_NE(text.find("2026"), std::string::npos) << text;
    // The last year known and the years before it are computed.
    CQELBerechnung known;
    EXPECT_TRUE(known.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2026, 12));
    EXPECT_TRUE(known.Initialize(eAPPCODE_LOHNVERRECHNUNG, 2018, 12));
}

// The engine's call with the children for the Familienbonus Plus gives the calculation page's tax
// of the month to the cent: the tariff's less the bonus of each child under and from 18, in full
// or half, never below 0; the call without children keeps the tax without the bonus.
TEST(WageTaxYears2019, TheCallWithChildrenDeductsTheFamilienbonusAsTheCalculationPage) {
    struct Children {
        short under18, from18, percent;
    };
    const Children cases[] = {{0, 0, 100}, {1, 0, 100}, {1, 0, 50}, {0, 1, 100}, {0, 1, 50},
                              {3, 0, 100}, {3, 0, 50},  {1, 2, 100}, {2, 1, 50}};
    for (int year = 2019; year <= calc_legal::kLastRuleYear; ++year) {
        for (const int month : {1, 7, 12}) {
            CTarvCalc calc = calc_test::MakeEmployeeMonth(year, month);
            for (const Children& c : cases) {
                calc.FamilienbonusKindGeburt = {};
                calc.FamilienbonusKindProzent = {};
                std::size_t k = 0;
                for (int i = 0; i < c.under18; ++i, ++k) {
                    calc.FamilienbonusKindGeburt[k] = (year - 4 - i) * 100 + month;
                    calc.FamilienbonusKindProzent[k] = c.percent;
                }
                for (int i = 0; i < c.from18; ++i, ++k) {
                    calc.FamilienbonusKindGeburt[k] = (year - 20 - i) * 100 + month;
                    calc.FamilienbonusKindProzent[k] = c.percent;
                }
                const double bonus = calc.CalcFamilienbonus();
                for (const double base : {1150.0, 1800.0, 2345.67, 3100.0, 6200.0}) {
                    for (const short soleEarner : {short{0}, short{1}}) {
                        const Person person{soleEarner != 0, soleEarner != 0 ? 1 : 0, 0, 0};
                        const double tariff = CalculatorTax(calc, 30, base, person);
                        const double page = RoundValue(tariff - std::min(bonus, tariff), 2);
                        double tax = -1;
                        EXPECT_EQ(QELGetLohnsteuerFamilienbonus(static_cast<short>(year), static_cast<short>(month), 30,
                                                                base, soleEarner, static_cast<short>(person.children), 0,
                                                                0, c.under18, c.from18, c.percent, &tax),
                                  1);
                        EXPECT_EQ(Cents(tax), Cents(page))
                            << year << "-" << month << " base " << base << " children " << c.under18 << "/" << c.from18
                            << " " << c.percent << " %";
                        EXPECT_EQ(Cents(QELGetLohnsteuer(static_cast<short>(year), static_cast<short>(month), 30, base,
                                                         soleEarner, static_cast<short>(person.children), 0, 0)),
                                  Cents(tariff));
                    }
                }
            }
        }
    }
    double tax = 99;
    EXPECT_EQ(QELGetLohnsteuerFamilienbonus(2027, 1, 30, 3000, 0, 0, 0, 0, 1, 0, 100, &tax), 0);
    EXPECT_EQ(tax, 0.0);
}

