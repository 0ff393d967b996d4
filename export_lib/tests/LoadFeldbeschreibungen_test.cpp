#include "export_lib/LoadFeldbeschreibungen.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "export_lib/tests/TempFolder.h"

namespace quembra {
namespace {

using testing::TempFolder;

struct Expected {
    std::int32_t FeldNr = 0, Typ = 0, Laenge = 0, Dez = 0, Op = 0;
    double BerWert = 0;
    std::int32_t Rund = 0, Stellen = 0;
    std::string Konstante = {}, Beschreibung = {};
};

void expectField(const CFeldbeschreibung& d, const Expected& e, const std::string& name) {
    EXPECT_EQ(d.FeldNr, e.FeldNr) << name;
    EXPECT_EQ(d.Typ, e.Typ) << name;
    EXPECT_EQ(d.Laenge, e.Laenge) << name;
    EXPECT_EQ(d.Dez, e.Dez) << name;
    EXPECT_EQ(d.Op, e.Op) << name;
    EXPECT_DOUBLE_EQ(d.BerWert, e.BerWert) << name;
    EXPECT_EQ(d.Rund, e.Rund) << name;
    EXPECT_EQ(d.Stellen, e.Stellen) << name;
    EXPECT_EQ(d.GetKonstante(), e.Konstante) << name;
    EXPECT_EQ(d.GetBeschreibung(), e.Beschreibung) << name;
}

// Every row loads into a list that already holds a record, so each also shows that loading
// replaces the list.
TEST(LoadFeldbeschreibungen, ReadsEveryLineByTheTokenRules) {
    const std::string sixty(60, 'K');
    struct Case {
        const char* name;
        std::string file;
        std::vector<Expected> expected;
    };
    const Case cases[] = {
        {"editor line, all ten tokens", "2;1;8;2;4;100.;1;2;+1|-2;Betrag;\r\n",
         {{2, 1, 8, 2, 4, 100.0, 1, 2, "+1|-2", "Betrag"}}},
        {"empty line is an a/n field of length 0", "\n", {{}}},
        {"12abc reads 12, abc reads 0", "12abc;abc;6\n", {{12, 0, 6}}},
        {"blanks and signs before numbers", "  +7;1;-3\n", {{7, 1, -3}}},
        {"BerWert 1,5 reads 1", "1;1;6;2;3;1,5\n", {{1, 1, 6, 2, 3, 1.0}}},
        {"BerWert 1.5 reads 1.5", "1;1;6;2;3;1.5\n", {{1, 1, 6, 2, 3, 1.5}}},
        {"BerWert with exponent", "1;1;6;2;3;2.5e2x\n", {{1, 1, 6, 2, 3, 250.0}}},
        {"missing tokens read 0 or empty", "3;1\n", {{3, 1}}},
        {"tokens after the tenth are ignored", "1;0;5;0;0;0;0;0;K;B;X;Y\n", {{1, 0, 5, 0, 0, 0, 0, 0, "K", "B"}}},
        {"60-byte Konstante is cut to 50", "0;2;5;0;0;0;0;0;" + sixty + ";" + sixty + "\n",
         {{0, 2, 5, 0, 0, 0, 0, 0, std::string(50, 'K'), std::string(50, 'K')}}},
        {"last line without line end", "1;0;3\n2;0;4", {{1, 0, 3}, {2, 0, 4}}},
        {"file without lines", "", {}},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        const auto path = folder.write("case.dgm", c.file);
        std::vector<CFeldbeschreibung> list(1);
        list[0].FeldNr = 99;
        ASSERT_EQ(LoadFeldbeschreibungen(path, list), 1) << c.name;
        ASSERT_EQ(list.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < list.size(); ++i) expectField(list[i], c.expected[i], c.name);
    }
}

TEST(LoadFeldbeschreibungen, UnreadableFileGivesZeroAndAnEmptyList) {
    TempFolder folder;
    for (const auto& path : {folder / "missing.dgm", folder.path()}) {
        std::vector<CFeldbeschreibung> list(2);
        EXPECT_EQ(LoadFeldbeschreibungen(path, list), 0) << path;
        EXPECT_TRUE(list.empty()) << path;
    }
}

// Inside the Qt program LC_NUMERIC follows the user; the operand must still read with ".".
TEST(LoadFeldbeschreibungen, OperandIgnoresAGermanNumberLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_AT.UTF-8"), nullptr) << "LOCPATH must name the test locales";
    TempFolder folder;
    std::vector<CFeldbeschreibung> list;
    const int result = LoadFeldbeschreibungen(folder.write("op.dgm", "1;1;6;2;3;1.5\n"), list);
    std::setlocale(LC_NUMERIC, previous.c_str());
    ASSERT_EQ(result, 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_DOUBLE_EQ(list[0].BerWert, 1.5);
}

}  // namespace
}  // namespace quembra
