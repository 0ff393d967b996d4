// The employer report read back by the wage-slip module: every slip of a year's report carries the
// amounts that the L16 tab shows for the employee.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "payroll_app/wage_slips/CDGMExport.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/tests/DGMExportTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"
#include "shared/NumericHelpers.h"

namespace {

QDate Today() { return QDate(2019, 2, 15); }

// The slip's amounts beside the L16 view's value slot of the same box.
struct Box {
    const char* name;
    double (DGMLSatz::*get)() const;
    int slot;
};
constexpr Box kBoxes[] = {
    {"KZ 210", &DGMLSatz::GetKZ210, 0},
    {"Lohnsteuer insgesamt", &DGMLSatz::GetLStInsgesamt, 1},
    {"Lohnsteuer feste Saetze", &DGMLSatz::GetLStFesteSaetze, 2},
    {"KZ 260", &DGMLSatz::GetKZ260, 3},
    {"KZ 215", &DGMLSatz::GetKZ215, 4},
    {"KZ 220", &DGMLSatz::GetKZ220, 5},
    {"SV-Beitraege", &DGMLSatz::GetSVBeitraege, 6},
    {"KZ 225", &DGMLSatz::GetKZ225, 7},
    {"KZ 226", &DGMLSatz::GetKZ226, 8},
    {"KZ 230", &DGMLSatz::GetKZ230, 9},
    {"Pendlerpauschale", &DGMLSatz::GetPendlerpauschale, 10},
    {"freiwillige Beitraege", &DGMLSatz::GetFreiwilligeBeitraege, 11},
    {"feste Saetze", &DGMLSatz::GetBezuegeFesteSaetze, 12},
    {"KZ 243", &DGMLSatz::GetKZ243, 13},
    // The view forms taxable pay without showing it; with no future provision it is the report's.
    {"KZ 245", &DGMLSatz::GetKZ245, 14},
    {"Tarif", &DGMLSatz::GetSonstigeBezuegeTarif, 15},
    {"SV-Grundlage SZ", &DGMLSatz::GetSVGrundlageSZ, 16},
    {"Freibetrag 63", &DGMLSatz::GetFreibetrag63, 17},
    {"steuerfrei 26", &DGMLSatz::GetSteuerfrei26, 18},
    {"MV-Grundlage", &DGMLSatz::GetMVGrundlage, 20},
    {"MV-Betrag", &DGMLSatz::GetMVBetrag, 21},
    {"sonstige steuerfrei", &DGMLSatz::GetSonstigeSteuerfrei, 23},
};

// A client with three employees and stored months in 2003, 2010 and 2018:
// - Gruber, salaried since 2002, 2,400.00 a month, holiday pay in June and Christmas pay in
//   November of a month's pay each, a union fee of 12.00 a month;
// - Huber, entered on 15.03.2003, sole earner, 1,500.00 a month from March, in the provision fund;
// - Lang, 1,000.00 in January and the 1,150.00 overpaid before paid back in February, so that her
//   year comes out negative.
class DGMExportRoundTripTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        SetBakeryClient();
        gruber = AddEmployee("Gruber", [](CAdrRs& adr) {
            adr.Name2 = "Hans";
            adr.Svnummer = "1234010170";
            adr.Eintritt = "01.01.2002";
        });
        huber = AddEmployee("Huber", [](CAdrRs& adr) {
            adr.Name2 = "Eva";
            adr.Svnummer = "2345020280";
            adr.Eintritt = "15.03.2003";
            adr.Alleinverdiener = 1;
        });
        lang = AddEmployee("Lang", [](CAdrRs& adr) {
            adr.Name2 = "Ida";
            adr.Svnummer = "3456030390";
            adr.Eintritt = "01.01.2002";
        });
        for (const int year : {2003, 2010, 2018}) {
            for (int month = 1; month <= 12; ++month) {
                StoreWith(gruber, year, month, 2400, [month](CTarvCalc& c) {
                    if (month == 6) c.SZVarTab000 = 2400;
                    if (month == 11) c.SZVarTab001 = 2400;
                    c.Gewerkschaft = 12;
                });
            }
            for (int month = 3; month <= 12; ++month) {
                StoreWith(huber, year, month, 1500, [](CTarvCalc& c) { c.Alleinverdiener = 1; });
            }
            StoreMonth(lang, year, 1, 1000);
            StoreMonth(lang, year, 2, -1150);
        }
        platform::dao::Statement join = g_Db.GetDatabase().prepare(
            "UPDATE Berechnungsbasis SET MVKasse = 1, MVAbJahr = 2003, MVAbMonat = 3, MVAbTag = 15 WHERE AdrId = ?");
        join.bind(1, platform::dao::Value(static_cast<std::int64_t>(huber)));
        join.step();
    }

    // Stores a month as the calculation window would after the change.
    void StoreWith(long adrId, int year, int month, double pay, const std::function<void(CTarvCalc&)>& change) {
        CTarvCalc c = StoreMonth(adrId, year, month, pay);
        change(c);
        c.CalcMonat();
        CalculationRecords records = ProgramCalculationRecords();
        ASSERT_TRUE(StoreCalculation(adrId, c, records));
    }

    // The year's report of all employees, as the dialog writes it.
    std::filesystem::path Export(int year) {
        CDGMExport dialog(year, &Today, frame);
        dialog.findChild<QLineEdit*>("ausgabeverzeichnis")->setText(QString::fromStdString(output.path().string()));
        dialog.findChild<QCheckBox*>("alleDienstnehmer")->click();
        dialog.findChild<QPushButton*>("erstellen")->click();
        return output / ("L012" + std::to_string(year) + ".ASC");
    }

    // The L16 view's value slots of the employee for the program's year.
    std::vector<double> ViewSlots(long adrId, int year) {
        EXPECT_TRUE(g_AdrRs.FindById(adrId, false));
        CL16View view(g_Calc, ProgramCalculationRecords());
        view.FillForm(year);
        return {std::begin(view.m_dWert), std::end(view.m_dWert)};
    }

    long gruber = 0, huber = 0, lang = 0;
    TempFolder output;
    QuembraBoxesToScript boxes;
};

}  // namespace

