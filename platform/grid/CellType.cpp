#include "platform/grid/CellType.h"

#include <QString>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "platform/text/GermanFormat.h"

namespace platform::grid {
namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool isMaskPlaceholder(QChar m) { return m == '9' || m == 'A' || m == 'X'; }

bool fitsPlaceholder(QChar m, QChar c) {
    if (m == '9') return c.isDigit();
    if (m == 'A') return c.isLetter();
    return !c.isNull();
}

// The value's digits without the mask's literals, when the text has the mask's full shape.
QString stripMaskLiterals(const QString& text, const QString& mask) {
    if (text.size() != mask.size()) return text;
    QString raw;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (isMaskPlaceholder(mask[i])) raw += text[i];
        else if (text[i] != mask[i]) return text;
    }
    return raw;
}

qsizetype placeholderCount(const QString& mask) {
    qsizetype n = 0;
    for (QChar m : mask) n += isMaskPlaceholder(m) ? 1 : 0;
    return n;
}

// Rounds to `decimals` places half away from zero on the value's shortest decimal form, so that
// 2.675 (held as 2.67499...) rounds up as it reads; value and display round alike.
double roundTo(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0) return value;
    char buffer[512];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (written.ec != std::errc{}) return value;
    const std::string_view text(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const bool negative = text.front() == '-';
    const std::string_view number = text.substr(negative ? 1 : 0);
    const std::size_t point = number.find('.');
    const auto places = static_cast<std::size_t>(decimals);
    if (point == std::string_view::npos || number.size() - point - 1 <= places) return value;
    // The kept digits behind a leading 0 that takes a carry out of the first one.
    std::string digits = "0";
    digits += number.substr(0, point);
    digits += number.substr(point + 1, places);
    bool up = number[point + 1 + places] >= '5';
    for (std::size_t i = digits.size(); up && i-- > 0;) {  // add one in the last kept place
        up = digits[i] == '9';
        digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
    }
    if (places > 0) digits = digits.substr(0, digits.size() - places) + "." + digits.substr(digits.size() - places);
    double rounded = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), rounded);
    if (rounded == 0.0) return 0.0;
    return negative ? -rounded : rounded;
}

// Typed text with this type's separator characters turned into the German ones the parser reads.
std::string toGermanSeparators(std::string_view typed, char decimalPoint, char groupSeparator) {
    std::string text(typed);
    if (decimalPoint == ',' && groupSeparator == '.') return text;
    for (char& c : text) {
        if (c == decimalPoint) c = '\x01';
        else if (c == groupSeparator) c = '\x02';
    }
    for (char& c : text) {
        if (c == '\x01') c = ',';
        else if (c == '\x02') c = '.';
    }
    return text;
}

std::string fromGermanSeparators(std::string text, char decimalPoint, char groupSeparator) {
    if (decimalPoint == ',' && groupSeparator == '.') return text;
    for (char& c : text) {
        if (c == ',') c = decimalPoint;
        else if (c == '.') c = groupSeparator;
    }
    return text;
}

std::string applyLetterCase(std::string_view text, LetterCase letterCase) {
    const QString q = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    switch (letterCase) {
    case LetterCase::Upper: return q.toUpper().toStdString();
    case LetterCase::Lower: return q.toLower().toStdString();
    case LetterCase::AsTyped: break;
    }
    return std::string(text);
}

}  // namespace

std::string numberValueText(double value) {
    if (!std::isfinite(value)) return {};
    if (value == 0.0) return "0";
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc{}) return {};
    return std::string(buffer, result.ptr);
}

