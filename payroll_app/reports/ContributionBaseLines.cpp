#include "payroll_app/reports/ContributionBaseLines.h"

#include <QString>

#include <algorithm>
#include <initializer_list>

namespace contribution_base {

namespace {

bool Same(std::string_view a, std::string_view b) {
    return QString::fromUtf8(a.data(), static_cast<qsizetype>(a.size()))
               .compare(QString::fromUtf8(b.data(), static_cast<qsizetype>(b.size())), Qt::CaseInsensitive) == 0;
}

bool OneOf(std::string_view group, std::initializer_list<std::string_view> codes) {
    for (std::string_view code : codes) {
        if (Same(group, code)) return true;
    }
    return false;
}

bool StartsWith(std::string_view group, char letter) {
    return !group.empty() && (group.front() == letter || group.front() == letter + ('a' - 'A'));
}

// Marginal groups whose class follows the employee's social status.
bool IsStatusMarginal(std::string_view group) { return OneOf(group, {"N62", "N72", "N74"}); }
bool IsMarginalException(std::string_view group) { return OneOf(group, {"N14", "N14u", "N62", "N74", "N72"}); }

}  // namespace

bool IsArbeiterBGN(int code, std::string_view group, int sozStellung) {
    if (code >= kUserSymbolBase) return sozStellung == 1;
    return StartsWith(group, 'A') || (StartsWith(group, 'N') && sozStellung == 1 && !IsMarginalException(group));
}

bool IsAngestellterBGN(int code, std::string_view group, int sozStellung) {
    if (code > kUserSymbolBase) return sozStellung == 2;
    return StartsWith(group, 'D') || (StartsWith(group, 'N') && sozStellung == 2 && !IsMarginalException(group));
}

bool IsGeringfuegigArbeiterBGN(std::string_view group, int sozStellung) {
    return OneOf(group, {"N14", "N14u"}) || (sozStellung == 1 && IsStatusMarginal(group));
}

bool IsGeringfuegigAngestellterBGN(std::string_view group, int sozStellung) {
    return OneOf(group, {"N24", "N24u"}) || (sozStellung == 2 && IsStatusMarginal(group));
}

std::string GroupCodeOf(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto end = text.find(' ', first);
    return std::string(text.substr(first, end == std::string_view::npos ? std::string_view::npos : end - first));
}

LineCollector::LineCollector(bool marginal, EmployeeLookup employee, GroupLookup group)
    : m_marginal(marginal), m_lookupEmployee(std::move(employee)), m_lookupGroup(std::move(group)) {}

bool LineCollector::IsWorker(int code) const {
    const std::string group = m_lookupGroup(code);
    return m_marginal ? IsGeringfuegigArbeiterBGN(group, m_employee.sozStellung)
                      : IsArbeiterBGN(code, group, m_employee.sozStellung);
}

bool LineCollector::IsSalaried(int code) const {
    const std::string group = m_lookupGroup(code);
    return m_marginal ? IsGeringfuegigAngestellterBGN(group, m_employee.sozStellung)
                      : IsAngestellterBGN(code, group, m_employee.sozStellung);
}

bool LineCollector::IsMarginal(int code) const {
    const std::string group = m_lookupGroup(code);
    return IsGeringfuegigAngestellterBGN(group, m_employee.sozStellung) ||
           IsGeringfuegigArbeiterBGN(group, m_employee.sozStellung);
}

bool LineCollector::Belongs(int code) const {
    return (IsWorker(code) && m_classText == "ARB") || (IsSalaried(code) && m_classText == "ANG");
}

// The later predicate wins; with neither the class text stays as it was.
void LineCollector::SetClass(int code) {
    if (IsWorker(code)) m_classText = "ARB";
    if (IsSalaried(code)) m_classText = "ANG";
}

void LineCollector::StartLine(long adrId, int code) {
    m_adrId = adrId;
    m_employee = m_lookupEmployee(adrId);
    SetClass(code);
}

void LineCollector::Add(long adrId, int month, int code, const Compute& compute) {
    if (!m_started) {
        m_started = true;
        StartLine(adrId, code);
    } else if (adrId != m_adrId || !Belongs(code)) {
        WriteLine();
        StartLine(adrId, code);
    }
    if (IsMarginal(code) != m_marginal) return;
    // A month without gross pay still opens the line's period, but does not extend it.
    if (m_line.firstMonth == 0) m_line.firstMonth = month;
    const std::optional<Bases> bases = compute();
    if (!bases) return;
    m_line.lastMonth = std::max(m_line.lastMonth, month);
    m_line.general += Money::FromAmount(bases->general);
    m_line.special += Money::FromAmount(bases->special);
}

void LineCollector::WriteLine() {
    if (m_line.general > Money() || m_line.special > Money()) {
        m_line.name = m_employee.name;
        m_line.insuranceNumber = m_employee.insuranceNumber;
        m_line.classText = m_classText;
        m_lines.push_back(m_line);
    }
    m_line = {};
}

std::vector<Line> LineCollector::Finish() {
    // The last line is written whatever its last symbol: a line that ends on a month of the other
    // variant still holds the months before it.
    if (m_started) WriteLine();
    m_started = false;
    return std::move(m_lines);
}

std::vector<int> PageSumsAfter(int lineCount) {
    std::vector<int> after;
    for (int line = kFirstPageLines; line < lineCount; line += kFurtherPageLines) after.push_back(line);
    return after;
}

}  // namespace contribution_base
