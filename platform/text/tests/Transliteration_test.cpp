#include <gtest/gtest.h>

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fromUtf8Transliterated(c.utf8, CodePage::Windows1252).unwritable, c.first);
    }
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
