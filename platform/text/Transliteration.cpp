#include "platform/text/Transliteration.h"

#include <QChar>
#include <QList>
#include <QString>

#include <algorithm>
#include <iterator>
#include <utility>

namespace platform {
namespace {

// Latin letters whose base letter no decomposition writes: the letters with a stroke or a bar,
// the dotless and ligature letters.
struct Letter {
    char32_t cp;
    const char* base;
};
// Each letter stands with its other case, so that a name written in capitals reads as written.
constexpr Letter kUndecomposed[] = {
    {0x0110, "D"}, {0x0111, "d"}, {0x0126, "H"},  {0x0127, "h"},  {0x0131, "i"},  {0x0138, "k"},
    {0x013F, "L"}, {0x0140, "l"}, {0x0141, "L"},  {0x0142, "l"},  {0x0149, "n"},  {0x014A, "N"},
    {0x014B, "n"}, {0x0152, "OE"}, {0x0153, "oe"}, {0x0166, "T"},  {0x0167, "t"},  {0x0180, "b"},
    {0x0243, "B"}, {0x0189, "D"}, {0x0256, "d"},  {0x01B5, "Z"},  {0x01B6, "z"},  {0x01E4, "G"},
    {0x01E5, "g"}, {0x0197, "I"}, {0x0268, "i"},  {0x0244, "U"},  {0x0289, "u"},  {0x0248, "J"},
    {0x0249, "j"}, {0x024C, "R"}, {0x024D, "r"},  {0x024E, "Y"},  {0x024F, "y"},  {0x023A, "A"},
    {0x2C65, "a"}, {0x023B, "C"}, {0x023C, "c"},  {0x0246, "E"},  {0x0247, "e"},  {0x023E, "T"},
    {0x2C66, "t"}, {0x023D, "L"}, {0x019A, "l"},  {0x0237, "j"},  {0x1E9E, "SS"}, {0x00DF, "ss"},
};

bool isAsciiLetter(char32_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The ASCII letters of a decomposition with its marks left off; empty when anything else is in it.
std::string asciiLettersOf(const QString& decomposed) {
    std::string letters;
    for (const char32_t c : decomposed.toUcs4()) {
        if (isAsciiLetter(c)) {
            letters += static_cast<char>(c);
        } else if (!QChar::isMark(c) || letters.empty()) {
            return {};
        }
    }
    return letters;
}

// The byte of a character in the page; -1 when the page lacks it.
int byteInPage(char32_t cp, CodePage page) {
    std::string utf8;
    appendUtf8(utf8, cp);
    bool lossy = false;
    const std::string bytes = fromUtf8(utf8, page, &lossy);
    return lossy || bytes.size() != 1 ? -1 : static_cast<unsigned char>(bytes[0]);
}

}  // namespace

std::string latinBaseLetters(char32_t cp) {
    if (cp < 0x80 || !QChar::isLetter(cp)) return {};
    const QString letter = QString::fromUcs4(&cp, 1);
    // A letter with marks: its canonical decomposition begins with the base letter.
    if (std::string base = asciiLettersOf(letter.normalized(QString::NormalizationForm_D)); !base.empty()) return base;
    // A ligature, a letter of another width or a modifier letter written as plain letters (Ĳ, ǆ, ﬁ).
    if (std::string base = asciiLettersOf(letter.normalized(QString::NormalizationForm_KD)); !base.empty()) return base;
    const auto found = std::find_if(std::begin(kUndecomposed), std::end(kUndecomposed),
                                    [cp](const Letter& l) { return l.cp == cp; });
    return found != std::end(kUndecomposed) ? found->base : std::string();
}

namespace {

// What a character looks like in a file others read: a space, nothing, a hyphen; none when it is
// to be written as itself or as its base letter.
enum class Look { Itself, Space, Nothing, Hyphen };

Look lookOf(char32_t cp, bool inPage, bool forExport) {
    const QChar::Category category = QChar::category(cp);
    if (forExport) {
        // Before the page is asked: the page has a no-break space and a soft hyphen, but a reader
        // of the file sees a space and nothing, and an authority's program must not meet a byte
        // that no one saw in the name. A control (a tab, a line end, one of the C1 controls that
        // Windows-1252 keeps at its unassigned bytes) would end a field or a line or show as nothing.
        if (cp == U' ') return Look::Itself;
        if (category == QChar::Other_Control || category == QChar::Separator_Space) return Look::Space;
        if (category == QChar::Other_Format) return Look::Nothing;
    }
    if (inPage) return Look::Itself;
    // Pasted from other programs, these look like a space, nothing at all or a hyphen; so they are
    // written as that, and the text counts as changed like any other it had to change.
    if (category == QChar::Separator_Space) return Look::Space;
    if (category == QChar::Other_Format) return Look::Nothing;  // zero-width space, joiners, word joiner, BOM
    if (category == QChar::Punctuation_Dash) return Look::Hyphen;
    return Look::Itself;
}

CodePageText convert(std::string_view utf8, CodePage page, bool forExport) {
    CodePageText text;
    if (std::all_of(utf8.begin(), utf8.end(), [forExport](char c) {
            const auto byte = static_cast<unsigned char>(c);
            return byte < 0x80 && (!forExport || (byte >= 0x20 && byte < 0x7F));
        })) {
        text.bytes = utf8;
        return text;
    }
    // Composed first, so that a letter written as base letter and mark that the page has stays
    // itself. Malformed UTF-8 reads as U+FFFD, which no page has.
    const QString composed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                 .normalized(QString::NormalizationForm_C);
    text.bytes.reserve(utf8.size());
    // Reading the text leaves off a byte order mark at its start; left off, it was changed all the same.
    if (utf8.starts_with("\xEF\xBB\xBF")) text.transliterated = true;
    // Whether the last character written was a letter, which a combining mark may follow.
    bool afterLetter = false;
    for (const char32_t cp : composed.toUcs4()) {
        const int byte = cp == 0xFFFD ? -1 : cp < 0x80 ? static_cast<int>(cp) : byteInPage(cp, page);
        switch (lookOf(cp, byte >= 0, forExport)) {
        case Look::Space:
            text.bytes += ' ';
            text.transliterated = true;
            afterLetter = false;
            continue;
        case Look::Nothing:
            text.transliterated = true;
            continue;
        case Look::Hyphen:
            text.bytes += '-';
            text.transliterated = true;
            afterLetter = false;
            continue;
        case Look::Itself:
            break;
        }
        if (byte >= 0) {
            text.bytes += static_cast<char>(byte);
            afterLetter = cp < 0x80 ? isAsciiLetter(cp) : QChar::isLetter(cp);
            continue;
        }
        if (const std::string base = latinBaseLetters(cp); !base.empty()) {
            text.bytes += base;
            text.transliterated = true;
            afterLetter = true;
            continue;
        }
        // A mark that composes with nothing before it (q̃) is left off its letter.
        if (QChar::isMark(cp) && afterLetter) {
            text.transliterated = true;
            continue;
        }
        if (text.unwritable.empty()) appendUtf8(text.unwritable, cp);
        text.bytes += '?';
        afterLetter = false;
    }
    return text;
}

}  // namespace

CodePageText fromUtf8Transliterated(std::string_view utf8, CodePage page) { return convert(utf8, page, false); }

CodePageText exportText(std::string_view utf8, CodePage page, std::string_view separators) {
    CodePageText text = convert(utf8, page, true);
    // Last, once nothing more changes the text: a separator that composing made (U+037E is ";")
    // or that was typed would split the field.
    for (char& c : text.bytes) {
        if (c == '\r' || c == '\n' || separators.find(c) != std::string_view::npos) {
            c = ' ';
            text.transliterated = true;
        }
    }
    return text;
}

bool showsNothing(std::string_view utf8) {
    // Drawn as nothing, yet neither a space nor a format character.
    constexpr std::pair<char32_t, char32_t> kBlank[] = {
        {0x034F, 0x034F}, {0x115F, 0x1160}, {0x17B4, 0x17B5}, {0x180B, 0x180F},   {0x2800, 0x2800},
        {0x3164, 0x3164}, {0xFE00, 0xFE0F}, {0xFFA0, 0xFFA0}, {0xE0100, 0xE01EF},
    };
    for (const char32_t cp : QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4()) {
        const QChar::Category category = QChar::category(cp);
        if (QChar::isSpace(cp) || category == QChar::Other_Format || category == QChar::Other_Control) continue;
        if (std::any_of(std::begin(kBlank), std::end(kBlank),
                        [cp](const auto& range) { return cp >= range.first && cp <= range.second; })) {
            continue;
        }
        return false;
    }
    return true;
}

std::string namedCharacter(std::string_view utf8) {
    const QList<uint> codePoints = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    std::string named = "\"" + std::string(utf8) + "\"";
    if (codePoints.size() == 1) named += " (" + QStringLiteral("U+%1").arg(codePoints[0], 4, 16, QChar('0')).toUpper().toStdString() + ")";
    return named;
}

}  // namespace platform
