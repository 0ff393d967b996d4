/*
 * Checks how fixed-width wage-slip and employer lines become amounts, numbers, texts and flags.
 * The free field readers are tried first on bare strings, under the locale in force and under a
 * German one. The record tests then build a line by field name with RecordBuilder, hand it to
 * SetSatz and compare what the getters return. Tables of member pointers let one body serve four
 * layouts, with a running index giving each field its own value. The last tests cover the edges:
 * layout 0, the character set and the line length.
 */
#include "payroll_app/wage_slips/DGMFields.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

#include "payroll_app/wage_slips/DGMISatz.h"
#include "payroll_app/wage_slips/DGMLSatz.h"
#include "payroll_app/wage_slips/tests/RecordBuilder.h"

namespace {

using namespace dgm;

struct AmountCase {
    const char* name;
    const char* field;
    // The sign is passed apart from the digits; '-' negates, while '+' and a blank both leave the
    // value positive.
    char sign;
    int decimals;
    double expected;
};

// The digits carry no point: with 2 decimals "0000012345" is 123.45. Blanks in front do not count
// as digits, so "45" gives 0.45, but a lone "5" is shorter than the decimals and stays 5.0 instead
// of becoming 0.05.
const AmountCase kAmounts[] = {
    {"negative with 2 decimals", "0000012345", '-', 2, -123.45},
    {"plus sign", "0000012345", '+', 2, 123.45},
    {"blank sign", "0000012345", ' ', 2, 123.45},
    {"ten blanks", "          ", '+', 2, 0.0},
    {"eight blanks and 45", "        45", '+', 2, 0.45},
    {"nine blanks and 5: too short for a point", "         5", '+', 2, 5.0},
    {"whole number, negative", "00012345", '-', 0, -12345.0},
};

void ExpectFieldReaders() {
    for (const AmountCase& c : kAmounts) {
        const int width = static_cast<int>(std::string(c.field).size());
        EXPECT_NEAR(GetFieldAmount(c.field, width, c.sign, c.decimals), c.expected, 0.001) << c.name;
    }
    // Leading zeros must not turn the number octal, which would make 5349 of these digits.
    EXPECT_EQ(GetFieldInt("00012345", 8, '-'), -12345);
    EXPECT_EQ(GetFieldText("  ABCDEF  ", 10), "ABCDEF");
    // A zero byte ends the field.
    EXPECT_EQ(GetFieldText("AB\0CD", 5), "AB");
}

// The body is shared with the locale test below, so both hold the readers to the same values.
TEST(DGMFields, FieldReadersFollowTheFileFormat) { ExpectFieldReaders(); }

// Inside the program LC_NUMERIC follows the user; a point must still be the decimal point.
TEST(DGMFields, FieldReadersIgnoreAGermanNumberLocale) {
    // Copied into a string because a later setlocale call may overwrite the buffer behind the
    // returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // Under this locale the C library's number parsing expects a comma and would stop at a point,
    // reading 123 from "123.45". If the locale cannot be set, the test ends here with the old one
    // still in force.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    ExpectFieldReaders();
    // The locale belongs to the whole process, so it is put back for the tests that run
    // afterwards.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

// The refused characters are written by raw position and must each read as "0", the lower-case j
// included. The line built through flag() then gives "1", so "0" is not simply the answer to
// everything.
TEST(DGMFields, FlagsReadOneOnlyForJ) {
    for (const char* value : {"N", " ", "j", "1"}) {
        DGMLSatz satz;
        ASSERT_TRUE(satz.SetSatz(kLayout2002, 1, RecordBuilder(kLayout2002, 'L').raw(263, value).line()));
        EXPECT_EQ(satz.GetAVAB(), "0") << value;
    }
    DGMLSatz satz;
    ASSERT_TRUE(satz.SetSatz(kLayout2002, 1, RecordBuilder(kLayout2002, 'L').flag("AVAB", true).line()));
    EXPECT_EQ(satz.GetAVAB(), "1");
}

// The getters by field name, so one body can walk every field of every layout.
struct AmountGetter {
    const char* name;
    double (DGMLSatz::*get)() const;
};
// Serves the flags too, since their getters also return text.
struct TextGetter {
    const char* name;
    std::string (DGMLSatz::*get)() const;
};
struct NumberGetter {
    const char* name;
    std::int32_t (DGMLSatz::*get)() const;
};

// An entry's place in the table is its index for DistinctAmount. The texts and then the numbers
// count on from there, so a new entry shifts the values after it, in the writing and the reading
// pass alike.
const AmountGetter kLAmounts[] = {
    {"KZ210", &DGMLSatz::GetKZ210},
    {"KZ215", &DGMLSatz::GetKZ215},
    {"KZ220", &DGMLSatz::GetKZ220},
    {"SVBeitraege", &DGMLSatz::GetSVBeitraege},
    {"KZ225", &DGMLSatz::GetKZ225},
    {"KZ226", &DGMLSatz::GetKZ226},
    {"KZ230", &DGMLSatz::GetKZ230},
    {"KZ240", &DGMLSatz::GetKZ240},
    {"Auslandstaetigkeit", &DGMLSatz::GetAuslandstaetigkeit},
    {"Pendlerpauschale", &DGMLSatz::GetPendlerpauschale},
    {"FreiwilligeBeitraege", &DGMLSatz::GetFreiwilligeBeitraege},
    {"BezuegeFesteSaetze", &DGMLSatz::GetBezuegeFesteSaetze},
    {"SonstigeSteuerfrei", &DGMLSatz::GetSonstigeSteuerfrei},
    {"KZ243", &DGMLSatz::GetKZ243},
    {"KZ245", &DGMLSatz::GetKZ245},
    {"LStInsgesamt", &DGMLSatz::GetLStInsgesamt},
    {"LStFesteSaetze", &DGMLSatz::GetLStFesteSaetze},
    {"KZ260", &DGMLSatz::GetKZ260},
    {"SonstigeBezuegeTarif", &DGMLSatz::GetSonstigeBezuegeTarif},
    {"Freibetrag105", &DGMLSatz::GetFreibetrag105},
    {"SVGrundlageSZ", &DGMLSatz::GetSVGrundlageSZ},
    {"Freibetrag63", &DGMLSatz::GetFreibetrag63},
    {"KirchenOEGB", &DGMLSatz::GetKirchenOEGB},
    {"Freibetrag35", &DGMLSatz::GetFreibetrag35},
    {"NichtZuErfassen", &DGMLSatz::GetNichtZuErfassen},
    {"Pflegegeld", &DGMLSatz::GetPflegegeld},
    {"Steuerfrei26", &DGMLSatz::GetSteuerfrei26},
    {"MVGrundlage", &DGMLSatz::GetMVGrundlage},
    {"MVBetrag", &DGMLSatz::GetMVBetrag},
    {"AllgBeitragsgrundlage", &DGMLSatz::GetAllgBeitragsgrundlage},
};

const TextGetter kLTexts[] = {
    {"Von", &DGMLSatz::GetVon},
    {"Bis", &DGMLSatz::GetBis},
    {"SozialeStellung", &DGMLSatz::GetSozialeStellung},
    {"VersNr", &DGMLSatz::GetVersNr},
    {"GebDatum", &DGMLSatz::GetGebDatum},
    {"Name", &DGMLSatz::GetName},
    {"NameZeile2", &DGMLSatz::GetNameZeile2},
    {"Adresse", &DGMLSatz::GetAdresse},
    {"PLZ", &DGMLSatz::GetPLZ},
    {"Ort", &DGMLSatz::GetOrt},
    {"PartnerVersNr", &DGMLSatz::GetPartnerVersNr},
    {"PartnerGebDatum", &DGMLSatz::GetPartnerGebDatum},
    {"PflegegeldVon", &DGMLSatz::GetPflegegeldVon},
    {"PflegegeldBis", &DGMLSatz::GetPflegegeldBis},
};

// Kept apart from the texts because a flag can only read "1" or "0", or empty where the layout
// lacks it; distinct values cannot tell two flags apart.
const TextGetter kLFlags[] = {
    {"Geschlecht", &DGMLSatz::GetGeschlecht},
    {"Geringfuegig", &DGMLSatz::GetGeringfuegig},
    {"AVAB", &DGMLSatz::GetAVAB},
    {"AEAB", &DGMLSatz::GetAEAB},
};

// These are written without asking has(), so a field listed here must exist in all the layouts of
// kLayouts.
const NumberGetter kLNumbers[] = {
    {"Jahr", &DGMLSatz::GetJahr},
    {"FinanzamtNr", &DGMLSatz::GetFinanzamtNr},
    {"SteuerNr", &DGMLSatz::GetSteuerNr},
};

constexpr int kLayouts[] = {kLayout1003, kLayout2002, kLayout2003, kLayout2001};

// A value of its own for field i: letters cut to the width, and amounts that differ in every
// digit position the width allows, every other one negative.
std::string DistinctText(int i, int width) {
    // Field 30, the first text, gets "E100210", or "E100" at width 4. The 14 texts have
    // consecutive indexes and so different first letters, which keeps them distinct even at width
    // 1.
    std::string text = std::string(1, static_cast<char>('A' + i % 26)) + std::to_string(100000 + i * 7);
    return text.substr(0, static_cast<std::size_t>(width));
}
double DistinctAmount(int i, int width, int decimals) {
    // With width 10 and 2 decimals, field 0 gets 1234567.11 and field 1 gets -1234668.12. Narrower
    // fields start from 12345 so that the digits fit.
    const double magnitude = (width >= 8 ? 1234567.0 : 12345.0) + i * 101.0 + (decimals > 0 ? 0.01 * (i + 11) : 0.0);
    return i % 2 == 0 ? magnitude : -magnitude;
}

// All fields are filled before any is read, so a getter that looks at a neighbour's position
// returns the neighbour's value and fails.
TEST(DGMLSatz, EveryGetterReadsItsOwnFieldInEveryLayout) {
    for (const int layout : kLayouts) {
        RecordBuilder builder(layout, 'L');
        int i = 0;
        for (const AmountGetter& g : kLAmounts) {
            if (RecordBuilder::has(layout, 'L', g.name)) {
                builder.amount(g.name, DistinctAmount(i, RecordBuilder::width(layout, 'L', g.name),
                                                      RecordBuilder::decimals(layout, 'L', g.name)));
            }
            // Counted even when the layout lacks the field, so that the reading pass arrives at
            // the same index for each name.
            ++i;
        }
        for (const TextGetter& g : kLTexts) {
            if (RecordBuilder::has(layout, 'L', g.name)) {
                builder.text(g.name, DistinctText(i, RecordBuilder::width(layout, 'L', g.name)));
            }
            ++i;
        }
        for (const NumberGetter& g : kLNumbers) {
            builder.number(g.name, 10 + i);
            ++i;
        }
        DGMLSatz satz;
        ASSERT_TRUE(satz.SetSatz(layout, 65537, builder.line())) << layout;

        // The reading pass must walk the tables in the writing order, amounts, texts, numbers, for
        // the expected values to match.
        i = 0;
        for (const AmountGetter& g : kLAmounts) {
            const bool has = RecordBuilder::has(layout, 'L', g.name);
            // A field the layout does not have must read as 0.0, not as whatever stands in the
            // line.
            const double expected = has ? DistinctAmount(i, RecordBuilder::width(layout, 'L', g.name),
                                                         RecordBuilder::decimals(layout, 'L', g.name))
                                        : 0.0;
            EXPECT_NEAR((satz.*g.get)(), expected, 0.001) << layout << " " << g.name;
            ++i;
        }
        for (const TextGetter& g : kLTexts) {
            const std::string expected =
                RecordBuilder::has(layout, 'L', g.name) ? DistinctText(i, RecordBuilder::width(layout, 'L', g.name)) : "";
            EXPECT_EQ((satz.*g.get)(), expected) << layout << " " << g.name;
            ++i;
        }
        for (const NumberGetter& g : kLNumbers) {
            EXPECT_EQ((satz.*g.get)(), 10 + i) << layout << " " << g.name;
            ++i;
        }
        // Flags one at a time: each getter must see its own position and no other.
        for (const TextGetter& set : kLFlags) {
            if (!RecordBuilder::has(layout, 'L', set.name)) continue;
            DGMLSatz flagged;
            ASSERT_TRUE(flagged.SetSatz(layout, 1, RecordBuilder(layout, 'L').flag(set.name, true).line()));
            for (const TextGetter& g : kLFlags) {
                // Three outcomes: empty for a flag missing from the layout, "1" for the one that
                // was set, "0" for the others. The member pointers are compared to recognise the
                // set one.
                const std::string expected =
                    !RecordBuilder::has(layout, 'L', g.name) ? "" : (g.get == set.get ? "1" : "0");
                EXPECT_EQ((flagged.*g.get)(), expected) << layout << " " << set.name << " read as " << g.name;
            }
        }
    }
}

// The five values differ from each other, so a getter reading another field's position shows up.
TEST(DGMISatz, EveryGetterReadsItsOwnFieldInEveryLayout) {
    for (const int layout : kLayouts) {
        const std::string line = RecordBuilder(layout, 'I')
                                     .text("Ausstellungsdatum", "20110215")
                                     .text("Name", "Gamma Bau GmbH")
                                     .text("PLZ", "6020")
                                     .text("Ort", "Innsbruck")
                                     .number("Jahr", 2010)
                                     .line();
        DGMISatz satz;
        ASSERT_TRUE(satz.SetSatz(layout, 2010, 65536, line)) << layout;
        EXPECT_EQ(satz.GetAusstellungsdatum(), "20110215") << layout;
        EXPECT_EQ(satz.GetName(), "Gamma Bau GmbH") << layout;
        EXPECT_EQ(satz.GetPLZ(), "6020") << layout;
        EXPECT_EQ(satz.GetOrt(), "Innsbruck") << layout;
        EXPECT_EQ(satz.GetJahr(), 2010) << layout;
    }
}

// SetText stores the line without choosing a layout. Name and KZ245 are filled, so the empty
// results come from layout 0 and not from a blank line.
TEST(DGMLSatz, LayoutZeroGivesEmptyTextsAndZeros) {
    const std::string line = RecordBuilder(kLayout2002, 'L').text("Name", "Huber").amount("KZ245", 100.0).line();
    DGMLSatz satz;
    satz.SetText(line);
    ASSERT_EQ(satz.m_nLayout, 0);
    for (const AmountGetter& g : kLAmounts) EXPECT_EQ((satz.*g.get)(), 0.0) << g.name;
    for (const TextGetter& g : kLTexts) EXPECT_EQ((satz.*g.get)(), "") << g.name;
    for (const TextGetter& g : kLFlags) EXPECT_EQ((satz.*g.get)(), "") << g.name;
    for (const NumberGetter& g : kLNumbers) EXPECT_EQ((satz.*g.get)(), 0) << g.name;
    DGMISatz employer;
    employer.SetText(RecordBuilder(kLayout2002, 'I').text("Name", "Alpha").number("Jahr", 2002).line());
    EXPECT_EQ(employer.GetName(), "");
    EXPECT_EQ(employer.GetJahr(), 0);
}

TEST(DGMLSatz, TextsAreWindows1252AndComeOutAsUtf8) {
    DGMLSatz satz;
    ASSERT_TRUE(satz.SetSatz(kLayout2003, 1, RecordBuilder(kLayout2003, 'L').text("Name", "Müller Jörg").line()));
    // FieldBytes shows the stored form, one byte per umlaut: 11 bytes here against 13 in the UTF-8
    // that GetName returns. The comparison needs this source to be compiled as UTF-8.
    EXPECT_EQ(satz.FieldBytes(LField::Name), "M\xFCller J\xF6rg");
    EXPECT_EQ(satz.GetName(), "Müller Jörg");
}

TEST(DGMLSatz, ALineIsTakenOnlyAtItsLayoutsLength) {
    struct Case {
        int layout;
        std::size_t length;
        bool taken;
    };
    // Layout 2001 takes 700 characters, the others tried here 1000. One character too few or too
    // many is refused rather than padded or cut, and layout 0 refuses even 1000.
    const Case cases[] = {{kLayout2001, 700, true}, {kLayout2001, 1000, false}, {kLayout2002, 1000, true},
                          {kLayout2002, 999, false}, {kLayout1003, 1000, true}, {kLayout2003, 1001, false},
                          {0, 1000, false}};
    for (const Case& c : cases) {
        DGMLSatz satz;
        EXPECT_EQ(satz.SetSatz(c.layout, 1, std::string(c.length, 'L')), c.taken) << c.layout << "/" << c.length;
        const std::string text = satz.GetText();
        ASSERT_EQ(text.size(), 1000u);
        // Behind a 700-character line, and after a refused line, the text holds zero bytes.
        const std::size_t filled = c.taken ? c.length : 0;
        // The first byte that is not 'L' marks where the stored line ends: 700 for the short
        // layout, 0 after a refusal, and none at all when the 1000 characters are full.
        EXPECT_EQ(text.find_first_not_of('L'), filled == 1000 ? std::string::npos : filled);
        EXPECT_EQ(text.find_first_not_of('\0', filled), std::string::npos);
    }
}

}  // namespace
