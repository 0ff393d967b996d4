#include "tax_engine/CQELParamSVSaetze.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tax_engine/CQELParamSVGruppen.h"
#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

namespace {

// Exposes the side-group list, which only the payroll case reads.
class RateTable : public CQELParamSVSaetze {
public:
    std::vector<std::string> sideGroups() const {
        std::vector<std::string> groups;
        for (const auto& rate : m_svNebensaetze) groups.push_back(rate.Gruppe);
        return groups;
    }
    std::vector<std::string> mainTexts() const {
        std::vector<std::string> texts;
        for (const auto& rate : GetContSVSaetze()) texts.push_back(rate.Text);
        return texts;
    }
};

}  // namespace

TEST(CQELParamSVSaetze, RetrievesMainEntriesOfBothKeysAndSideEntriesOfKey1) {
    TestFolder folder;
    RateTable table;
    table.SetPathSVSaetze(folder.copyFixture("sv_rates_main.dat"));
    table.SetPathSVNebensaetze(folder.copyFixture("sv_rates_side.dat"));
    EXPECT_TRUE(table.RetrieveSVSaetze(2018, 1));
    EXPECT_EQ(table.mainTexts(), (std::vector<std::string>{"Arbeiter 2018", "Angestellte 2018"}));
    EXPECT_EQ(table.sideGroups(), (std::vector<std::string>{"KU", "WF"}));

    const auto& worker = table.GetContSVSaetze().front();
    EXPECT_EQ(worker.Schluessel1, 2018);
    EXPECT_EQ(worker.Schluessel2, 1);
    EXPECT_EQ(worker.Gruppe, "A1");
    EXPECT_DOUBLE_EQ(worker.HBemessungTag, 171.0);
    EXPECT_DOUBLE_EQ(worker.Prozent, 18.12);
    EXPECT_DOUBLE_EQ(worker.SZProzent, 17.12);
    EXPECT_DOUBLE_EQ(worker.DGProzent, 21.38);
    EXPECT_DOUBLE_EQ(worker.DGSZProzent, 20.88);
    EXPECT_DOUBLE_EQ(worker.MBemessungTag, 14.67);
}

TEST(CQELParamSVSaetze, WithoutMainEntriesTheSideFileIsNotOpened) {
    TestFolder folder;
    RateTable table;
    table.SetPathSVSaetze(folder.copyFixture("sv_rates_main.dat"));
    table.SetPathSVNebensaetze(folder.file("missing.dat"));
    EXPECT_FALSE(table.RetrieveSVSaetze(2016, 1));
    EXPECT_TRUE(table.GetContSVSaetze().empty());
    EXPECT_TRUE(table.sideGroups().empty());
}

TEST(CQELParamSVSaetze, AFailingSideFileKeepsBothLists) {
    TestFolder folder;
    RateTable table;
    table.SetPathSVSaetze(folder.copyFixture("sv_rates_main.dat"));
    table.SetPathSVNebensaetze(folder.copyFixture("sv_rates_side.dat"));
    ASSERT_TRUE(table.RetrieveSVSaetze(2018, 1));

    table.SetPathSVNebensaetze(folder.file("missing.dat"));
    EXPECT_EQ(errorText([&] { table.RetrieveSVSaetze(2017, 1); }),
              "FileCrypt ERROR: Cannot open File " + folder.file("missing.dat") + "!");
    EXPECT_EQ(table.mainTexts(), (std::vector<std::string>{"Arbeiter 2018", "Angestellte 2018"}));
    EXPECT_EQ(table.sideGroups(), (std::vector<std::string>{"KU", "WF"}));
}

TEST(CQELParamSVGruppen, RetrievesEveryGroup) {
    TestFolder folder;
    CQELParamSVGruppen table;
    table.SetPathSVGruppen(folder.copyFixture("sv_groups.dat"));
    ASSERT_TRUE(table.RetrieveSVGruppen());
    std::vector<std::string> rows;
    for (const auto& group : table.GetContSVGruppen()) {
        rows.push_back(std::to_string(group.Nummer) + "|" + group.Schluessel + "|" + group.Text);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"1|A1|Arbeiter", "2|A2|Angestellte", "3|L1|Lehrling Arbeiter"}));
}
