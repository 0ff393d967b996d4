#include "platform/report/ReportLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::report::Alignment;
using platform::report::CheckReportLayout;
using platform::report::Orientation;
using platform::report::PageSize;
using platform::report::ReadReportLayoutFile;
using platform::report::ReportLayout;

// Every report's job defines these before its own variables; its page frames define them again.
const std::vector<std::string> kHeaderVariables = {"Titel",      "Druckdatum", "Username",
                                                   "Firmenname", "FirmenOrt",  "Abrechnungszeitraum"};

std::vector<std::string> HeaderAnd(std::initializer_list<std::string> own) {
    std::vector<std::string> all = kHeaderVariables;
    all.insert(all.end(), own);
    return all;
}

// A layout file we ship and what the report printing through it defines.
struct ShippedLayout {
    const char* file;
    std::vector<std::string> variables;
    std::vector<std::string> fields;
    std::vector<std::string> amountFields;  // lined up on the right; the other fields are labels
};

void PrintTo(const ShippedLayout& shipped, std::ostream* os) { *os << shipped.file; }

const std::vector<ShippedLayout> kShippedLayouts = {
    {"tzabr.lst",
     HeaderAnd({"ATitel", "Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "Alleinverdiener", "SVNummer"}),
     {"BemCol1", "BemCol2", "BemCol3", "BemCol4"},
     {"BemCol2", "BemCol3", "BemCol4"}},
    {"tzdga.lst",
     HeaderAnd({"Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "Alleinverdiener", "SVNummer"}),
     {"BemCol1", "BemCol2", "BemCol3", "BemCol4", "BemCol5"},
     {"BemCol3", "BemCol4", "BemCol5"}},
    {"tzbemes.lst",
     HeaderAnd({"Name1", "Name2", "Strasse", "Plz", "Ort", "SVSymbol", "Alleinverdiener", "SVNummer"}),
     {"BemCol1", "BemCol2", "BemCol3", "BemCol4", "BemCol5"},
     {"BemCol2", "BemCol3", "BemCol4", "BemCol5"}},
    // The left value column carries the employer's cost amounts below the group "Gesamtkosten".
    {"tzjbn.lst",
     HeaderAnd({"Name1", "Name2", "Strasse", "Plz", "Ort"}),
     {"Spalte1", "Spalte2", "Spalte3", "Spalte4"},
     {"Spalte2", "Spalte4"}},
    {"tzdgg.lst",
     HeaderAnd({"Bagatell"}),
     {"BemCol1", "BemCol2", "BemCol3", "BemCol4", "BemCol5"},
     {"BemCol3", "BemCol4", "BemCol5"}},
};

class ShippedLayoutTest : public testing::TestWithParam<ShippedLayout> {
protected:
    // The layout as the program finds it beside its binaries.
    void SetUp() override {
        const char* binDir = std::getenv("TARV_BIN_DIR");
        ASSERT_NE(binDir, nullptr) << "TARV_BIN_DIR is not set; it must name the build's bin folder, "
                                      "where the build copies data/vorlagen.";
        const fs::path path = fs::path(binDir) / "vorlagen" / GetParam().file;
        std::string error;
        std::optional<ReportLayout> read = ReadReportLayoutFile(path, &error);
        ASSERT_TRUE(read.has_value()) << error;
        layout_ = std::move(*read);
    }

    const platform::report::TableColumn* Column(const std::string& field) const {
        const auto found = std::find_if(layout_.columns.begin(), layout_.columns.end(),
                                        [&field](const auto& c) { return c.field == field; });
        return found == layout_.columns.end() ? nullptr : &*found;
    }

    ReportLayout layout_;
};

TEST_P(ShippedLayoutTest, UsesOnlyWhatItsReportDefines) {
    const ShippedLayout& shipped = GetParam();
    EXPECT_EQ(CheckReportLayout(layout_, shipped.variables, shipped.fields), std::vector<std::string>{});
}

// A field the report fills but the layout leaves out would be lost on paper; one shown twice
// would print the same amount twice.
TEST_P(ShippedLayoutTest, ShowsEveryFieldOfItsReportOnce) {
    for (const std::string& field : GetParam().fields) {
        const auto shown = std::count_if(layout_.columns.begin(), layout_.columns.end(),
                                         [&field](const auto& c) { return c.field == field; });
        EXPECT_EQ(shown, 1) << field;
    }
}

TEST_P(ShippedLayoutTest, PrintsOnA4Portrait) {
    EXPECT_EQ(layout_.page.size, PageSize::A4) << "not A4";
    EXPECT_EQ(layout_.page.orientation, Orientation::Portrait) << "not portrait";
}

// Amounts are lined up on their last digit, labels read from the left (payslip detail labels
// keep their four leading blanks as an indent).
TEST_P(ShippedLayoutTest, AlignsAmountsRightAndLabelsLeft) {
    const ShippedLayout& shipped = GetParam();
    for (const std::string& field : shipped.fields) {
        const platform::report::TableColumn* column = Column(field);
        if (column == nullptr) continue;  // reported by ShowsEveryFieldOfItsReportOnce
        const bool amount =
            std::find(shipped.amountFields.begin(), shipped.amountFields.end(), field) != shipped.amountFields.end();
        EXPECT_EQ(column->align, amount ? Alignment::Right : Alignment::Left)
            << field << (amount ? " holds amounts: right-aligned" : " holds labels: left-aligned");
    }
}

INSTANTIATE_TEST_SUITE_P(Vorlagen, ShippedLayoutTest, testing::ValuesIn(kShippedLayouts),
                         [](const testing::TestParamInfo<ShippedLayout>& info) {
                             return fs::path(info.param.file).stem().string();
                         });

}  // namespace