std::optional<double> parseValueNumber(std::string_view text) {
    text = trimBlanks(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc{} || result.ptr != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

CellType CellType::editText(int maxLength, long style, LetterCase letterCase) {
    CellType t;
    t.kind = CellKind::EditText;
    t.maxLength = maxLength;
    t.style = style;
    t.letterCase = letterCase;
    return t;
}

CellType CellType::staticText(long style) {
    CellType t;
    t.kind = CellKind::StaticText;
    t.style = style;
    return t;
}

CellType CellType::floatNumber(long style, int integerDigits, int decimals, double minimum, double maximum) {
    CellType t;
    t.kind = CellKind::Float;
    t.style = style;
    t.integerDigits = integerDigits;
    t.decimals = decimals;
    t.minimum = minimum;
    t.maximum = maximum;
    t.separators = (style & kFloatSeparators) != 0;
    return t;
}

CellType CellType::number(int decimals, double minimum, double maximum, bool separators) {
    CellType t;
    t.kind = CellKind::Number;
    t.decimals = decimals;
    t.minimum = minimum;
    t.maximum = maximum;
    t.separators = separators;
    return t;
}

CellType CellType::numberEx(int decimals, double minimum, double maximum, bool separators, char decimalPoint,
                            char groupSeparator) {
    CellType t = number(decimals, minimum, maximum, separators);
    t.decimalPoint = decimalPoint;
    t.groupSeparator = groupSeparator;
    return t;
}

CellType CellType::maskedText(long style, std::string mask) {
    CellType t;
    t.kind = CellKind::MaskedText;
    t.style = style;
    t.mask = std::move(mask);
    return t;
}

CellType CellType::date(long style, std::string_view earliest, std::string_view latest) {
    CellType t;
    t.kind = CellKind::Date;
    t.style = style;
    if (auto d = parseGermanDate(earliest)) t.earliestDate = formatGermanDate(*d);
    if (auto d = parseGermanDate(latest)) t.latestDate = formatGermanDate(*d);
    return t;
}

CellType CellType::integer(long long minimum, long long maximum) {
    CellType t;
    t.kind = CellKind::Integer;
    t.minimum = static_cast<double>(minimum);
    t.maximum = static_cast<double>(maximum);
    return t;
}

CellType CellType::button(long style, std::string caption) {
    CellType t;
    t.kind = CellKind::Button;
    t.style = style;
    t.text = std::move(caption);
    return t;
}

CellType CellType::checkBox(long style, std::string caption) {
    CellType t;
    t.kind = CellKind::CheckBox;
    t.style = style;
    t.text = std::move(caption);
    return t;
}

bool CellType::isNumeric() const {
    return kind == CellKind::Float || kind == CellKind::Number || kind == CellKind::Integer;
}

bool CellType::isTyped() const {
    return kind == CellKind::EditText || isNumeric() || kind == CellKind::MaskedText || kind == CellKind::Date;
}

HorizontalAlignment CellType::alignment() const {
    switch (kind) {
    case CellKind::StaticText:
        if (style & kAlignCenter) return HorizontalAlignment::Center;
        if (style & kAlignRight) return HorizontalAlignment::Right;
        return HorizontalAlignment::Left;
    case CellKind::Float:
    case CellKind::Number:
    case CellKind::Integer: return HorizontalAlignment::Right;
    case CellKind::Button:
    case CellKind::CheckBox: return text.empty() ? HorizontalAlignment::Center : HorizontalAlignment::Left;
    default: return HorizontalAlignment::Left;
    }
}

std::string CellType::normalize(std::string_view value) const {
    switch (kind) {
    case CellKind::Float:
    case CellKind::Number:
    case CellKind::Integer: {
        if (trimBlanks(value).empty()) return {};
        const auto v = parseValueNumber(value);
        if (!v) return {};
        return numberValueText(kind == CellKind::Integer ? std::trunc(*v) : roundTo(*v, decimals));
    }
    case CellKind::Date: {
        if (trimBlanks(value).empty()) return {};
        const auto d = parseGermanDate(value);
        return d ? formatGermanDate(*d) : std::string{};
    }
    case CellKind::MaskedText: {
        const QString q = QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
        return stripMaskLiterals(q, QString::fromStdString(mask)).toStdString();
    }
    default: return std::string(value);
    }
}

std::string CellType::display(const std::string& value) const {
    switch (kind) {
    case CellKind::Float:
    case CellKind::Number:
    case CellKind::Integer: {
        const auto v = parseValueNumber(value);
        if (!v) return value;
        const int places = kind == CellKind::Integer ? 0 : decimals;
        const double shown = roundTo(*v, places);
        const bool group = kind != CellKind::Integer && separators;
        return fromGermanSeparators(formatGermanNumber(shown, places, group), decimalPoint, groupSeparator);
    }
    case CellKind::MaskedText: {
        const QString raw = QString::fromStdString(value);
        const QString m = QString::fromStdString(mask);
        QString shown;
        qsizetype i = 0;
        for (QChar c : m) {
            if (i >= raw.size()) break;
            shown += isMaskPlaceholder(c) ? raw[i++] : c;
        }
        shown += raw.mid(i);
        return shown.toStdString();
    }
    case CellKind::Button: return text;
    default: return value;
    }
}

std::string CellType::editorText(const std::string& value) const {
    if (!isNumeric()) return display(value);
    const auto v = parseValueNumber(value);
    if (!v) return {};
    const int places = kind == CellKind::Integer ? 0 : decimals;
    return fromGermanSeparators(formatGermanNumber(roundTo(*v, places), places, false), decimalPoint, groupSeparator);
}

std::optional<std::string> CellType::parseInput(std::string_view typed) const {
    switch (kind) {
    case CellKind::EditText: {
        const std::string cased = applyLetterCase(typed, letterCase);
        if (maxLength > 0 && QString::fromStdString(cased).size() > maxLength) return std::nullopt;
        return cased;
    }
    case CellKind::Float:
    case CellKind::Number:
    case CellKind::Integer: {
        if (trimBlanks(typed).empty()) return std::string{};
        const auto v = parseGermanNumber(toGermanSeparators(typed, decimalPoint, groupSeparator));
        if (!v) return std::nullopt;
        if (kind == CellKind::Integer && std::trunc(*v) != *v) return std::nullopt;
        const double value = kind == CellKind::Integer ? *v : roundTo(*v, decimals);
        if (value < minimum || value > maximum) return std::nullopt;
        if (integerDigits > 0 && std::fabs(std::trunc(value)) >= std::pow(10.0, integerDigits)) return std::nullopt;
        return numberValueText(value);
    }
    case CellKind::Date: {
        if (trimBlanks(typed).empty()) return std::string{};
        const auto d = parseGermanDate(typed);
        if (!d) return std::nullopt;
        if (auto lo = parseGermanDate(earliestDate); lo && *d < *lo) return std::nullopt;
        if (auto hi = parseGermanDate(latestDate); hi && *d > *hi) return std::nullopt;
        return formatGermanDate(*d);
    }
    case CellKind::MaskedText: {
        const QString m = QString::fromStdString(mask);
        const QString raw = stripMaskLiterals(QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())), m);
        if (raw.size() > placeholderCount(m)) return std::nullopt;
        qsizetype i = 0;
        for (QChar c : m) {
            if (i >= raw.size()) break;
            if (!isMaskPlaceholder(c)) continue;
            if (!fitsPlaceholder(c, raw[i])) return std::nullopt;
            ++i;
        }
        return raw.toStdString();
    }
    default: return std::nullopt;
    }
}

