#include "payroll_app/shell/PayLineTexts.h"

#include <QString>

#include <cstdint>

#include "payroll_app/core/db/CTextRs.h"
#include "platform/dao/Value.h"

namespace pay_line_texts {

namespace {

// At most the column's size in characters, not bytes.
std::string Fitted(const std::string& text) {
    return QString::fromStdString(text).left(kTextLength).toStdString();
}

}  // namespace

bool OpenKind(CTextRs& rs, int kind) {
    return rs.OpenSql("SELECT * FROM %s WHERE Art = ? ORDER BY Id", {platform::dao::Value(std::int64_t{kind})});
}

std::vector<std::string> Load(CTextRs& rs, int kind, int limit) {
    std::vector<std::string> texts;
    if (!OpenKind(rs, kind) || !rs.MoveFirstRecord(true)) return texts;
    do {
        texts.push_back(rs.Text);
    } while (static_cast<int>(texts.size()) < limit && rs.MoveNextRecord(true));
    return texts;
}

void Save(CTextRs& rs, int kind, const std::vector<std::string>& lines) {
    const auto line = [&lines](int n) { return n < static_cast<int>(lines.size()) ? Fitted(lines[n]) : std::string(); };
    if (!OpenKind(rs, kind)) return;
    int n = 0;
    if (rs.MoveFirstRecord(true)) {
        do {
            rs.Text = line(n);
            rs.UpdateRecord(true);
            ++n;
        } while (n < kLines && rs.MoveNextRecord(true));
    }
    for (; n < kLines; ++n) {
        rs.Art = static_cast<std::int16_t>(kind);
        rs.Text = line(n);
        rs.AddRecord(true);
    }
}

}  // namespace pay_line_texts