TEST_F(DGMExportRoundTripTest, EveryImportedSlipCarriesTheAmountsOfTheL16View) {
    struct Case {
        int year;
        int layout;
    };
    const Case cases[] = {{2003, dgm::kLayout1003}, {2010, dgm::kLayout2003}, {2018, dgm::kLayout2003}};
    const std::map<std::string, long> bySvnummer = {{"1234010170", gruber}, {"2345020280", huber}, {"3456030390", lang}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ChoosePeriod(12, c.year);
        messages.clear();
        const std::filesystem::path report = Export(c.year);
        ASSERT_EQ(messages.texts().size(), 1u);
        ASSERT_NE(messages.texts()[0].find("3 Dienstnehmer von 3"), std::string::npos) << messages.texts()[0];
        messages.clear();

        CDGMIO io;
        ASSERT_TRUE(io.ReadTransferFile(report)) << ReadBytes(report);
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(io.m_nLayout, c.layout);
        EXPECT_EQ(io.m_nJahr, c.year);
        ASSERT_EQ(io.m_ISaetze.size(), 1u);
        EXPECT_EQ(io.m_ISaetze[0].GetJahr(), c.year);
        EXPECT_EQ(io.m_ISaetze[0].GetName(), "Baeckerei Lenz");
        ASSERT_EQ(io.m_LSaetze.size(), 3u);
        for (const DGMLSatz& slip : io.m_LSaetze) {
            const std::string svnummer = slip.GetVersNr() + slip.GetGebDatum();
            SCOPED_TRACE(svnummer);
            ASSERT_EQ(bySvnummer.count(svnummer), 1u);
            const long id = bySvnummer.at(svnummer);
            const std::vector<double> view = ViewSlots(id, c.year);
            for (const Box& box : kBoxes) {
                EXPECT_NEAR((slip.*box.get)(), RoundValue(view[static_cast<std::size_t>(box.slot)], 2), 0.001)
                    << box.name;
            }
            // The general contribution base has a place in the layout of 2003 only.
            EXPECT_NEAR(slip.GetAllgBeitragsgrundlage(), c.layout == dgm::kLayout1003 ? RoundValue(view[19], 2) : 0.0,
                        0.001);
            EXPECT_EQ(slip.GetJahr(), c.year);
            EXPECT_EQ(slip.GetAVAB(), id == huber ? "1" : "0");
            EXPECT_EQ(slip.GetFinanzamtNr(), 7);
            EXPECT_EQ(slip.GetSteuerNr(), 1234567);
            // Not vacuous: special payments, a union fee, the provision fund and a negative year are among
            // them.
            if (id == gruber) {
                EXPECT_GT(slip.GetSVGrundlageSZ(), 0);
                EXPECT_GT(slip.GetFreiwilligeBeitraege(), 0);
            }
            if (id == huber) {
                EXPECT_GT(slip.GetMVGrundlage(), 0);
            }
            if (id == lang) {
                EXPECT_LT(slip.GetKZ210(), 0);
            }
        }
    }
}