bool CellType::acceptsPartialInput(std::string_view typed) const {
    if (kind == CellKind::Float || kind == CellKind::Number) {
        // As the number field: no more decimals are typed than the cell has.
        const std::size_t point = typed.rfind(decimalPoint);
        if (point != std::string_view::npos) {
            const auto places = std::count_if(typed.begin() + static_cast<std::ptrdiff_t>(point), typed.end(),
                                              [](char c) { return c >= '0' && c <= '9'; });
            if (places > std::max(decimals, 0)) return false;
        }
    }
    if (parseInput(typed)) return true;
    switch (kind) {
    case CellKind::Float:
    case CellKind::Number:
    case CellKind::Integer:
        if (typed.size() > 40) return false;
        for (char c : typed) {
            const bool ok = (c >= '0' && c <= '9') || c == groupSeparator || (c == '-' && minimum < 0) ||
                            (c == decimalPoint && kind != CellKind::Integer) || c == ' ';
            if (!ok) return false;
        }
        return true;
    case CellKind::Date:
        if (typed.size() > 10) return false;
        for (char c : typed) {
            if (!((c >= '0' && c <= '9') || c == '.')) return false;
        }
        return true;
    case CellKind::MaskedText: {
        const QString m = QString::fromStdString(mask);
        return QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())).size() <= m.size();
    }
    default: return false;
    }
}

}  // namespace platform::grid
