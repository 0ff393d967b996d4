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
