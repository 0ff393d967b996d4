#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The field-description editor's rows: one per line of a field-description file, held as the
// texts the editor's grid shows (Windows-1252 bytes, as in the file) and the kind code. The
// editor reads and writes files through these, apart from the converter's loader: it shows
// codes as texts and writes every token back followed by ";".

namespace quembra {

// The grid's columns after the running number, in file order.
enum DescriptionColumn : std::size_t {
    ColFeldNr,
    ColTyp,
    ColLaenge,
    ColDez,
    ColOp,
    ColBerWert,
    ColRund,
    ColStellen,
    ColKonstante,
    ColBeschreibung,
    DescriptionColumnCount
};

struct DescriptionRow {
    std::array<std::string, DescriptionColumnCount> text;
    std::int32_t kind = 0;  // the kind list's position, 0 to 6

    bool operator==(const DescriptionRow&) const = default;
};

// The texts of the kind, operation, rounding and places lists; a code's text is its position.
inline constexpr std::array<std::string_view, 7> kKindTexts = {"a/n", "n", "k a/n", "k n", "sum", "string", "num"};
inline constexpr std::array<std::string_view, 5> kOperationTexts = {"", "+", "-", "*", "/"};
inline constexpr std::array<std::string_view, 4> kRoundingTexts = {"", "kfm", "ab", "auf"};
inline constexpr std::array<std::string_view, 3> kPlacesTexts = {"0", "1", "2"};

// A code's text; a code outside the list gives the first entry.
std::string_view codeText(std::span<const std::string_view> texts, std::int32_t code);
// A text's code; a text not in the list gives 0.
std::int32_t textCode(std::span<const std::string_view> texts, std::string_view text);

// The operand as the editor writes it: up to ten significant digits, "." as point, a whole
// number with a trailing point ("100.", "1.5", "1.e+20").
std::string FormatBerWert(double value);

// The rows of a file's bytes, one per line (an empty line too); lines end in LF or CR LF.
std::vector<DescriptionRow> ParseDescriptionRows(std::string_view bytes);

// The file's bytes: per row its ten tokens, each followed by ";", and CR LF.
std::string WriteDescriptionRows(const std::vector<DescriptionRow>& rows);

}  // namespace quembra
