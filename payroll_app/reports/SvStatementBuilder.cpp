#include "payroll_app/reports/SvStatementBuilder.h"

#include <cmath>
#include <utility>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "shared/NumericHelpers.h"

namespace sv_statement {
namespace {

constexpr double kReductionRates[5] = {3, 2, 1, 1.2, 0.2};
constexpr const char* kReductionCodes[5] = {"N25a", "N25b", "N25c", "N25d", "N25e"};
// Bad-weather compensation of symbol 52 has its own line from 2017, at 3.35 %.
constexpr int kB13From = 2017;
constexpr int kB13Symbol = 52;
constexpr double kB13Rate = 3.35;
// The pension-insurance bonus line and its rate.
constexpr double kPvBonusRate = 11.4;
// July 2014: the accident-insurance rate fell by 0.1 for the marginal groups, which C14 takes back.
constexpr int kC14Year = 2014;
constexpr int kC14FromMonth = 7;
constexpr double kC14Rate = 0.1;
constexpr int kUvPeriod2014 = 201401;
// Years from which rows 37-42 changed their content.
constexpr int kNoMalusAfter = 2012;
constexpr int kNoN99From = 2010;

int ReductionSlot(double rate) {
    for (int i = 0; i < 5; ++i) {
        if (std::fabs(kReductionRates[i] - rate) < 1e-9) return i;
    }
    return -1;
}

bool IsC14Group(const std::string& code) { return code == "N14" || code == "N24" || code == "N72"; }

std::string WithoutUv(std::string code) {
    const std::size_t at = code.find("_UV");
    if (at != std::string::npos) code.erase(at, 3);
    return code;
}

}  // namespace

Builder::Builder(CTarvCalc& calc, Lookups lookups) : m_calc(calc), m_lookups(std::move(lookups)) {}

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
    g.rate = m_calc.GetSVProzent(rateRow, false, false) + m_calc.GetDGSVProzent(rateRow, false);
    m_calc.NeuFoeg = neuFoeg;
    const UserSymbolFlags user = m_lookups.userFlags(symbol);
    for (const Levy levy : kLevies) {
        if (IsLevyDue(levy, symbol, user)) g.rate -= LevyRate(levy, m_calc.ParamZeitraum);
    }
    m_groups.push_back(g);
    return m_groups.back();
}

void Builder::CountHead(long adrId, const std::string& group, int step) {
    const std::optional<int> soz = m_lookups.sozStellung(adrId);
    if (!soz) return;
    const HeadCount head = ClassifyHeadCount(*soz, group);
    if (head != HeadCount::None) m_heads[static_cast<std::size_t>(head)] += step;
}

void Builder::AddLevyBases(int code, double general, double special, double flatRateIncrease, double sign) {
    const UserSymbolFlags user = m_lookups.userFlags(code);
    for (std::size_t i = 0; i < 6; ++i) {
        const Levy levy = kLevies[i];
        if (!IsLevyDue(levy, code, user)) continue;
        const bool currentOnly = levy == Levy::KU || levy == Levy::WF || levy == Levy::LK;
        m_levyBase[i] += sign * (currentOnly ? general - flatRateIncrease : general + special);
    }
}

void Builder::AddEmployee(int code, long adrId) {
    CTarvCalc& c = m_calc;
    if (!(c.CalcBruttobezug(false) > 0 || c.SachbezugGesamt > 0 || c.Trinkgeldpauschale > 0 || c.Unterbrechung != 0)) {
        return;
    }
    const std::string group = GroupCode(m_lookups.symbolText(code, c), c.ParamZeitraum, c.Monat, false);
    CountHead(adrId, group, 1);
    Group& g = GroupFor(group, code, -1);

    const double G = c.SVBemessungLfd + c.SVBemessungZusatz1 + c.SVBemessungZusatz2 + c.SVBemessungZusatz3 +
                     c.SVBemessungZusatz4 + c.VergleichSVBemessung + c.KueentSVBemessung + c.SVBemZuschlagPauschaliert +
                     c.SVBemessungAltersteilzeit;
    const double S = c.SVSZBemessungGesamt + c.VergleichSVSZBemessung + c.KueentSVSZBemessung + c.SVSZBemessungATZ;
    m_sumGeneral += G;
    m_sumSpecial += S;
    g.general += G;
    g.special += S;
    m_eCard += c.eCardBetrag;
    m_n80 += c.N80Betrag;
    if (c.Jahr >= kB13From && code == kB13Symbol) {
        m_b13Base += c.SwRest;
        m_b13 += c.SwBeitrag;
    } else {
        m_a13Base += c.SwRest;
        m_a13 += c.SwBeitrag;
    }

    // Unemployment reduction: the calculator's own slices, then the month's base.
    for (int i = 0; i < 5; ++i) m_reduction[static_cast<std::size_t>(i)].general += c.AVMinderungBemessung[static_cast<std::size_t>(i)];
    // The base the calculator judges the reduction on; it already holds the entered
    // unemployment increase and the partial-retirement increase, which the line leaves out.
    const double avBase = c.SVBemessung;
    const double avSpecialBase = c.SVSZBemessung;
    const double excluded = 0;
    if (const int slot = ReductionSlot(c.GetAVMinderung(avBase, -1)); slot >= 0) {
        m_reduction[static_cast<std::size_t>(slot)].general +=
            std::min(avBase - c.AvBemessung - c.SVBemessungAltersteilzeit, c.Hoechstbeitragsgrundlage * c.SVTage / 30.0);
    }
    const int specialSlot = ReductionSlot(c.GetAVMinderung(avSpecialBase, -1));
    if (c.IsSVPauschaliert() == 1 && specialSlot >= 0 && specialSlot <= 2) {
        m_reduction[static_cast<std::size_t>(specialSlot)].special += avSpecialBase;
    }
    if (specialSlot >= 0) m_reduction[static_cast<std::size_t>(specialSlot)].special += S - excluded - c.SVSZBemessungATZ;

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
    AddLevyBases(code, G, S, c.SVBemZuschlagPauschaliert, 1);
    if (c.MVKasse) m_provident += c.MVBeitrag;
}

