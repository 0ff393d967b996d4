/*
 * Collects the bases and amounts of a monthly social-insurance statement and turns them into its
 * lines, head counts and totals. AddEmployee reads the month standing in the calculator, while the
 * recalculation methods copy their rows into that same calculator and add or take off old and new
 * values. Both feed the same sums, kept per contribution group, reduction slot, levy and exemption
 * class. Finish comes last: it reads those sums without changing them, applies the rates, and
 * takes the period for the levy rates from the calculator. Steps that change a calculator field
 * for one question therefore put it back afterwards.
 */
#include "payroll_app/reports/SvStatementBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAufRs.h"
#include "platform/dao/Value.h"

namespace sv_statement {
namespace {

// In percent, as GetAVMinderung is compared with them. The position is the slot shared with the
// two arrays below and with m_reduction, so the order must stay the same in all of them.
constexpr double kReductionRates[5] = {3, 2, 1, 1.2, 0.2};
// The same five rates as exact values for the amounts: 3 % is 30000 millionths, 0.2 % is 2000.
constexpr Rate kReductionRateValues[5] = {Rate::FromMillionths(30000), Rate::FromMillionths(20000), Rate::FromMillionths(10000),
                                          Rate::FromMillionths(12000), Rate::FromMillionths(2000)};
constexpr const char* kReductionCodes[5] = {"N25a", "N25b", "N25c", "N25d", "N25e"};
// Bad-weather compensation of symbol 52 has its own line from 2017, at 3.35 %.
constexpr int kB13From = 2017;
constexpr int kB13Symbol = 52;
constexpr double kB13Rate = 3.35;
// The pension-insurance bonus line and its rate.
constexpr Rate kPvBonusRateValue = Rate::FromMillionths(114000);
// July 2014: the accident-insurance rate fell by 0.1 for the marginal groups, which C14 takes back.
constexpr int kC14Year = 2014;
constexpr int kC14FromMonth = 7;
// 1000 millionths, that is 0.1 %.
constexpr Rate kC14RateValue = Rate::FromMillionths(1000);
// Set as the calculator's ParamZeitraum while a recalculation row needs the rates of January 2014.
constexpr int kUvPeriod2014 = 201401;
// Years from which rows 37-42 changed their content.
constexpr int kNoMalusAfter = 2012;
// The two limits are tested differently: 2012 is the last year with the malus amounts, whereas
// 2010 is the first year without the N99 fee.
constexpr int kNoN99From = 2010;

// Finds the slot of a rate by nearness, since the calculator hands over a double: 1.2 gives slot
// 3. A rate not in the table, such as 0 for no reduction, gives -1, which callers must test before
// using it as an index.
int ReductionSlot(double rate) {
    for (int i = 0; i < 5; ++i) {
        if (std::fabs(kReductionRates[i] - rate) < 1e-9) return i;
    }
    return -1;
}

// Compares whole codes, so a code must have lost its "_UV" first, as Finish sees to.
bool IsC14Group(const std::string& code) { return code == "N14" || code == "N24" || code == "N72"; }

// Each amount is converted on its own before it is added, so the sums are built in Money and not
// in double.
Money Cents(double amount) { return Money::FromAmount(amount); }

// An amount the statement shows unrounded: base times rate, exact to the millionth of a cent.
ShareSum Unrounded(Money base, Rate rate) {
    ShareSum share;
    share.AddShare(base, rate);
    return share;
}

// Undoes the mark that AddRecalculationValues appends: "N14_UV" becomes "N14", and a code without
// the mark comes back unchanged. Two groups with different rates can thus show the same code on
// the statement.
std::string WithoutUv(std::string code) {
    const std::size_t at = code.find("_UV");
    if (at != std::string::npos) code.erase(at, 3);
    return code;
}

}  // namespace

Builder::Builder(CTarvCalc& calc, Lookups lookups) : m_calc(calc), m_lookups(std::move(lookups)) {}

// Finds the group by its code or adds it. The rate is worked out just once, from the symbol, rate
// row and calculator state of the first caller; later callers with the same code get that rate
// whatever they pass. Use the reference before the next call, since adding a group may move the
// others.
Builder::Group& Builder::GroupFor(const std::string& code, int symbol, int rateRow) {
    for (Group& g : m_groups) {
        if (g.code == code) return g;
    }
    Group g;
    g.code = code;
    // The symbol's full rate, less the levies shown apart. The low-income reduction and the
    // new-business exemption of whoever is met first stay out: their own lines take them off for
    // exactly the employees that have them.
    const int neuFoeg = m_calc.NeuFoeg;
    m_calc.NeuFoeg = 0;
    double rate = m_calc.GetSVProzent(rateRow, false, false) + m_calc.GetDGSVProzent(rateRow, false);
    // AddEmployee asks for NeuFoeg after this call to fill the exemption sums, so the employee's
    // own value has to be back by then.
    m_calc.NeuFoeg = neuFoeg;
    const UserSymbolFlags user = m_lookups.userFlags(symbol);
    for (const Levy levy : kLevies) {
        // The levy rate follows ParamZeitraum, so a row switched to January 2014 has that period's
        // levies taken off as well.
        if (IsLevyDue(levy, symbol, user)) rate -= LevyRate(levy, m_calc.ParamZeitraum);
    }
    g.rate = Rate::FromPercent(rate);
    m_groups.push_back(g);
    return m_groups.back();
}

// Moves the head count by `step`: 1 for a current month or an added row, -1 for a row taken off.
// An employee whose old and new group fall into the same class thus nets to zero. An employee
// without a known position counts nowhere, and None is turned away before it could serve as an
// index.
void Builder::CountHead(long adrId, const std::string& group, int step) {
    const std::optional<int> soz = m_lookups.sozStellung(adrId);
    if (!soz) return;
    const HeadCount head = ClassifyHeadCount(*soz, group);
    if (head != HeadCount::None) m_heads[static_cast<std::size_t>(head)] += step;
}

// Adds one month's bases to each levy due for the symbol, in the order of kLevies, which Finish
// relies on too. KU, WF and LK take the general base less the flat-rate increase and leave special
// payments out; the others take both bases whole. With general 2000, special 1000 and an increase
// of 100, KU gets 1900 and a levy of the other kind 3000.
void Builder::AddLevyBases(int code, Money general, Money special, Money flatRateIncrease, int sign) {
    const UserSymbolFlags user = m_lookups.userFlags(code);
    for (std::size_t i = 0; i < 6; ++i) {
        const Levy levy = kLevies[i];
        if (!IsLevyDue(levy, code, user)) continue;
        const bool currentOnly = levy == Levy::KU || levy == Levy::WF || levy == Levy::LK;
        const Money base = currentOnly ? general - flatRateIncrease : general + special;
        m_levyBase[i] += sign < 0 ? -base : base;
    }
}

// Adds the month now in the calculator, which must already be computed for this employee and
// symbol.
void Builder::AddEmployee(int code, long adrId) {
    CTarvCalc& c = m_calc;
    // A month without any of these adds nothing, not even a head. An interruption alone is enough
    // to be counted, even when the bases are zero.
    if (!(c.CalcBruttobezug(false) > 0 || c.SachbezugGesamt > 0 || c.Trinkgeldpauschale > 0 || c.Unterbrechung != 0)) {
        return;
    }
    const std::string group = GroupCode(m_lookups.symbolText(code, c), c.ParamZeitraum, c.Monat, false);
    CountHead(adrId, group, 1);
    Group& g = GroupFor(group, code, -1);

    // G is the general base and S below the special-payment base. The group, the control sums, the
    // levies, the bonus and the exemption all use these two, so a part added here reaches every
    // one of them.
    const Money G = Cents(c.SVBemessungLfd) + Cents(c.SVBemessungZusatz1) + Cents(c.SVBemessungZusatz2) +
                    Cents(c.SVBemessungZusatz3) + Cents(c.SVBemessungZusatz4) + Cents(c.VergleichSVBemessung) +
                    Cents(c.KueentSVBemessung) + Cents(c.SVBemZuschlagPauschaliert) + Cents(c.SVBemessungAltersteilzeit);
    const Money S = Cents(c.SVSZBemessungGesamt) + Cents(c.VergleichSVSZBemessung) + Cents(c.KueentSVSZBemessung) +
                    Cents(c.SVSZBemessungATZ);
    m_sumGeneral += G;
    m_sumSpecial += S;
    g.general += G;
    g.special += S;
    // Comes from current months alone; recalculation rows do not change this sum.
    m_eCard += Cents(c.eCardBetrag);
    m_n80 += Cents(c.N80Betrag);
    // For example, symbol 52 in 2016 still goes to A13, and from 2017 to B13.
    if (c.Jahr >= kB13From && code == kB13Symbol) {
        m_b13Base += Cents(c.SwRest);
        m_b13 += Cents(c.SwBeitrag);
    } else {
        m_a13Base += Cents(c.SwRest);
        m_a13 += Cents(c.SwBeitrag);
    }

    // Unemployment reduction: the calculator's own slices, then the month's base.
    for (std::size_t i = 0; i < 5; ++i) m_reduction[i].general += Cents(c.AVMinderungBemessung[i]);
    // The base the calculator judges the reduction on; it already holds the entered
    // unemployment increase and the partial-retirement increase, which the line leaves out.
    const double avBase = c.SVBemessung;
    const double avSpecialBase = c.SVSZBemessung;
    // The calculator's rate picks the line: 3 gives slot 0 and so N25a. Without a matching rate
    // the month's base adds nothing here.
    if (const int slot = ReductionSlot(c.GetAVMinderung(avBase, -1)); slot >= 0) {
        m_reduction[static_cast<std::size_t>(slot)].general +=
            std::min(Cents(avBase) - Cents(c.AvBemessung) - Cents(c.SVBemessungAltersteilzeit),
                     Cents(c.Hoechstbeitragsgrundlage * c.SVTage / 30.0));
    }
    const int specialSlot = ReductionSlot(c.GetAVMinderung(avSpecialBase, -1));
    // Slots 0 to 2 are the 3, 2 and 1 % lines. What is added here for a flat-rate month comes on
    // top of the special base added below.
    if (c.IsSVPauschaliert() == 1 && specialSlot >= 0 && specialSlot <= 2) {
        m_reduction[static_cast<std::size_t>(specialSlot)].special += Cents(avSpecialBase);
    }
    if (specialSlot >= 0) m_reduction[static_cast<std::size_t>(specialSlot)].special += S - Cents(c.SVSZBemessungATZ);

    // Collected as positive bases; Finish turns them into a deduction.
    if (c.PvBonus) {
        m_pvBonus.general += G;
        m_pvBonus.special += S;
    }
    if (c.NeuFoeg) {
        const NeuFoeg k = NeuFoegClass(code, c.ParamZeitraum, m_lookups.userFlags(code));
        if (k != NeuFoeg::None) {
            m_neuFoeg[static_cast<std::size_t>(k)].general += G;
            m_neuFoeg[static_cast<std::size_t>(k)].special += S;
        }
    }
    AddLevyBases(code, G, S, Cents(c.SVBemZuschlagPauschaliert), 1);
    if (c.MVKasse) m_provident += Cents(c.MVBeitrag);
}

// Adds the recalculations billed in this month, whichever month they correct. One call handles one
// side: false takes the old values off, true adds the new ones, so the full effect needs both. The
// calculator holds the last row's values afterwards, so a current month must be set up again
// before AddEmployee.
void Builder::AddBilledRecalculations(CDb& db, bool newValues, int year, int month) {
    CAufRs rows(db);
    if (!rows.OpenSql("SELECT * FROM %s WHERE AufrollungAbrJahr = ? AND AufrollungAbrMonat = ? ORDER BY AufrollungSVSymbolalt",
                      {platform::dao::Value(std::int64_t{year}), platform::dao::Value(std::int64_t{month})})) {
        // If the query cannot be opened, the sums stay as they were.
        return;
    }
    for (bool found = rows.MoveFirstRecord(false); found; found = rows.MoveNextRecord(false)) {
        rows.CopyToCalc(m_calc);
        // Each side is booked under its own symbol, so a changed symbol moves the base from the
        // old group to the new one.
        const int code = newValues ? rows.AufrollungSVSymbolneu : rows.AufrollungSVSymbolalt;
        AddRecalculation(newValues, code, rows.AdrId, rows.AufrollungMonat, year, month);
    }
    rows.DoClose(false);
}

// Returns a month to its state before later corrections: it selects rows by the month they
// correct, not by the month that billed them. A row that raised a base from 2000 to 2100 takes off
// 2100 and adds 2000, lowering the sum by 100.
void Builder::TakeBackRecalculations(CDb& db, int year, int month, int firstBilling, int lastBilling) {
    CAufRs rows(db);
    // The billing limits are year times 100 plus month, such as 201407, and both ends are
    // included.
    if (!rows.OpenSql("SELECT * FROM %s WHERE AufrollungJahr = ? AND AufrollungMonat = ? AND AufrollungAbrJahr * 100 + "
                      "AufrollungAbrMonat BETWEEN ? AND ? ORDER BY AufrollungSVSymbolalt",
                      {platform::dao::Value(std::int64_t{year}), platform::dao::Value(std::int64_t{month}),
                       platform::dao::Value(std::int64_t{firstBilling}), platform::dao::Value(std::int64_t{lastBilling})})) {
        return;
    }
    for (bool found = rows.MoveFirstRecord(false); found; found = rows.MoveNextRecord(false)) {
        rows.CopyToCalc(m_calc);
        // The recalculated month and the statement's month are the same here, so the July 2014
        // case below does not arise.
        AddRecalculationValues(true, -1, rows.AufrollungSVSymbolneu, rows.AdrId, month, year, month);
        AddRecalculationValues(false, 1, rows.AufrollungSVSymbolalt, rows.AdrId, month, year, month);
    }
    rows.DoClose(false);
}

void Builder::AddRecalculation(bool newValues, int code, long adrId, int recalculatedMonth, int year, int month) {
    // The old-values step takes the row off, the new-values step adds it.
    AddRecalculationValues(newValues, newValues ? 1 : -1, code, adrId, recalculatedMonth, year, month);
}

// `newValues` picks which side of the row is read and `sign` whether it is added or taken off;
// they are separate because TakeBackRecalculations pairs them the other way round. The row must
// already be in the calculator.
void Builder::AddRecalculationValues(bool newValues, int sign, int code, long adrId, int recalculatedMonth, int year,
                                     int month) {
    CTarvCalc& c = m_calc;
    // The sign is applied after the conversion, so equal old and new amounts cancel exactly.
    const auto signedCents = [sign](double amount) { return sign > 0 ? Cents(amount) : -Cents(amount); };
    const int period = c.ParamZeitraum;
    std::string group = GroupCode(m_lookups.symbolText(code, c), period, c.Monat, true);
    // Group and rate row are settled with the calculator's own period, before the switch to
    // January 2014 below; that switch then affects the rates.
    const int row = GetSVSymbolIndex(code, period);
    // In 2014 a month on the other side of July keeps the accident-insurance rate of January.
    if (year == kC14Year && (recalculatedMonth < kC14FromMonth) != (month < kC14FromMonth)) {
        // The mark keeps these rows in a group of their own, because GroupFor would otherwise
        // return the rate stored for the plain code. March recalculated in September 2014 gets it;
        // August recalculated in September does not.
        group += "_UV";
        c.ParamZeitraum = kUvPeriod2014;
    }
    CountHead(adrId, group, sign);
    Group& g = GroupFor(group, code, row);

    const Money G = Cents(newValues ? c.AufrollungDGSVBemneu : c.AufrollungDGSVBemalt);
    const Money S = Cents(newValues ? c.AufrollungSVSZBemneu : c.AufrollungSVSZBemalt);
    const Money signedG = sign > 0 ? G : -G;
    const Money signedS = sign > 0 ? S : -S;
    m_sumGeneral += signedG;
    m_sumSpecial += signedS;
    g.general += signedG;
    g.special += signedS;
    m_a13Base += signedCents(newValues ? c.AufrollungSwBemneu : c.AufrollungSwBemalt);
    m_a13 += signedCents(newValues ? c.AufrollungSwneu : c.AufrollungSwalt);

    const double parts[5] = {newValues ? c.AufrollungN25aNeu : c.AufrollungN25aAlt, newValues ? c.AufrollungN25bNeu : c.AufrollungN25bAlt,
                             newValues ? c.AufrollungN25cNeu : c.AufrollungN25cAlt, newValues ? c.AufrollungN25dNeu : c.AufrollungN25dAlt,
                             newValues ? c.AufrollungN25eNeu : c.AufrollungN25eAlt};
    // The parts stand in slot order, N25a to N25e.
    for (std::size_t i = 0; i < 5; ++i) m_reduction[i].general += signedCents(parts[i]);
    const double avBase = newValues ? c.AufrollungAVBemNeu : c.AufrollungAVBemAlt;
    const double avIncrease = newValues ? c.AufrollungAVErhNeu : c.AufrollungAVErhAlt;
    const double avSpecial = newValues ? c.AufrollungAVSZBemNeu : c.AufrollungAVSZBemAlt;
    const double excluded = newValues ? c.AufrollungSVDGDGSZBemNeu : c.AufrollungSVDGDGSZBemAlt;
    // The reduction bands can change within a year (July 2018): the recalculated month's bases are
    // judged by the bands of that month, not by those of the statement's month.
    const int ownMonth = c.Monat;
    c.Monat = recalculatedMonth;
    const int slot = ReductionSlot(c.GetAVMinderung(avBase, code));
    const int specialSlot = ReductionSlot(c.GetAVMinderung(avSpecial, code));
    c.Monat = ownMonth;
    if (slot >= 0) {
        m_reduction[static_cast<std::size_t>(slot)].general += signedCents(avBase) - signedCents(avIncrease);
    }
    // The flat-rate test judges this row's own symbol.
    const int ownSymbol = c.SvSymbol;
    c.SvSymbol = code;
    const bool flatRate = c.IsSVPauschaliert() == 1;
    c.SvSymbol = ownSymbol;
    if (specialSlot >= 0 && specialSlot <= 2) {
        if (flatRate) m_reduction[static_cast<std::size_t>(specialSlot)].special += signedCents(avSpecial);
        // The special base without its excluded part; for a flat-rate symbol it comes on top of
        // the amount added just before.
        m_reduction[static_cast<std::size_t>(specialSlot)].special += signedS - signedCents(excluded);
    }

    const double pvG = newValues ? c.AufrollungPVBonusBemNeu : c.AufrollungPVBonusBemAlt;
    const double pvS = newValues ? c.AufrollungPVBonusSZBemNeu : c.AufrollungPVBonusSZBemAlt;
    // Tested on the row's unsigned amounts, so a side being taken off passes as well as one being
    // added.
    if (pvG + pvS > 0) {
        m_pvBonus.general += signedCents(pvG);
        m_pvBonus.special += signedCents(pvS);
    }
    const double nfG = newValues ? c.AufrollungNeuFoegBemNeu : c.AufrollungNeuFoegBemAlt;
    const double nfS = newValues ? c.AufrollungNeuFoegSZBemNeu : c.AufrollungNeuFoegSZBemAlt;
    if (nfG + nfS > 0) {
        const NeuFoeg k = NeuFoegClass(code, c.ParamZeitraum, m_lookups.userFlags(code));
        if (k != NeuFoeg::None) {
            m_neuFoeg[static_cast<std::size_t>(k)].general += signedCents(nfG);
            m_neuFoeg[static_cast<std::size_t>(k)].special += signedCents(nfS);
        }
    }
    // No flat-rate increase is passed, so KU, WF and LK take the whole general base of the row.
    AddLevyBases(code, G, S, Money(), sign);
    m_provident += signedCents(newValues ? c.AufrollungMVKasseneu : c.AufrollungMVKassealt);
    m_n80 += signedCents(newValues ? c.AufrollungN80Neu : c.AufrollungN80Alt);
    // Without this, the following rows and Finish would go on with the rates of January 2014.
    c.ParamZeitraum = period;
}

// Builds the statement from the sums. Group and levy amounts raise the grand total, while
// reductions, bonus and exemptions are negated and lower it. The malus amounts and the N99 fee are
// used just in the years that have them.
Statement Builder::Finish(int year, int month, double malusN35, double malusN45, double feeN99) const {
    Statement s;
    const int period = m_calc.ParamZeitraum;
    const bool c14Month = year == kC14Year && month >= kC14FromMonth;
    // Column 7 holds rounded lines and the unrounded reduction lines; the total is their exact
    // sum, which the form shows to the cent.
    ShareSum grandTotal;
    const auto line = [](const char* code, Money g, Money sp, Rate rate, double amount) {
        return Line{code, g.Amount(), sp.Amount(), (g + sp).Amount(), rate.Percent(), amount};
    };
    Pair c14;
    for (const Group& g : m_groups) {
        const Money total = g.general + g.special;
        // A group whose bases cancel out, such as 2000 taken off and 2000 added again, gets no
        // line.
        if (total == Money()) continue;
        Rate rate = g.rate;
        const std::string code = WithoutUv(g.code);
        if (c14Month && IsC14Group(code)) {
            // The group line shows the rate 0.1 higher, and its base is also collected for the C14
            // line, which takes the 0.1 % off again. On a base of 1000 that is 1.00 more here and
            // 1.00 less there.
            rate = Rate::FromMillionths(rate.Millionths() + kC14RateValue.Millionths());
            c14.general += g.general;
            c14.special += g.special;
        }
        const Money amount = total.Percent(rate);
        grandTotal.Add(amount);
        s.lines.push_back(line(code.c_str(), g.general, g.special, rate, amount.Amount()));
    }
    if (const Money c14Total = c14.general + c14.special; c14Total != Money()) {
        // Computed once on the base of all these groups together, not group by group.
        const Money amount = -c14Total.Percent(kC14RateValue);
        grandTotal.Add(amount);
        s.lines.push_back(line("C14", -c14.general, -c14.special, kC14RateValue, amount.Amount()));
    }
    for (std::size_t i = 0; i < 5; ++i) {
        // The sums are collected as positive bases and turned negative here: 1000 in slot 0 gives
        // -30.00 on line N25a.
        const Money g = -m_reduction[i].general;
        const Money sp = -m_reduction[i].special;
        const ShareSum amount = Unrounded(g + sp, kReductionRateValues[i]);
        grandTotal += amount;
        // The line appears as soon as either base is not zero, even if the two add up to nothing.
        if (g != Money() || sp != Money()) s.lines.push_back(line(kReductionCodes[i], g, sp, kReductionRateValues[i], amount.Amount()));
    }
    if (m_pvBonus.general + m_pvBonus.special != Money()) {
        const Money g = -m_pvBonus.general, sp = -m_pvBonus.special;
        const ShareSum amount = Unrounded(g + sp, kPvBonusRateValue);
        grandTotal += amount;
        if (g != Money()) s.lines.push_back(line("N70", g, sp, kPvBonusRateValue, amount.Amount()));
    }
    Money neuFoegSum;
    for (const Pair& p : m_neuFoeg) neuFoegSum += p.general + p.special;
    if (neuFoegSum != Money()) {
        const auto& n = m_neuFoeg;
        const auto at = [&n](NeuFoeg k) { return n[static_cast<std::size_t>(k)]; };
        // The N44 lines carry general bases only; their special payments move to N63 or N73 at the
        // lower rate found there. With 1000 general and 500 special in N44_19, N44 gets -19.00 at
        // 1.9 % and N63 gets -7.00 at 1.4 %.
        const struct {
            const char* code;
            Money g, s;
            Rate rate;
        } rows[] = {
            {"N44", -at(NeuFoeg::N44_19).general, Money(), Rate::FromMillionths(19000)},
            {"N44", -at(NeuFoeg::N44_18).general, Money(), Rate::FromMillionths(18000)},
            {"N63", -at(NeuFoeg::N63).general, -(at(NeuFoeg::N63).special + at(NeuFoeg::N44_19).special), Rate::FromMillionths(14000)},
            {"N69", -at(NeuFoeg::N69).general, Money(), Rate::FromMillionths(5000)},
            {"N73", -at(NeuFoeg::N73).general, -(at(NeuFoeg::N73).special + at(NeuFoeg::N44_18).special), Rate::FromMillionths(13000)},
        };
        for (const auto& r : rows) {
            const ShareSum amount = Unrounded(r.g + r.s, r.rate);
            grandTotal += amount;
            if (r.g != Money() || r.s != Money()) s.lines.push_back(line(r.code, r.g, r.s, r.rate, amount.Amount()));
        }
    }
    // The amount is the sum of the single contributions, not base times the rate shown beside it.
    // It stays out of the grand total and is added at the end.
    if (m_a13 != Money() && m_a13Base != Money()) {
        s.lines.push_back({"A13", m_a13Base.Amount(), 0, m_a13Base.Amount(), m_calc.SwProzent, m_a13.Amount()});
    }
    if (m_b13 != Money() && m_b13Base != Money()) {
        const double rate = m_calc.ZeitraumJahr < kB13From ? m_calc.SwProzent : kB13Rate;
        s.b13 = Line{"B13", m_b13Base.Amount(), 0, m_b13Base.Amount(), rate, m_b13.Amount()};
    }
    s.heads = m_heads;
    for (std::size_t i = 0; i < 6; ++i) {
        // Uses the same order of levies as AddLevyBases and the calculator's present period, so
        // that period must be the statement's.
        const Rate rate = Rate::FromPercent(LevyRate(kLevies[i], period));
        const Money amount = m_levyBase[i].Percent(rate);
        s.levyBase[i] = m_levyBase[i].Amount();
        s.levyRate[i] = rate.Percent();
        s.levyAmount[i] = amount.Amount();
        grandTotal.Add(amount);
    }
    // The positions change with the year: the provident amount is second from 2013 and third up to
    // 2012. Whoever reads the extras has to go by the year as well.
    if (year > kNoMalusAfter) {
        s.extras = {std::nullopt, m_provident.Amount(), 0.0, m_eCard.Amount(), m_n80.Amount(), std::nullopt};
    } else {
        s.extras = {malusN35, malusN45, m_provident.Amount(), 0.0, m_eCard.Amount(), std::nullopt};
        if (year < kNoN99From) s.extras[5] = feeN99;
    }
    // An empty entry counts as zero.
    for (const auto& e : s.extras) grandTotal.Add(Cents(e.value_or(0)));
    s.sumGeneral = m_sumGeneral.Amount();
    s.sumSpecial = m_sumSpecial.Amount();
    s.grandTotal = grandTotal.Amount();
    // The grand total has been stored by now, so A13 and B13 reach just the final total: 5000 with
    // 100 and 20 gives a grand total of 5000 and a total of 5120.
    grandTotal.Add(m_a13 + m_b13);
    s.total = grandTotal.Amount();
    return s;
}

}  // namespace sv_statement
