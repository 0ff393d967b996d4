#include "payroll_app/reports/SvStatementRules.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/SvRateTables.h"

namespace sv_statement {
namespace {

using calc_legal::DatedValue;

// Built-in symbol codes that owe each levy (the contribution groups of the health-insurance funds).
constexpr int kKuCodes[] = {0, 1, 2, 3, 4, 5, 20, 21, 22, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 160, 180};
constexpr int kWfCodes[] = {0,  1,  2,  3,  4,  5,   20,  21,  22,  40,  41,  42,  43,
                            46, 47, 48, 49, 110, 111, 150, 160, 180, 190};
constexpr int kLkCodes[] = {120, 121, 122, 123, 124, 125, 130, 140};
constexpr int kSwCodes[] = {40, 46, 47, 48, 49, 52, 61, 71, 81, 91};
constexpr int kIeCodes[] = {0, 1, 4, 20, 21, 40, 41, 45, 46, 48, 110, 120, 121, 124, 130, 140, 150, 160, 180, 190};
constexpr int kNbCodes[] = {160};

// Full rates of the levies with a fixed percentage (chamber levy, housing contribution both
// halves, agricultural chamber levy, bad-weather contribution both halves).
constexpr DatedValue kKuRate[] = {{199601, 0.5, "AKG § 61: chamber levy 0.5 %"}};
constexpr DatedValue kWfRate[] = {{199601, 1.0, "housing contribution 1 % (BGBl. Nr. 13/1952)"}};
constexpr DatedValue kLkRate[] = {{199601, 0.75, "authored from public rates: agricultural chamber levy 0.75 %"}};
constexpr DatedValue kSwRate[] = {{199601, 1.4, "BSchEG § 12: bad-weather contribution 1.4 %"}};

// New-business exemptions: the codes of the N63/N73 classes, of N44 and of N69.
constexpr int kNeuFoegUvCodes[] = {10, 45, 120, 121, 122, 130, 140, 169, 170};
constexpr int kNeuFoegN44Codes[] = {0, 1, 2, 20, 40, 41, 42, 46, 110, 111, 150, 160, 180, 190};
constexpr int kNeuFoegN69Codes[] = {3, 43, 47};
// User symbols are classed from 07/2008; N63 gives way to N73 and the 1.9 class of N44 to the
// 1.8 class with the accident-insurance rate of 07/2014.
constexpr int kNeuFoegUserFrom = 200807;
constexpr int kNeuFoegN73From = 201407;

template <std::size_t N>
bool Contains(const int (&codes)[N], int code) {
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

bool IsUser(int code) { return code > kUserSymbolBase; }

bool EqualsAny(std::string_view code, std::initializer_list<const char*> list) {
    const QString c = QString::fromUtf8(code.data(), static_cast<int>(code.size()));
    return std::any_of(list.begin(), list.end(),
                       [&c](const char* x) { return c.compare(QLatin1String(x), Qt::CaseInsensitive) == 0; });
}

bool StartsWith(std::string_view code, char letter) {
    return !code.empty() && (code.front() == letter || code.front() == letter - 'A' + 'a');
}

}  // namespace

bool IsLevyDue(Levy levy, int code, const UserSymbolFlags& user) {
    switch (levy) {
    case Levy::KU: return IsUser(code) ? user.KU != 0 : Contains(kKuCodes, code);
    case Levy::WF: return IsUser(code) ? user.WF != 0 : Contains(kWfCodes, code);
    case Levy::LK: return IsUser(code) ? user.LKU != 0 : Contains(kLkCodes, code);
    case Levy::SW: return IsUser(code) ? user.SW != 0 : Contains(kSwCodes, code);
    case Levy::IE: return IsUser(code) ? user.IE != 0 : Contains(kIeCodes, code);
    case Levy::NB: return IsUser(code) ? user.NB != 0 : Contains(kNbCodes, code);
    }
    return false;
}

double LevyRate(Levy levy, int period) {
    using calc_legal::ValueAt;
    switch (levy) {
    case Levy::KU: return ValueAt(kKuRate, period);
    case Levy::WF: return ValueAt(kWfRate, period);
    case Levy::LK: return ValueAt(kLkRate, period);
    case Levy::SW: return ValueAt(kSwRate, period);
    case Levy::IE: return ValueAt(calc_legal::kIesgDg, period);
    case Levy::NB: return ValueAt(calc_legal::kNSchGDg, period) + ValueAt(calc_legal::kNachtschwerarbeitZuschlag, period);
    }
    return 0;
}

const char* LevyCode(Levy levy) {
    static const char* const kCodes[] = {"KU", "WF", "LK", "SW", "IE", "NB"};
    return kCodes[static_cast<int>(levy)];
}

std::string GroupCode(std::string_view symbolText, int period, int month, bool recalculation) {
    const std::size_t start = symbolText.find_first_not_of(' ');
    if (start == std::string_view::npos) return {};
    const std::size_t end = symbolText.find(' ', start);
    std::string code(symbolText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    const bool renamed = recalculation || (period == 200301 && month > 5) || period > 200312;
    if (code == "N62" && renamed) code = "N72";
    return code;
}

HeadCount ClassifyHeadCount(int sozStellung, std::string_view groupCode) {
    const bool workerMarginal = EqualsAny(groupCode, {"N14", "N14u", "N14k", "N14o", "N62", "N74", "N72"});
    const bool salariedMarginal = EqualsAny(groupCode, {"N24", "N24u", "N24k", "N24o", "N62", "N74", "N72"});
    if (sozStellung == 1 && !workerMarginal) return HeadCount::Arbeiter;
    if (sozStellung == 0 && StartsWith(groupCode, 'A')) return HeadCount::ArbLehrling;
    if (sozStellung == 1 && workerMarginal) return HeadCount::GeringfuegigArbeiter;
    if (sozStellung == 2 && !salariedMarginal) return HeadCount::Angestellter;
    if (sozStellung == 0 && StartsWith(groupCode, 'D')) return HeadCount::AngLehrling;
    if (sozStellung == 2 && salariedMarginal) return HeadCount::GeringfuegigAngestellter;
    return HeadCount::None;
}

NeuFoeg NeuFoegClass(int code, int period, const UserSymbolFlags& user) {
    const bool n73Period = period >= kNeuFoegN73From;
    const bool userPeriod = period >= kNeuFoegUserFrom;
    if (IsUser(code)) {
        if (!userPeriod || !user.found) return NeuFoeg::None;
        if (user.UV && !user.WF) return n73Period ? NeuFoeg::N73 : NeuFoeg::N63;
        if (user.UV && user.WF) return n73Period ? NeuFoeg::N44_18 : NeuFoeg::N44_19;
        if (!user.UV && user.WF) return NeuFoeg::N69;
        return NeuFoeg::None;
    }
    if (Contains(kNeuFoegUvCodes, code)) return n73Period ? NeuFoeg::N73 : NeuFoeg::N63;
    if (Contains(kNeuFoegN44Codes, code)) return n73Period ? NeuFoeg::N44_18 : NeuFoeg::N44_19;
    if (userPeriod && Contains(kNeuFoegN69Codes, code)) return NeuFoeg::N69;
    return NeuFoeg::None;
}

}  // namespace sv_statement