void Builder::AddRecalculation(bool newValues, int code, long adrId, int recalculatedMonth, int year, int month) {
    CTarvCalc& c = m_calc;
    const double sign = newValues ? 1 : -1;
    const int period = c.ParamZeitraum;
    std::string group = GroupCode(m_lookups.symbolText(code, c), period, c.Monat, true);
    const int row = GetSVSymbolIndex(code, period);
    // In 2014 a month on the other side of July keeps the accident-insurance rate of January.
    if (year == kC14Year && (recalculatedMonth < kC14FromMonth) != (month < kC14FromMonth)) {
        group += "_UV";
        c.ParamZeitraum = kUvPeriod2014;
    }
    CountHead(adrId, group, newValues ? 1 : -1);
    Group& g = GroupFor(group, code, row);

    const double G = newValues ? c.AufrollungDGSVBemneu : c.AufrollungDGSVBemalt;
    const double S = newValues ? c.AufrollungSVSZBemneu : c.AufrollungSVSZBemalt;
    m_sumGeneral += sign * G;
    m_sumSpecial += sign * S;
    g.general += sign * G;
    g.special += sign * S;
    m_a13Base += sign * (newValues ? c.AufrollungSwBemneu : c.AufrollungSwBemalt);
    m_a13 += sign * (newValues ? c.AufrollungSwneu : c.AufrollungSwalt);

    const double parts[5] = {newValues ? c.AufrollungN25aNeu : c.AufrollungN25aAlt, newValues ? c.AufrollungN25bNeu : c.AufrollungN25bAlt,
                             newValues ? c.AufrollungN25cNeu : c.AufrollungN25cAlt, newValues ? c.AufrollungN25dNeu : c.AufrollungN25dAlt,
                             newValues ? c.AufrollungN25eNeu : c.AufrollungN25eAlt};
    for (std::size_t i = 0; i < 5; ++i) m_reduction[i].general += sign * parts[i];
    const double avBase = newValues ? c.AufrollungAVBemNeu : c.AufrollungAVBemAlt;
    const double avIncrease = newValues ? c.AufrollungAVErhNeu : c.AufrollungAVErhAlt;
    if (const int slot = ReductionSlot(c.GetAVMinderung(avBase, code)); slot >= 0) {
        m_reduction[static_cast<std::size_t>(slot)].general += sign * (avBase - avIncrease);
    }
    const double avSpecial = newValues ? c.AufrollungAVSZBemNeu : c.AufrollungAVSZBemAlt;
    const double excluded = newValues ? c.AufrollungSVDGDGSZBemNeu : c.AufrollungSVDGDGSZBemAlt;
    const int specialSlot = ReductionSlot(c.GetAVMinderung(avSpecial, code));
    // The flat-rate test judges this row's own symbol.
    const int ownSymbol = c.SvSymbol;
    c.SvSymbol = code;
    const bool flatRate = c.IsSVPauschaliert() == 1;
    c.SvSymbol = ownSymbol;
    if (specialSlot >= 0 && specialSlot <= 2) {
        if (flatRate) m_reduction[static_cast<std::size_t>(specialSlot)].special += sign * avSpecial;
        m_reduction[static_cast<std::size_t>(specialSlot)].special += sign * (S - excluded);
    }

    const double pvG = newValues ? c.AufrollungPVBonusBemNeu : c.AufrollungPVBonusBemAlt;
    const double pvS = newValues ? c.AufrollungPVBonusSZBemNeu : c.AufrollungPVBonusSZBemAlt;
    if (pvG + pvS > 0) {
        m_pvBonus.general += sign * pvG;
        m_pvBonus.special += sign * pvS;
    }
    const double nfG = newValues ? c.AufrollungNeuFoegBemNeu : c.AufrollungNeuFoegBemAlt;
    const double nfS = newValues ? c.AufrollungNeuFoegSZBemNeu : c.AufrollungNeuFoegSZBemAlt;
    if (nfG + nfS > 0) {
        const NeuFoeg k = NeuFoegClass(code, c.ParamZeitraum, m_lookups.userFlags(code));
        if (k != NeuFoeg::None) {
            m_neuFoeg[static_cast<std::size_t>(k)].general += sign * nfG;
            m_neuFoeg[static_cast<std::size_t>(k)].special += sign * nfS;
        }
    }
    AddLevyBases(code, G, S, 0, sign);
    m_provident += sign * (newValues ? c.AufrollungMVKasseneu : c.AufrollungMVKassealt);
    m_n80 += sign * (newValues ? c.AufrollungN80Neu : c.AufrollungN80Alt);
    c.ParamZeitraum = period;
}

