#include "export_lib/DescriptionRows.h"

#include <algorithm>
#include <cmath>

#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/NumberText.h"

namespace quembra {
namespace {

DescriptionRow rowOfLine(std::string_view line) {
    const auto t = SplitFeldTokens(line);
    DescriptionRow row;
    const std::int32_t kind = leadingInt(t[1]);
    // A code the kind list does not offer (only a hand-made file holds one) becomes "a/n".
    row.kind = kind >= 0 && static_cast<std::size_t>(kind) < kKindTexts.size() ? kind : 0;
    row.text[ColFeldNr] = std::to_string(leadingInt(t[0]));
    row.text[ColTyp] = kKindTexts[static_cast<std::size_t>(row.kind)];
    row.text[ColLaenge] = std::to_string(leadingInt(t[2]));
    row.text[ColDez] = std::to_string(leadingInt(t[3]));
    row.text[ColOp] = codeText(kOperationTexts, leadingInt(t[4]));
    row.text[ColBerWert] = FormatBerWert(leadingDouble(t[5]));
    row.text[ColRund] = codeText(kRoundingTexts, leadingInt(t[6]));
    row.text[ColStellen] = t[7];
    row.text[ColKonstante] = t[8];
    row.text[ColBeschreibung] = t[9];
    return row;
}

}  // namespace

std::string_view codeText(std::span<const std::string_view> texts, std::int32_t code) {
    return code >= 0 && static_cast<std::size_t>(code) < texts.size() ? texts[static_cast<std::size_t>(code)]
                                                                       : texts.front();
}

std::int32_t textCode(std::span<const std::string_view> texts, std::string_view text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    return found == texts.end() ? 0 : static_cast<std::int32_t>(found - texts.begin());
}

std::string FormatBerWert(double value) {
    // Only an operand beyond the range of a double reads as infinite; it has no digits to keep.
    if (!std::isfinite(value) || value == 0.0) value = 0.0;
    std::string text = printSignificant(value, 10);
    const std::size_t exponent = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, exponent);
    if (mantissa.find('.') == std::string_view::npos) {
        text.insert(exponent == std::string::npos ? text.size() : exponent, 1, '.');
    }
    return text;
}

std::vector<DescriptionRow> ParseDescriptionRows(std::string_view bytes) {
    std::vector<DescriptionRow> rows;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find('\n', start);
        std::string_view line = bytes.substr(start, end == std::string_view::npos ? end : end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        rows.push_back(rowOfLine(line));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return rows;
}

std::string WriteDescriptionRows(const std::vector<DescriptionRow>& rows) {
    std::string bytes;
    for (const DescriptionRow& row : rows) {
        const std::string tokens[] = {
            row.text[ColFeldNr],
            std::to_string(row.kind),
            row.text[ColLaenge],
            row.text[ColDez],
            std::to_string(textCode(kOperationTexts, row.text[ColOp])),
            row.text[ColBerWert],
            std::to_string(textCode(kRoundingTexts, row.text[ColRund])),
            row.text[ColStellen],
            row.text[ColKonstante],
            row.text[ColBeschreibung],
        };
        for (const std::string& token : tokens) {
            bytes += token;
            bytes += ';';
        }
        bytes += "\r\n";
    }
    return bytes;
}

}  // namespace quembra
