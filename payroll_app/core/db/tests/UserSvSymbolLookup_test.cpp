#include "payroll_app/core/db/UserSvSymbolLookup.h"

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

namespace {

// The program's way to the client's symbols: through the one SVSymbole record set.
class TableEnvironment : public CalcEnvironment {
public:
    explicit TableEnvironment(CSVSymboleRs& rs) : rs_(rs) {}
    CalcSettings Settings() const override { return {}; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override { return LookUpUserSvSymbol(rs_, id); }

private:
    CSVSymboleRs& rs_;
};

}  // namespace

TEST(UserSvSymbolLookup, UserCodesAreFoundThroughTheTable) {
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    CDb db;
    ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
    CSVSymboleRs rs;
    rs.SetDatabase(db);
    ASSERT_TRUE(rs.CheckTable());
    ASSERT_TRUE(rs.OpenTable());
    const struct {
        const char* text;
        std::int32_t sw;
    } rows[] = {{"Bau eigen", 1}, {"Gelöscht", 0}, {"Büro eigen", 0}};
    for (const auto& row : rows) {
        rs.ResetFields();
        rs.Text = row.text;
        rs.SW = row.sw;
        rs.KU = 1;
        rs.DGSV = 21.7;
        ASSERT_TRUE(rs.AddRecord(true));
    }
    ASSERT_TRUE(rs.FindById(2, false));
    ASSERT_TRUE(rs.DoDelete(true));

    TableEnvironment environment(rs);
    CTarvCalc calc(&environment);
    calc.SetAbrechnungsjahr(2018);
    calc.SetAbrechnungsmonat(1);
    std::string text;
    EXPECT_EQ(GetSVSymbolIndex(1001, calc.ParamZeitraum), 1001);
    EXPECT_EQ(GetSVSymbolText(text, 1001, calc), "Bau eigen");
    EXPECT_EQ(GetSVSymbolText(text, 1003, calc), "Büro eigen");
    EXPECT_EQ(rs.Id, 3);  // the lookup leaves the symbol's row in the buffer
    EXPECT_EQ(GetSVSymbolText(text, 1002, calc), "frei definiert");
    EXPECT_EQ(calc.IsBauarbeiter(1001), 1);
    EXPECT_EQ(calc.IsBauarbeiter(1003), 0);
    EXPECT_EQ(calc.IsBauarbeiter(1002), 0);

    const std::optional<UserSvSymbol> symbol = LookUpUserSvSymbol(rs, 1);
    ASSERT_TRUE(symbol);
    EXPECT_EQ(symbol->KU, 1);
    EXPECT_DOUBLE_EQ(symbol->DGSV, 21.7);
    EXPECT_TRUE(messages.texts().empty());
}
