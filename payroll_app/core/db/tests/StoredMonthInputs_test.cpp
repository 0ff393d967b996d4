#include "payroll_app/core/db/StoredMonthInputs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<int, int>> Kinder(const std::vector<FamilienbonusKind>& kinder) {
    std::vector<std::pair<int, int>> born;
    for (const FamilienbonusKind& kind : kinder) born.emplace_back(kind.geburtsdatum, kind.prozent);
    return born;
}

}  // namespace

// The children a month keeps, "yyyymm:share;...", are taken only as the page "Kinder" enters them
// and the store writes them: a birth month from 1900 to the month itself, a share of 100 or 50, at
// most as many as the month holds. Any other text is damaged as a whole.
TEST(StoredMonthInputsTest, ChildrenAreTakenOnlyAsThePageEntersThem) {
    struct Case {
        const char* text;
        std::optional<std::vector<std::pair<int, int>>> read;
    };
    const std::vector<std::pair<int, int>> none;
    const Case cases[] = {
        {"", none},
        {"201503:100", std::vector<std::pair<int, int>>{{20150301, 100}}},
        {"200805:100;201511:50", std::vector<std::pair<int, int>>{{20080501, 100}, {20151101, 50}}},
        {"202605:50", std::vector<std::pair<int, int>>{{20260501, 50}}},
        {"202606:100", std::nullopt},         // born after the month
        {"201513:100", std::nullopt},         // no month
        {"201500:100", std::nullopt},
        {"189912:100", std::nullopt},
        {"201503:75", std::nullopt},          // no share the page has
        {"201503:0", std::nullopt},
        {"201503:100x", std::nullopt},
        {"201503:+100", std::nullopt},
        {"99999999999:100", std::nullopt},    // beyond an int
        {"2015030:100", std::nullopt},
        {"-20150:100", std::nullopt},
        {" 201503:100", std::nullopt},
        {"201503:100;", std::nullopt},
        {";201503:100", std::nullopt},
        {"201503", std::nullopt},
        {"201503:100;201503:100;201503:100;201503:100;201503:100;201503:100;201503:100;201503:100;201503:100;"
         "201503:100;201503:100",
         std::nullopt},  // eleven children
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto read = KinderOfStoredText(c.text, 202605);
        ASSERT_EQ(read.has_value(), c.read.has_value());
        if (read) {
            EXPECT_EQ(Kinder(*read), *c.read);
        }
    }
}

// A client SV group's rates a month keeps are taken only as the group's page enters them: rates of
// at most three digits and two decimals, flags 0 or 1, the Id of a client's code.
TEST(StoredMonthInputsTest, AnSvGroupsRatesAreTakenOnlyAsThePageEntersThem) {
    struct Case {
        const char* text;
        bool damaged;
    };
    const Case cases[] = {
        {"", false},
        {"1;18.07;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", false},
        {"1;-3.5;0;999.99;0;1;1;1;1;1;1;mit ; im Namen", false},
        {"1;nan;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", true},
        {"1;18.07;inf;21.23;21.23;0;0;1;0;1;1;Gruppe", true},
        {"1;18.07;17.07;1e300;21.23;0;0;1;0;1;1;Gruppe", true},
        {"1;18.07;17.07;21.23;1000;0;0;1;0;1;1;Gruppe", true},
        {"1;18.071;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", true},
        {"1;18.07;17.07;21.23;21.23;2;0;1;0;1;1;Gruppe", true},
        {"1;18.07;17.07;21.23;21.23;0;0;1;0;1;1", true},
        {"0;18.07;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", true},      // no code a group has
        {"99999999999;18.07;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", true},
        {"1; 18.07;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const StoredSvGruppe read = SvGruppeOfStoredText(c.text);
        EXPECT_EQ(read.damaged, c.damaged);
        EXPECT_EQ(read.gruppe.has_value(), !c.damaged && *c.text != '\0');
    }
    const StoredSvGruppe read = SvGruppeOfStoredText("1;-3.5;0;999.99;0;1;1;1;1;1;1;mit ; im Namen");
    ASSERT_TRUE(read.gruppe.has_value());
    EXPECT_EQ(read.gruppe->second.DNSV, -3.5);
    EXPECT_EQ(read.gruppe->second.DGSV, 999.99);
    EXPECT_EQ(read.gruppe->second.Text, "mit ; im Namen");
}

// The earlier bonuses and the two flags: a sum that is no number or below 0, a flag other than
// 0 or 1 is damaged and left out; the parts read right are taken.
TEST(StoredMonthInputsTest, EachDamagedPartIsLeftOutAndNamed) {
    StoredInputColumns row;
    row.jahr = 2026;
    row.monat = 5;
    row.kinder = "201503:100";
    row.praemieFreiBisher = {0, 0, 0, 1500, 0};
    row.svGruppe = "1;18.07;17.07;21.23;21.23;0;0;1;0;1;1;Gruppe";
    row.landarbeiter = 1;
    EXPECT_EQ(ReadStoredInputs(row).damaged, 0u);
    struct Case {
        const char* name;
        std::function<void(StoredInputColumns&)> damage;
        unsigned part;
    };
    const Case cases[] = {
        {"a bonus sum NaN", [](StoredInputColumns& r) { r.praemieFreiBisher[3] = std::nan(""); }, kStoredPraemien},
        {"a bonus sum infinite", [](StoredInputColumns& r) { r.praemieFreiBisher[1] = HUGE_VAL; }, kStoredPraemien},
        {"a bonus sum below 0", [](StoredInputColumns& r) { r.praemieFreiBisher[0] = -0.01; }, kStoredPraemien},
        {"the farm-worker flag 5", [](StoredInputColumns& r) { r.landarbeiter = 5; }, kStoredLandarbeiter},
        {"the farm-worker flag -1", [](StoredInputColumns& r) { r.landarbeiter = -1; }, kStoredLandarbeiter},
        {"the pensioner's relief 2", [](StoredInputColumns& r) { r.alterspensionPV = 2; }, kStoredAlterspensionPV},
        {"a child of share 75", [](StoredInputColumns& r) { r.kinder = "201503:75"; }, kStoredKinder},
        {"a rate NaN", [](StoredInputColumns& r) { r.svGruppe = "1;nan;0;0;0;0;0;0;0;0;0;G"; }, kStoredSvGruppe},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoredInputColumns damaged = row;
        c.damage(damaged);
        const StoredInputsRead read = ReadStoredInputs(damaged);
        EXPECT_EQ(read.damaged, c.part);
        EXPECT_EQ(read.kinder.empty(), c.part == kStoredKinder);
        EXPECT_EQ(read.svGruppe.has_value(), c.part != kStoredSvGruppe);
        EXPECT_EQ(read.praemieFreiBisher[3], c.part == kStoredPraemien ? 0 : 1500);
        EXPECT_EQ(read.landarbeiter, c.part == kStoredLandarbeiter ? 0 : 1);
    }
    // Before the Familienbonus Plus a month reads no children, whatever its text.
    row.jahr = 2018;
    row.kinder = "garbage";
    EXPECT_EQ(ReadStoredInputs(row).damaged, 0u);
}
