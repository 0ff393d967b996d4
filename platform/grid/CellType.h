#pragma once

#include <limits>
#include <optional>
#include <string>
#include <string_view>

// What a grid cell holds and how it shows and takes its value. Every cell keeps a value text;
// numbers keep it with '.' as decimal point and no grouping ("1234.5"), dates as "DD.MM.YYYY",
// masked texts without the mask's literal characters, check boxes "1" or "0". The type turns the
// value text into what the cell shows (German number format for numbers) and checks what the
// user types.

namespace platform::grid {

enum class CellKind { EditText, StaticText, Float, Number, MaskedText, Date, Integer, Button, CheckBox };

enum class LetterCase { AsTyped, Upper, Lower };

enum class HorizontalAlignment { Left, Right, Center };

struct CellType {
    // Static text style bits.
    static constexpr long kAlignLeft = 1;
    static constexpr long kAlignRight = 2;
    static constexpr long kAlignCenter = 4;
    // Float style bit: thousands separators shown.
    static constexpr long kFloatSeparators = 0x2000;

    CellKind kind = CellKind::EditText;
    long style = 0;
    int maxLength = 0;  // typed text; 0 = no limit
    LetterCase letterCase = LetterCase::AsTyped;
    int integerDigits = 0;  // typed numbers; 0 = no limit
    int decimals = 0;
    double minimum = -std::numeric_limits<double>::infinity();
    double maximum = std::numeric_limits<double>::infinity();
    bool separators = false;
    char decimalPoint = ',';
    char groupSeparator = '.';
    std::string mask;  // masked text: '9' a digit, 'A' a letter, 'X' any character, others literal
    std::string earliestDate, latestDate;  // date bounds, "DD.MM.YYYY"; empty: none
    std::string text;  // caption of buttons and check boxes

    static CellType editText(int maxLength, long style = 0, LetterCase letterCase = LetterCase::AsTyped);
    static CellType staticText(long style);
    static CellType floatNumber(long style, int integerDigits, int decimals, double minimum, double maximum);
    static CellType number(int decimals, double minimum, double maximum, bool separators);
    static CellType numberEx(int decimals, double minimum, double maximum, bool separators, char decimalPoint,
                             char groupSeparator);
    static CellType maskedText(long style, std::string mask);
    // Date bounds are "DD.MM.YYYY" texts; empty means no bound.
    static CellType date(long style, std::string_view earliest = {}, std::string_view latest = {});
    static CellType integer(long long minimum, long long maximum);
    static CellType button(long style, std::string caption);
    static CellType checkBox(long style, std::string caption = {});

    bool operator==(const CellType&) const = default;

    bool isNumeric() const;
    // Takes typed input in an editor (buttons, check boxes and static texts do not).
    bool isTyped() const;
    HorizontalAlignment alignment() const;

    // The value text this type keeps for `value`: numbers rounded to the decimals and written
    // shortest with '.', dates as "DD.MM.YYYY". A value that is no number (no date) gives "".
    std::string normalize(std::string_view value) const;
    // What the cell shows for its value text.
    std::string display(const std::string& value) const;
    // What an editor starts with ("1234,50" for a number).
    std::string editorText(const std::string& value) const;
    // The value text for what the user typed, or nothing when the type refuses it (not a number,
    // outside the range, not a date, mask not matched).
    std::optional<std::string> parseInput(std::string_view typed) const;
    // Whether typed text could still become acceptable by typing on (the editor's validator).
    bool acceptsPartialInput(std::string_view typed) const;
};

// A number as value text: shortest round-trip form with '.', "-0" as "0".
std::string numberValueText(double value);
// A value text read as a number ('.' as decimal point, blanks around allowed).
std::optional<double> parseValueNumber(std::string_view text);

}  // namespace platform::grid
