#include "payroll_app/payments/SepaText.h"

#include <QChar>
#include <QList>
#include <QString>
#include <algorithm>
#include <iterator>

#include "platform/text/Transliteration.h"

namespace payments {

namespace {

bool InSet(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case ' ': case '/': case '-': case '?': case ':': case '(': case ')': case '.': case ',': case '\'': case '+':
        return true;
    default:
        return false;
    }
}

const char* Replacement(char32_t c) {
    switch (c) {
    case U'ä': return "ae";
    case U'ö': return "oe";
    case U'ü': return "ue";
    case U'Ä': return "Ae";
    case U'Ö': return "Oe";
    case U'Ü': return "Ue";
    case U'ß': return "ss";
    case U'ẞ': return "SS";
    case U'&': return "+";
    case U'‘': case U'’': case U'‚': case U'‛': case U'`': case U'´': case U'"': case U'“': case U'”':
    case U'„': case U'«': case U'»': case U'‹': case U'›': case U'ʼ':
        return "'";
    case U'‐': case U'‑': case U'‒': case U'–': case U'—': case U'−': case U'_':
        return "-";
    default:
        return nullptr;
    }
}

// Letters of other scripts and the Nordic letters that have no base letter, as Latin letters.
// Greek and Bulgarian Cyrillic as the EPC's conversion table to the Latin set writes them
// (EPC217-08, SEPA requirements for an extended character set); the Cyrillic letters it does not
// list (Serbian, Macedonian, Ukrainian, Russian) as those languages write them in Latin letters,
// and Ø Æ Ð Þ as Danish, Norwegian and Icelandic do. A letter with marks (Ё, ά) is looked up by its
// base letter. Sorted by code point.
struct OtherLetter {
    char32_t c;
    const char* latin;
};
constexpr OtherLetter kOtherLetters[] = {
    {U'Æ', "AE"}, {U'Ð', "D"},  {U'Ø', "OE"}, {U'Þ', "TH"}, {U'æ', "ae"}, {U'ð', "d"},  {U'ø', "oe"}, {U'þ', "th"},
    {U'Α', "A"},  {U'Β', "V"},  {U'Γ', "G"},  {U'Δ', "D"},  {U'Ε', "E"},  {U'Ζ', "Z"},  {U'Η', "I"},  {U'Θ', "TH"},
    {U'Ι', "I"},  {U'Κ', "K"},  {U'Λ', "L"},  {U'Μ', "M"},  {U'Ν', "N"},  {U'Ξ', "X"},  {U'Ο', "O"},  {U'Π', "P"},
    {U'Ρ', "R"},  {U'Σ', "S"},  {U'Τ', "T"},  {U'Υ', "Y"},  {U'Φ', "F"},  {U'Χ', "CH"}, {U'Ψ', "PS"}, {U'Ω', "O"},
    {U'α', "a"},  {U'β', "v"},  {U'γ', "g"},  {U'δ', "d"},  {U'ε', "e"},  {U'ζ', "z"},  {U'η', "i"},  {U'θ', "th"},
    {U'ι', "i"},  {U'κ', "k"},  {U'λ', "l"},  {U'μ', "m"},  {U'ν', "n"},  {U'ξ', "x"},  {U'ο', "o"},  {U'π', "p"},
    {U'ρ', "r"},  {U'ς', "s"},  {U'σ', "s"},  {U'τ', "t"},  {U'υ', "y"},  {U'φ', "f"},  {U'χ', "ch"}, {U'ψ', "ps"},
    {U'ω', "o"},  {U'Ђ', "D"},  {U'Є', "YE"}, {U'Ѕ', "DZ"}, {U'І', "I"},  {U'Ї', "YI"}, {U'Ј', "J"},  {U'Љ', "LJ"},
    {U'Њ', "NJ"}, {U'Ћ', "C"},  {U'Џ', "DZ"}, {U'А', "A"},  {U'Б', "B"},  {U'В', "V"},  {U'Г', "G"},  {U'Д', "D"},
    {U'Е', "E"},  {U'Ж', "ZH"}, {U'З', "Z"},  {U'И', "I"},  {U'Й', "Y"},  {U'К', "K"},  {U'Л', "L"},  {U'М', "M"},
    {U'Н', "N"},  {U'О', "O"},  {U'П', "P"},  {U'Р', "R"},  {U'С', "S"},  {U'Т', "T"},  {U'У', "U"},  {U'Ф', "F"},
    {U'Х', "H"},  {U'Ц', "TS"}, {U'Ч', "CH"}, {U'Ш', "SH"}, {U'Щ', "SHT"}, {U'Ъ', "A"}, {U'Ы', "Y"},  {U'Ь', "Y"},
    {U'Э', "E"},  {U'Ю', "YU"}, {U'Я', "YA"}, {U'а', "a"},  {U'б', "b"},  {U'в', "v"},  {U'г', "g"},  {U'д', "d"},
    {U'е', "e"},  {U'ж', "zh"}, {U'з', "z"},  {U'и', "i"},  {U'й', "y"},  {U'к', "k"},  {U'л', "l"},  {U'м', "m"},
    {U'н', "n"},  {U'о', "o"},  {U'п', "p"},  {U'р', "r"},  {U'с', "s"},  {U'т', "t"},  {U'у', "u"},  {U'ф', "f"},
    {U'х', "h"},  {U'ц', "ts"}, {U'ч', "ch"}, {U'ш', "sh"}, {U'щ', "sht"}, {U'ъ', "a"}, {U'ы', "y"},  {U'ь', "y"},
    {U'э', "e"},  {U'ю', "yu"}, {U'я', "ya"}, {U'ђ', "d"},  {U'є', "ye"}, {U'ѕ', "dz"}, {U'і', "i"},  {U'ї', "yi"},
    {U'ј', "j"},  {U'љ', "lj"}, {U'њ', "nj"}, {U'ћ', "c"},  {U'џ', "dz"}, {U'Ґ', "G"},  {U'ґ', "g"},
};
static_assert(std::is_sorted(std::begin(kOtherLetters), std::end(kOtherLetters),
                             [](const OtherLetter& a, const OtherLetter& b) { return a.c < b.c; }));

const char* OtherLetterOf(char32_t c) {
    const auto found = std::lower_bound(std::begin(kOtherLetters), std::end(kOtherLetters), c,
                                        [](const OtherLetter& l, char32_t key) { return l.c < key; });
    return found != std::end(kOtherLetters) && found->c == c ? found->latin : nullptr;
}

// The letter itself, else its base letter (the first of its canonical decomposition).
const char* OtherLetterOrBase(char32_t c) {
    if (const char* latin = OtherLetterOf(c)) return latin;
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_D);
    const QList<uint> points = decomposed.toUcs4();
    return !points.isEmpty() && points[0] != c ? OtherLetterOf(points[0]) : nullptr;
}

