#include <QChar>

#include <gtest/gtest.h>

#include <utility>

#include "platform/text/CodePage.h"
#include "platform/text/Transliteration.h"
#include "platform/text/ExportTexts.h"

using platform::CodePage;
using platform::ExportTexts;
using platform::fromUtf8Transliterated;

TEST(Transliteration, LettersThePageLacksAreWrittenAsTheirBaseLetters) {
    struct Case {
        const char* name;
        CodePage page;
        const char* utf8;
        std::string bytes;
        bool transliterated;
    };
    const Case cases[] = {
        {"Croatian and Czech", CodePage::Windows1252, "Kovačević Jiří", "Kovacevic Jir\xED", true},
        {"Polish, Turkish, Hungarian", CodePage::Windows1252, "Łukasz Ştefan Erdős", "Lukasz Stefan Erdos", true},
        {"Romanian comma below", CodePage::Windows1252, "Țurcanu Ștefănescu", "Turcanu Stefanescu", true},
        {"Dutch ligature", CodePage::Windows1252, "Ĳsselmeer", "IJsselmeer", true},
        {"German letters stay", CodePage::Windows1252, "Größer Äpfel Über", "Gr\xF6\xDF" "er \xC4pfel \xDC" "ber", false},
        {"letters of the page stay", CodePage::Windows1252, "Šimić Žarko Œuvre é", "\x8Aimic \x8E" "arko \x8Cuvre \xE9", true},
        {"decomposed č loses its mark", CodePage::Windows1252, "Kovac\u030Cevic", "Kovacevic", true},
        {"850 lacks Š, which has a base letter", CodePage::Cp850, "Šefik", "Sefik", true},
        {"plain ASCII", CodePage::Windows1252, "Huber;Max 12", "Huber;Max 12", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::CodePageText text = fromUtf8Transliterated(c.utf8, c.page);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.transliterated, c.transliterated);
        EXPECT_EQ(text.unwritable, "");
    }
}

// The same name in every form Unicode allows: composed, decomposed, or a letter the page lacks.
TEST(Transliteration, EveryUnicodeFormOfALetterFindsItsPlaceOrItsBaseLetter) {
    struct Case {
        const char* name;
        const char* utf8;
        std::string bytes;
        bool transliterated;
    };
    const Case cases[] = {
        {"decomposed ü is the page's ü", "Mu\u0308ller", "M\xFCller", false},
        {"decomposed é is the page's é", "Rene\u0301", "Ren\xE9", false},
        {"decomposed capitals", "A\u0308rger O\u0308de", "\xC4rger \xD6" "de", false},
        {"Vietnamese, composed", "Nguy\u1EC5n Tr\u1EA7n Th\u1ECB", "Nguyen Tran Thi", true},
        {"Vietnamese, decomposed", "Nguye\u0302\u0303n Tra\u0302\u0300n Thi\u0323", "Nguyen Tran Thi", true},
        {"Vietnamese with a stroke and a horn", "\u0110\u1EB7ng Ph\u01B0\u01A1ng", "Dang Phuong", true},
        {"Latin Extended Additional", "\u1E00\u1E9B\u1EF9", "Asy", true},
        {"a page letter with a mark it has no composition for", "e\u0308\u0301", "\xEB", true},
        {"a mark that composes with nothing", "q\u0303", "q", true},
        {"Latin Extended-B by decomposition", "\u01CD\u01DF\u0219", "Aas", true},
        {"ligatures and modifier letters", "\u0132ssel \uFB01le \u01C6", "IJssel file dz", true},
        {"letters no decomposition writes", "\u0141\u00F3d\u017A \u0126\u0131\u0142", "L\xF3" "dz Hil", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::CodePageText text = fromUtf8Transliterated(c.utf8, CodePage::Windows1252);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.transliterated, c.transliterated);
        EXPECT_EQ(text.unwritable, "");
    }
}

