#pragma once

#include <string>
#include <string_view>

// The classifications of the monthly SV contribution statement: which levies an SV symbol owes,
// its contribution group, the head-count class of an employee and the new-business class. Plain
// functions over dated tables; a user symbol (code above 1000) answers by its own flags.

namespace sv_statement {

inline constexpr int kUserSymbolBase = 1000;

// The flags of a user symbol as table SVSymbole holds them; found false when it has no row.
struct UserSymbolFlags {
    bool found = false;
    int IE = 0, KU = 0, WF = 0, LKU = 0, NB = 0, SW = 0, UV = 0;
};

enum class Levy { KU, WF, LK, SW, IE, NB };
inline constexpr Levy kLevies[] = {Levy::KU, Levy::WF, Levy::LK, Levy::SW, Levy::IE, Levy::NB};

bool IsLevyDue(Levy levy, int code, const UserSymbolFlags& user);
// The levy's percentage in a rule period.
double LevyRate(Levy levy, int period);
const char* LevyCode(Levy levy);

// The first word of the symbol's text, blanks trimmed. "N62" is "N72" from June 2003 (always in
// the recalculation steps).
std::string GroupCode(std::string_view symbolText, int period, int month, bool recalculation);

enum class HeadCount { Arbeiter, ArbLehrling, GeringfuegigArbeiter, Angestellter, AngLehrling, GeringfuegigAngestellter, None };
// sozStellung: 0 apprentice, 1 worker, 2 salaried employee.
HeadCount ClassifyHeadCount(int sozStellung, std::string_view groupCode);

enum class NeuFoeg { N44_19, N44_18, N63, N69, N73, None };
NeuFoeg NeuFoegClass(int code, int period, const UserSymbolFlags& user);

}  // namespace sv_statement
