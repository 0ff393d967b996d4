#include "tax_engine/CQELParamBundeslaender.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

#include "tax_engine/tests/ErrorText.h"
#include "tax_engine/tests/TestFolder.h"

TEST(CQELParamBundeslaender, FederalStateFromPostcode) {
    struct Case { int postcode; int state; };
    const Case cases[] = {
        {1010, 9}, {1000, 9}, {1999, 9}, {2000, 3}, {3999, 3}, {4000, 4}, {5020, 5}, {6020, 7}, {6699, 7},
        {6700, 8}, {6900, 8}, {7000, 1}, {8010, 6}, {9020, 2}, {9899, 2}, {9900, 7}, {9999, 7},
        {999, -1}, {10000, -1}, {0, -1}, {-1010, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(CQELParamBundeslaender::GetBundeslandFromPlz(c.postcode), c.state) << c.postcode;
}

TEST(CQELParamBundeslaender, ParsesRecordsInFileOrder) {
    struct Case { const char* name; const char* text; std::vector<std::pair<int, std::string>> states; };
    const Case cases[] = {
        {"two records", "9\tWien\n1\tBurgenland\n", {{9, "Wien"}, {1, "Burgenland"}}},
        {"blanks stay in a name", "3\tNieder\xF6sterreich und Wien\n", {{3, "Nieder\xC3\xB6sterreich und Wien"}}},
        {"last record lacks its name", "9\tWien\n2", {{9, "Wien"}, {2, ""}}},
        {"empty text", "\r\n", {}},
    };
    for (const Case& c : cases) {
        const auto states = CQELParamBundeslaender::ParseBundeslaender(c.text, "QELBland.dat");
        ASSERT_EQ(states.size(), c.states.size()) << c.name;
        auto expected = c.states.begin();
        for (const auto& state : states) {
            EXPECT_EQ(state.Nummer, expected->first) << c.name;
            EXPECT_EQ(state.Name, expected->second) << c.name;
            ++expected;
        }
    }
}

TEST(CQELParamBundeslaender, RefusesNumbersOutsideTheStates) {
    for (const char* text : {"0\tNirgendwo\n", "10\tNirgendwo\n", "Wien\t9\n"}) {
        EXPECT_NE(errorText([&] { CQELParamBundeslaender::ParseBundeslaender(text, "QELBland.dat"); })
                      .find("FileCrypt ERROR: File QELBland.dat holds no valid parameters: record 1, federal-state number"),
                  std::string::npos)
            << text;
    }
}

TEST(CQELParamBundeslaender, ShippedFileHoldsTheNineStates) {
    TestFolder folder;
    CQELParamBundeslaender table;
    table.SetPathBundeslaender(folder.copyShipped("QELBland.dat"));
    ASSERT_TRUE(table.RetrieveBundeslaender());
    const char* names[] = {"Burgenland", "K\xC3\xA4rnten", "Nieder\xC3\xB6sterreich", "Ober\xC3\xB6sterreich",
                           "Salzburg", "Steiermark", "Tirol", "Vorarlberg", "Wien"};
    ASSERT_EQ(table.GetContBundesLaender().size(), std::size(names));
    int number = 1;
    for (const auto& state : table.GetContBundesLaender()) {
        EXPECT_EQ(state.Nummer, number);
        EXPECT_EQ(state.Name, names[number - 1]);
        ++number;
    }
}

TEST(CQELParamBundeslaender, FailedRetrievalKeepsTheList) {
    TestFolder folder;
    CQELParamBundeslaender table;
    table.SetPathBundeslaender(folder.copyShipped("QELBland.dat"));
    ASSERT_TRUE(table.RetrieveBundeslaender());

    const std::string altered = folder.copyFixture("broken_altered_body.dat");
    table.SetPathBundeslaender(altered);
    EXPECT_NE(errorText([&] { table.RetrieveBundeslaender(); }).find("FileCrypt ERROR: File " + altered + " holds no valid parameters"),
              std::string::npos);
    EXPECT_EQ(table.GetContBundesLaender().size(), 9u);

    table.SetPathBundeslaender(folder.file("missing.dat"));
    EXPECT_EQ(errorText([&] { table.RetrieveBundeslaender(); }),
              "FileCrypt ERROR: Cannot open File " + folder.file("missing.dat") + "!");
    EXPECT_EQ(table.GetContBundesLaender().size(), 9u);
}