// Characters pasted with a name from other programs that the clerk cannot tell from a space, from
// nothing or from a hyphen: where the page lacks them they are written as what they look like,
// and the text counts as changed.
TEST(Transliteration, PastedSpacesFormatCharactersAndHyphensAreWrittenAsTheyLook) {
    struct Case {
        const char* name;
        CodePage page;
        const char* utf8;
        std::string bytes;
        bool transliterated;
    };
    const Case cases[] = {
        {"narrow no-break space", CodePage::Windows1252, "Anna\u202FMaria", "Anna Maria", true},
        {"en, em, thin and ideographic spaces", CodePage::Windows1252, "a\u2002b\u2003c\u2009d\u3000e", "a b c d e", true},
        {"figure and medium mathematical space", CodePage::Cp850, "1\u2007000 x\u205Fy", "1 000 x y", true},
        {"the page's own no-break space stays", CodePage::Windows1252, "a\u00A0b", "a\xA0" "b", false},
        {"850's own no-break space stays", CodePage::Cp850, "a\u00A0b", "a\xFF" "b", false},
        {"zero-width space", CodePage::Windows1252, "Hu\u200Bber", "Huber", true},
        {"joiners and word joiner", CodePage::Windows1252, "Ma\u200Cr\u200Di\u2060a", "Maria", true},
        {"byte order mark before the name", CodePage::Windows1252, "\uFEFFHuber", "Huber", true},
        {"direction marks", CodePage::Cp850, "\u200EHuber\u200F", "Huber", true},
        {"a format character between a letter and its mark", CodePage::Windows1252, "q\u200B\u0303", "q", true},
        {"non-breaking hyphen", CodePage::Windows1252, "Meier\u2011Lenz", "Meier-Lenz", true},
        {"hyphen and figure dash", CodePage::Windows1252, "a\u2010b\u2012c", "a-b-c", true},
        {"the page's own en dash stays", CodePage::Windows1252, "a\u2013b", "a\x96" "b", false},
        {"an en dash 850 lacks", CodePage::Cp850, "a\u2013b\u2014c", "a-b-c", true},
        {"the page's own soft hyphen stays", CodePage::Windows1252, "Hu\u00ADber", "Hu\xAD" "ber", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::CodePageText text = fromUtf8Transliterated(c.utf8, c.page);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.transliterated, c.transliterated);
        EXPECT_EQ(text.unwritable, "");
    }
}

// A letter with a stroke or a bar has its base letter in both cases: a name typed in capitals
// (as many clerks enter surnames) reads as in small letters. Every Latin letter the program has a
// base letter for finds one in its other case too.
TEST(Transliteration, ALetterAndItsOtherCaseBothHaveTheirBaseLetter) {
    struct Case {
        const char* utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"\u0180\u0243", "bB"}, {"\u01E5\u01E4", "gG"}, {"\u0268\u0197", "iI"}, {"\u0289\u0244", "uU"},
        {"\u0111\u0110", "dD"}, {"\u0256\u0189", "dD"}, {"\u0142\u0141", "lL"}, {"\u019A\u023D", "lL"},
        {"\u2C65\u023A", "aA"}, {"\u023C\u023B", "cC"}, {"\u0247\u0246", "eE"}, {"\u0249\u0248", "jJ"},
        {"\u024D\u024C", "rR"}, {"\u2C66\u023E", "tT"}, {"\u024F\u024E", "yY"}, {"\u01B6\u01B5", "zZ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const platform::CodePageText text = fromUtf8Transliterated(c.utf8, CodePage::Windows1252);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.unwritable, "");
    }
    // Latin-1 Supplement to Latin Extended-B, IPA, Latin Extended Additional and -C.
    const std::pair<char32_t, char32_t> ranges[] = {{0x00C0, 0x02AF}, {0x1E00, 0x1EFF}, {0x2C60, 0x2C7F}};
    for (const auto& [from, to] : ranges) {
        for (char32_t cp = from; cp <= to; ++cp) {
            if (platform::latinBaseLetters(cp).empty()) continue;
            for (const char32_t other : {static_cast<char32_t>(QChar::toUpper(cp)), static_cast<char32_t>(QChar::toLower(cp))}) {
                if (other == cp || other < 0x80) continue;
                EXPECT_FALSE(platform::latinBaseLetters(other).empty())
                    << std::hex << "U+" << static_cast<unsigned>(cp) << " has one, U+" << static_cast<unsigned>(other) << " not";
            }
        }
    }
}

