#pragma once

#include <string>
#include <vector>

class CTextRs;

// The texts of the pay lines in table Texte: kinds 1-4 the four pay-line groups, 5 the other
// deductions. Line n is the n-th row of its kind by Id; ten lines at most. The benefits in kind
// always name lines 9 and 10 after the company car and the official apartment, the lines the
// batch run fills from the master data.
namespace pay_line_texts {

inline constexpr int kLines = 10;
inline constexpr int kBenefitsKind = 3;
inline constexpr int kTextLength = 30;  // the table's Text column
inline constexpr const char* kCarText = "Privatnutzung Pkw";
inline constexpr const char* kApartmentText = "Dienstwohnung";

bool OpenKind(CTextRs& rs, int kind);
// The texts of the first `limit` rows of a kind, in line order; empty when the query fails.
std::vector<std::string> Load(CTextRs& rs, int kind, int limit = kLines);
// The stored rows in order take the texts of their lines (an empty one too); the lines beyond
// the stored rows are added up to the tenth, empty or not. Rows are never deleted.
bool Save(CTextRs& rs, int kind, const std::vector<std::string>& lines);

}  // namespace pay_line_texts
