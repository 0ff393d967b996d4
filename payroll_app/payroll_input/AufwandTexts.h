#pragma once

#include <string>
#include <vector>

class CTextRs;

// The predefined lines of the expense allowances, kept in table Texte: kind 10 the lines free of
// wage tax and SV, kind 11 the liable ones. Line n is the n-th row of its kind by Id; ten at most.
namespace aufwand_texts {

inline constexpr int kFreeKind = 10;
inline constexpr int kLiableKind = 11;
inline constexpr int kLines = 10;
// The size of the table's Text column.
inline constexpr int kTextLength = 30;

// Opens the record set on the rows of one kind in line order.
bool OpenKind(CTextRs& rs, int kind);
// The texts of the first ten rows of a kind; empty when the query fails.
std::vector<std::string> Load(CTextRs& rs, int kind);
// Writes the lines back: the stored rows in order take the texts of their lines, an empty one
// too; lines beyond the stored rows are added when they hold a text. Rows are never deleted.
bool Save(CTextRs& rs, int kind, const std::vector<std::string>& lines);

}  // namespace aufwand_texts