Statement Builder::Finish(int year, int month, double malusN35, double malusN45, double feeN99) const {
    Statement s;
    const int period = m_calc.ParamZeitraum;
    const bool c14Month = year == kC14Year && month >= kC14FromMonth;
    Pair c14;
    for (const Group& g : m_groups) {
        const double total = g.general + g.special;
        if (total == 0) continue;
        Line line{WithoutUv(g.code), g.general, g.special, total, g.rate, 0};
        if (c14Month && IsC14Group(line.code)) {
            line.rate += kC14Rate;
            c14.general += g.general;
            c14.special += g.special;
        }
        line.amount = RoundValue(total * line.rate * 0.01, 2);
        s.grandTotal += line.amount;
        s.lines.push_back(line);
    }
    if (const double c14Total = c14.general + c14.special; c14Total != 0) {
        Line line{"C14", -c14.general, -c14.special, -c14Total, kC14Rate, -RoundValue(c14Total * 0.001, 2)};
        s.grandTotal += line.amount;
        s.lines.push_back(line);
    }
    for (std::size_t i = 0; i < 5; ++i) {
        const double g = -m_reduction[i].general;
        const double sp = -m_reduction[i].special;
        const double amount = (g + sp) * kReductionRates[i] / 100;
        s.grandTotal += amount;
        if (g != 0 || sp != 0) s.lines.push_back({kReductionCodes[i], g, sp, g + sp, kReductionRates[i], amount});
    }
    if (m_pvBonus.general + m_pvBonus.special != 0) {
        const double g = -m_pvBonus.general, sp = -m_pvBonus.special;
        const double amount = (g + sp) * kPvBonusRate / 100;
        s.grandTotal += amount;
        if (g != 0) s.lines.push_back({"N70", g, sp, g + sp, kPvBonusRate, amount});
    }
    double neuFoegSum = 0;
    for (const Pair& p : m_neuFoeg) neuFoegSum += p.general + p.special;
    if (neuFoegSum != 0) {
        const auto& n = m_neuFoeg;
        const auto at = [&n](NeuFoeg k) { return n[static_cast<std::size_t>(k)]; };
        const struct {
            const char* code;
            double g, s, rate;
        } rows[] = {
            {"N44", -at(NeuFoeg::N44_19).general, 0, 1.9},
            {"N44", -at(NeuFoeg::N44_18).general, 0, 1.8},
            {"N63", -at(NeuFoeg::N63).general, -(at(NeuFoeg::N63).special + at(NeuFoeg::N44_19).special), 1.4},
            {"N69", -at(NeuFoeg::N69).general, 0, 0.5},
            {"N73", -at(NeuFoeg::N73).general, -(at(NeuFoeg::N73).special + at(NeuFoeg::N44_18).special), 1.3},
        };
        for (const auto& r : rows) {
            const double amount = (r.g + r.s) * r.rate / 100;
            s.grandTotal += amount;
            if (r.g != 0 || r.s != 0) s.lines.push_back({r.code, r.g, r.s, r.g + r.s, r.rate, amount});
        }
    }
    if (m_a13 != 0 && m_a13Base != 0) s.lines.push_back({"A13", m_a13Base, 0, m_a13Base, m_calc.SwProzent, m_a13});
    if (m_b13 != 0 && m_b13Base != 0) {
        const double rate = m_calc.ZeitraumJahr < kB13From ? m_calc.SwProzent : kB13Rate;
        s.b13 = Line{"B13", m_b13Base, 0, m_b13Base, rate, m_b13};
    }
    s.heads = m_heads;
    for (std::size_t i = 0; i < 6; ++i) {
        s.levyBase[i] = m_levyBase[i];
        s.levyRate[i] = LevyRate(kLevies[i], period);
        s.levyAmount[i] = RoundValue(s.levyBase[i] * s.levyRate[i] * 0.01, 2);
        s.grandTotal += s.levyAmount[i];
    }
    if (year > kNoMalusAfter) {
        s.extras = {std::nullopt, m_provident, 0.0, m_eCard, m_n80, std::nullopt};
    } else {
        s.extras = {malusN35, malusN45, m_provident, 0.0, m_eCard, std::nullopt};
        if (year < kNoN99From) s.extras[5] = feeN99;
    }
    for (const auto& e : s.extras) s.grandTotal += e.value_or(0);
    s.sumGeneral = m_sumGeneral;
    s.sumSpecial = m_sumSpecial;
    s.total = s.grandTotal + m_a13 + m_b13;
    return s;
}

}  // namespace sv_statement