TEST(Transliteration, ACharacterWithoutABaseLetterMakesTheTextUnwritable) {
    struct Case {
        const char* name;
        const char* utf8;
        const char* first;
    } cases[] = {
        {"Cyrillic", "Jiří Жуков", "Ж"},
        {"Greek after a transliterated letter", "Čapek Ω", "Ω"},
        {"a sign", "Huber ✓", "✓"},
        {"a combining mark on nothing", "\u030Cx", "\u030C"},
        {"malformed UTF-8", "Hu\xC3", "\uFFFD"},
        {"a Greek letter with a mark", "\u03AC", "\u03AC"},
        {"a Cyrillic letter with a mark, decomposed", "\u0438\u0306", "\u0439"},
        {"a circled digit", "\u2460", "\u2460"},
        {"a line separator", "Huber\u2028Max", "\u2028"},
        {"a private-use character", "Hu\uE000ber", "\uE000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8Transliterated(c.utf8, CodePage::Windows1252).unwritable, c.first);
    }
}

// A character that stops a text is named by its code point too: one the clerk cannot see would
// otherwise stand between empty-looking quotes.
TEST(Transliteration, ACharacterIsNamedByItsCodePoint) {
    EXPECT_EQ(platform::namedCharacter("Ж"), "\"Ж\" (U+0416)");
    EXPECT_EQ(platform::namedCharacter("\u2028"), "\"\u2028\" (U+2028)");
    EXPECT_EQ(platform::namedCharacter("\u00AD"), "\"\u00AD\" (U+00AD)");
    EXPECT_EQ(platform::namedCharacter("\U0001F600"), "\"\U0001F600\" (U+1F600)");
}

TEST(Transliteration, ExportTextsKeepWhoseTextsChangedAndTheFirstThatCannotBeWritten) {
    ExportTexts texts(CodePage::Windows1252);
    EXPECT_TRUE(texts.check("Kovačević", "Name", "Kovačević"));
    EXPECT_TRUE(texts.check("Kovačević", "Ort", "Plzeň"));
    EXPECT_TRUE(texts.check("Müller", "Name", "Müller"));
    EXPECT_TRUE(texts.check("Dvořák", "Name", "Dvořák"));
    EXPECT_FALSE(texts.unwritable());
    EXPECT_FALSE(texts.check("Petrov", "Ort", "Москва"));
    EXPECT_FALSE(texts.check("Ivanov", "Name", "Иванов"));
    ASSERT_TRUE(texts.unwritable());
    EXPECT_EQ(texts.unwritable()->owner, "Petrov");
    EXPECT_EQ(texts.unwritable()->field, "Ort");
    EXPECT_EQ(texts.unwritable()->character, "М");
    EXPECT_EQ(texts.transliterated(), (std::vector<std::string>{"Kovačević", "Dvořák"}));
}

// A text for an export file is cleaned for its reader: spaces, format characters and controls by
// what they look like even where the page has them, and a separator last, after composing, which
// makes ";" of the Greek question mark. Every change counts, so that the clerk hears of it.
TEST(Transliteration, AnExportTextHoldsNoInvisibleByteAndNoSeparatorWhateverMadeIt) {
    struct Case {
        const char* name;
        const char* utf8;
        const char* separators;
        std::string bytes;
        bool changed;
    };
    const Case cases[] = {
        {"Greek question mark, a semicolon once composed", "Hu\u037Eber", ";", "Hu ber", true},
        {"the same in a file parted by tabs", "Hu\u037Eber", "\t", "Hu;ber", false},
        {"a typed separator", "Hu;ber", ";", "Hu ber", true},
        {"a tab in a file parted by semicolons", "Hu\tber", ";", "Hu ber", true},
        {"the page's own no-break space", "Hu\u00A0ber", ";", "Hu ber", true},
        {"the page's own soft hyphen", "Hu\u00ADber", ";", "Huber", true},
        {"a C1 control at an unassigned byte of the page", "Hu\u0081ber", ";", "Hu ber", true},
        {"line ends", "Gasse 1\r\nStiege 2", "", "Gasse 1  Stiege 2", true},
        {"the page's own en dash stays", "Hu\u2013ber", ";", "Hu\x96" "ber", false},
        {"a letter the page lacks", "Dvořák", ";", "Dvor\xE1k", true},
        {"plain ASCII", "Huber Max", ";", "Huber Max", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::CodePageText text = platform::exportText(c.utf8, CodePage::Windows1252, c.separators);
        EXPECT_EQ(text.bytes, c.bytes);
        EXPECT_EQ(text.transliterated, c.changed);
        EXPECT_EQ(text.unwritable, "");
    }
}

// A required name that shows nothing is no name: blanks, format characters and the characters
// drawn as nothing, in any mix; one visible character makes it a name.
TEST(Transliteration, ATextOfInvisibleCharactersShowsNothing) {
    for (const char* nothing : {"", " ", "\u200B", "\u200E\u200F\u202E\u202C", "\u00A0\u00AD\u2060\uFEFF",
                                "\u3164\uFE0F", "\t\r\n", "\U000E0041\U000E0100"}) {
        EXPECT_TRUE(platform::showsNothing(nothing)) << nothing;
    }
    for (const char* something : {"A", "\u200BA", "\u00B7", "\u0301", "\uFFFD", "\xC3"}) {
        EXPECT_FALSE(platform::showsNothing(something)) << something;
    }
}
