/*
 * Passes the text lines of one kind between the caller and the record set, which does the reading
 * and writing, and shortens each line to the column's size before it is saved.
 */
#include "payroll_app/payroll_input/AufwandTexts.h"

#include <QString>

#include "payroll_app/core/db/CTextRs.h"

namespace aufwand_texts {

namespace {

// At most the column's size in characters, not bytes.
std::string Fitted(const std::string& text) {
    // Cutting the UTF-8 bytes instead could split an umlaut.
    return QString::fromStdString(text).left(kTextLength).toStdString();
}

}  // namespace

bool OpenKind(CTextRs& rs, int kind) { return rs.OpenKind(kind); }

std::vector<std::string> Load(CTextRs& rs, int kind) { return rs.LoadKind(kind, kLines); }

bool Save(CTextRs& rs, int kind, const std::vector<std::string>& lines) {
    std::vector<std::string> fitted;
    for (const std::string& line : lines) fitted.push_back(Fitted(line));
    return rs.SaveKind(kind, fitted, kLines, false);
}

}  // namespace aufwand_texts
