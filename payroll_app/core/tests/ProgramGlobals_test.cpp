#include "payroll_app/core/ProgramGlobals.h"

#include <gtest/gtest.h>

#include <string>

#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"

namespace {

// Leaves the program's objects as the static set-up built them.
class ProgramGlobalsTest : public ::testing::Test {
protected:
    ~ProgramGlobalsTest() override {
        g_SVSymboleRs.DoClose(false);
        g_Db.Close(false);
        g_IniFile = CIniFile();
        g_Calc = CTarvCalc(&g_CalcEnvironment);
        g_AdrRs.ResetFields();
    }

    TempFolder folder;
    platform::ui::ScriptedMessages messages;
};

}  // namespace

TEST_F(ProgramGlobalsTest, TheCalculatorsAndTheEmployeeTableReadTheSettingsObject) {
    g_IniFile.m_nSvSymbol = 20;
    g_IniFile.m_nUeberteiler = 167;
    g_IniFile.m_nMehrteiler = 160;
    g_IniFile.m_nBundesland = 0;
    g_IniFile.m_strDZ = "0,45";
    for (CTarvCalc* calc : {&g_Calc, &g_CalcJahr}) {
        calc->SetAbrechnungsjahr(2018);
        calc->SetAbrechnungsmonat(3);
        calc->Reset();
        EXPECT_EQ(calc->SvSymbol, 20);
        EXPECT_DOUBLE_EQ(calc->Ueberstundenteiler, 167);
        EXPECT_DOUBLE_EQ(calc->Mehrstundenteiler, 160);
        EXPECT_DOUBLE_EQ(calc->GetDZProzent(0), 0.45);
    }
    // A fresh employee row takes the default symbol and the client's new-business flag.
    g_IniFile.m_nNeufoeg = 1;
    g_AdrRs.ResetFields();
    EXPECT_EQ(g_AdrRs.Svsymbol, 20);
    EXPECT_EQ(g_AdrRs.NeuFoeg, 1);

    // A copy, as the dialogs make one, keeps reading the program's settings.
    CTarvCalc copy = g_Calc;
    g_IniFile.m_nUeberteiler = 150;
    copy.Reset();
    EXPECT_DOUBLE_EQ(copy.Ueberstundenteiler, 150);
}

TEST_F(ProgramGlobalsTest, UserSymbolsComeFromTheOpenSvSymbolTable) {
    g_Calc.SetAbrechnungsjahr(2018);
    g_Calc.SetAbrechnungsmonat(1);
    std::string text;
    EXPECT_EQ(GetSVSymbolText(text, 1001, g_Calc), "frei definiert");  // no database yet

    ASSERT_TRUE(g_Db.Open(folder / "Tarv003.mdb"));
    g_SVSymboleRs.SetDatabase(g_Db);
    ASSERT_TRUE(g_SVSymboleRs.CheckTable());
    ASSERT_TRUE(g_SVSymboleRs.OpenTable());
    g_SVSymboleRs.ResetFields();
    g_SVSymboleRs.Text = "Bau eigen";
    g_SVSymboleRs.SW = 1;
    ASSERT_TRUE(g_SVSymboleRs.AddRecord(true));

    EXPECT_EQ(GetSVSymbolText(text, 1001, g_Calc), "Bau eigen");
    EXPECT_EQ(g_Calc.IsBauarbeiter(1001), 1);

    g_SVSymboleRs.DoClose(true);
    EXPECT_EQ(GetSVSymbolText(text, 1001, g_Calc), "frei definiert");
    EXPECT_TRUE(messages.texts().empty());
}