// A capital written as several Latin letters ("ZH" for Ж) keeps only its first letter capital
// within a word of small letters ("Zhivkov"), and all in a word of capitals ("ZHIVKOV").
std::string InCaseOfWord(std::string latin, const QList<uint>& text, qsizetype at) {
    if (latin.size() < 2) return latin;
    bool capitals = false;
    if (at + 1 < text.size() && QChar::isLetter(text[at + 1])) {
        capitals = QChar::isUpper(text[at + 1]);
    } else {
        capitals = at > 0 && QChar::isLetter(text[at - 1]) && QChar::isUpper(text[at - 1]);
    }
    if (!capitals) {
        for (std::size_t i = 1; i < latin.size(); ++i) {
            if (latin[i] >= 'A' && latin[i] <= 'Z') latin[i] = static_cast<char>(latin[i] - 'A' + 'a');
        }
    }
    return latin;
}

// Every character outside the set replaced as the header says; changed when any was.
std::string Transliterated(std::string_view utf8, bool& changed) {
    const QString composed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                 .normalized(QString::NormalizationForm_C);
    if (composed.toUtf8() != QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()))) changed = true;
    std::string text;
    const QList<uint> points = composed.toUcs4();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const char32_t c = points[i];
        if (InSet(c)) {
            text.push_back(static_cast<char>(c));
            continue;
        }
        changed = true;
        // A pasted invisible character (a zero-width space, a soft hyphen) is left off.
        if (QChar::category(c) == QChar::Other_Format) continue;
        if (const char* r = Replacement(c)) {
            text += r;
            continue;
        }
        if (const char* latin = OtherLetterOrBase(c)) {
            text += QChar::isUpper(c) ? InCaseOfWord(latin, points, i) : std::string(latin);
            continue;
        }
        std::string base = platform::latinBaseLetters(c);
        bool usable = !base.empty();
        for (char b : base) usable = usable && InSet(static_cast<unsigned char>(b));
        text += usable ? base : std::string(" ");
    }
    return text;
}

}  // namespace

SepaText ToSepaText(std::string_view utf8, std::size_t maxLength) {
    SepaText out;
    std::string text;
    if (IsSepaText(utf8)) {
        // Already of the set, as nearly every name and text is: nothing to compose or replace.
        text.assign(utf8);
    } else {
        text = Transliterated(utf8, out.changed);
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (trimmed.size() != text.size() && out.changed) {
        // a character written as a space at either end: already counted
    } else if (trimmed.size() != text.size()) {
        out.changed = true;
    }
    if (trimmed.size() > maxLength) {
        trimmed.resize(maxLength);
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        out.changed = true;
    }
    out.text = std::move(trimmed);
    return out;
}

bool IsSepaText(std::string_view text) {
    for (char c : text) {
        if (!InSet(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace payments
