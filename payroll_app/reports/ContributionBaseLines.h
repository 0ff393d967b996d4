#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/Money.h"

// The lines of the annual contribution-base statement: one per employee and class ("ARB" or
// "ANG") with its first and last month and its two SV bases, collected from the stored months of
// the year in order of employee and month. No widgets; the view recomputes each month for it.
namespace contribution_base {

inline constexpr int kUserSymbolBase = 1000;
inline constexpr int kFirstPageLines = 48;
inline constexpr int kFurtherPageLines = 49;

// The class predicates: group code = first word of the symbol's text; sozStellung 1 worker,
// 2 salaried employee. They answer differently at code 1000 on purpose (both treat it so).
bool IsArbeiterBGN(int code, std::string_view groupCode, int sozStellung);
bool IsAngestellterBGN(int code, std::string_view groupCode, int sozStellung);
bool IsGeringfuegigArbeiterBGN(std::string_view groupCode, int sozStellung);
bool IsGeringfuegigAngestellterBGN(std::string_view groupCode, int sozStellung);
// The first word of a symbol text.
std::string GroupCodeOf(std::string_view symbolText);

struct Employee {
    std::string name = "<Unbekannt>";
    std::string insuranceNumber;
    int sozStellung = -1;
};

struct Bases {
    double general = 0, special = 0;
};

struct Line {
    std::string name, insuranceNumber, classText;
    int firstMonth = 0, lastMonth = 0;
    Money general, special;  // the months' bases added in whole cents
};

class LineCollector {
public:
    using EmployeeLookup = std::function<Employee(long adrId)>;
    using GroupLookup = std::function<std::string(int code)>;
    // Recomputes the stored month in hand; nothing when its gross pay is not above 0.
    using Compute = std::function<std::optional<Bases>()>;

    LineCollector(bool marginal, EmployeeLookup employee, GroupLookup group);

    // The next stored month, in order of employee and month.
    void Add(long adrId, int month, int code, const Compute& compute);
    // Closes the last line; the lines with a base above 0 in the order they were written.
    std::vector<Line> Finish();

private:
    bool IsWorker(int code) const;
    bool IsSalaried(int code) const;
    bool IsMarginal(int code) const;
    bool Belongs(int code) const;
    void StartLine(long adrId, int code);
    void SetClass(int code);
    void WriteLine();

    bool m_marginal;
    EmployeeLookup m_lookupEmployee;
    GroupLookup m_lookupGroup;
    bool m_started = false;
    long m_adrId = 0;
    Employee m_employee;
    std::string m_classText;
    Line m_line;
    std::vector<Line> m_lines;
};

// The line numbers (from 1) after which a page-sum row and a page break go; with any, a last
// page-sum row follows the last line.
std::vector<int> PageSumsAfter(int lineCount);

}  // namespace contribution_base
