// The employer report read back by the wage-slip module: every slip of a year's report carries the
// amounts that the L16 tab shows for the employee.

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/StoreCalculation.h"
#include "payroll_app/reports/CL16View.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "payroll_app/wage_slips/CDGMExport.h"
#include "payroll_app/wage_slips/CDGMIO.h"
#include "payroll_app/wage_slips/CDGML16View.h"
#include "payroll_app/wage_slips/DGMFields.h"
#include "payroll_app/wage_slips/tests/DGMExportTestSupport.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/RecordingPrinter.h"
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

// A client with employees and stored months in 2001, 2002, 2003, 2010, 2015 and 2018:
// - Gruber, a salaried man since 2001, 2,400.00 a month (33,000 schilling in 2001), holiday pay in
//   June and Christmas pay in November of a month's pay each, a union fee of 12.00 a month;
// - Huber, a salaried woman, entered on 15.03.2003, sole earner, 1,500.00 a month from March (from
//   2003), in the provision fund;
// - Lang, a worker, woman, 1,000.00 in January and the 1,150.00 overpaid before paid back in
//   February, so that her year comes out negative;
// - Moser, a salaried man, only in 2018: 2,000.00 a month in the provision fund and in December a
//   notice compensation of 3,000.00 for 30 days, so that his SV period runs into 2019.
class DGMExportRoundTripTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        SetBakeryClient();
        gruber = AddEmployee("Gruber", [](CAdrRs& adr) {
            adr.Name2 = "Hans";
            adr.Svnummer = "1234010170";
            adr.Eintritt = "01.01.2001";
            adr.SozStellung = 2;
            adr.Geschlecht = 0;
        });
        huber = AddEmployee("Huber", [](CAdrRs& adr) {
            adr.Name2 = "Eva";
            adr.Svnummer = "2345020280";
            adr.Eintritt = "15.03.2003";
            adr.Alleinverdiener = 1;
            adr.SozStellung = 2;
            adr.Geschlecht = 1;
        });
        lang = AddEmployee("Lang", [](CAdrRs& adr) {
            adr.Name2 = "Ida";
            adr.Svnummer = "3456030390";
            adr.Eintritt = "01.01.2001";
            adr.SozStellung = 1;
            adr.Geschlecht = 1;
        });
        moser = AddEmployee("Moser", [](CAdrRs& adr) {
            adr.Name2 = "Karl";
            adr.Svnummer = "4567040490";
            adr.Eintritt = "01.01.2017";
            adr.SozStellung = 2;
            adr.Geschlecht = 0;
        });
        for (const int year : kYears) {
            const double pay = year < 2002 ? 33000 : 2400;
            for (int month = 1; month <= 12; ++month) {
                StoreWith(gruber, year, month, pay, [month, pay](CTarvCalc& c) {
                    if (month == 6) c.SZVarTab000 = pay;
                    if (month == 11) c.SZVarTab001 = pay;
                    c.Gewerkschaft = 12;
                });
            }
            if (year >= 2003) {
                for (int month = 3; month <= 12; ++month) {
                    StoreWith(huber, year, month, 1500, [](CTarvCalc& c) { c.Alleinverdiener = 1; });
                }
            }
            StoreMonth(lang, year, 1, 1000);
            StoreMonth(lang, year, 2, -1150);
        }
        for (int month = 1; month <= 11; ++month) StoreMonth(moser, 2018, month, 2000);
        StoreWith(moser, 2018, 12, 2000, [](CTarvCalc& c) {
            c.Kueent = 3000;
            c.KueentTage = 30;
        });
        JoinFund(huber, 2003, 3, 15);
        JoinFund(moser, 2018, 1, 1);
    }

    void JoinFund(long adrId, int year, int month, int day) {
        platform::dao::Statement join = g_Db.GetDatabase().prepare(
            "UPDATE Berechnungsbasis SET MVKasse = 1, MVAbJahr = ?, MVAbMonat = ?, MVAbTag = ? WHERE AdrId = ?");
        join.bind(1, platform::dao::Value(static_cast<std::int64_t>(year)));
        join.bind(2, platform::dao::Value(static_cast<std::int64_t>(month)));
        join.bind(3, platform::dao::Value(static_cast<std::int64_t>(day)));
        join.bind(4, platform::dao::Value(static_cast<std::int64_t>(adrId)));
        join.step();
        // His months count as billed with the fund: as months stored before they kept their
        // results, they are computed from the inputs they keep.
        g_Db.GetDatabase().execute("UPDATE Berechnungsergebnis SET Ergebnisse = NULL WHERE AdrId = " +
                                   std::to_string(adrId));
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

    // The program's calculator standing in `year`. The main window's year box starts with 2002, so
    // a report of 2001 is held against a copy set to that year, as the program stood then.
    const CTarvCalc& ProgramCalc(int year) {
        if (year >= 2002) {
            EXPECT_EQ(g_Calc.Jahr, year);
            return g_Calc;
        }
        before2002 = g_Calc;
        before2002.SetAbrechnungsjahr(year);
        return before2002;
    }

    // The L16 view's value slots of the employee for the year.
    std::vector<double> ViewSlots(long adrId, int year) {
        EXPECT_TRUE(g_AdrRs.FindById(adrId, false));
        CL16View view(ProgramCalc(year), ProgramCalculationRecords());
        view.FillForm(year);
        return {std::begin(view.m_dWert), std::end(view.m_dWert)};
    }

    // The year's report read into the module: from 2002 as the module reads a transfer file; the
    // module reads no file before 2002, so the records of 2001 go in as a project brings them.
    void ReadReport(int year, CDGMIO& io) {
        const std::filesystem::path report = Export(year);
        if (year >= 2002) {
            ASSERT_TRUE(io.ReadTransferFile(report)) << ReadBytes(report);
            return;
        }
        const std::string bytes = ReadBytes(report);
        std::size_t start = 0;
        int slips = 0;
        while (start < bytes.size()) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            start = end + 2;
            if (line.starts_with("I")) {
                DGMISatz employer;
                ASSERT_TRUE(employer.SetSatz(dgm::kLayout2001, year, 1 << 16, line));
                io.m_ISaetze.push_back(employer);
            } else if (line.starts_with("L")) {
                DGMLSatz slip;
                ASSERT_TRUE(slip.SetSatz(dgm::kLayout2001, (1 << 16) | ++slips, line));
                io.m_LSaetze.push_back(slip);
            }
        }
        io.m_nLayout = dgm::kLayout2001;
        io.m_nJahr = year;
    }

    // The program's L16 view of the employee for the year the program stands in, laid out afresh.
    std::unique_ptr<CL16View> ProgramView(long adrId, int year) {
        EXPECT_TRUE(g_AdrRs.FindById(adrId, false));
        auto view = std::make_unique<CL16View>(ProgramCalc(year), ProgramCalculationRecords());
        view->resize(1200, 900);
        view->LayoutForm(year);
        view->FillForm(year);
        return view;
    }

    long IdOf(const DGMLSatz& slip) const {
        const std::map<std::string, long> bySvnummer = {
            {"1234010170", gruber}, {"2345020280", huber}, {"3456030390", lang}, {"4567040490", moser}};
        const auto found = bySvnummer.find(slip.GetVersNr() + slip.GetGebDatum());
        return found == bySvnummer.end() ? 0 : found->second;
    }

    static constexpr int kYears[] = {2001, 2002, 2003, 2010, 2015, 2018};

    long gruber = 0, huber = 0, lang = 0, moser = 0;
    CTarvCalc before2002;
    TempFolder output;
    QuembraBoxesToScript boxes;
};

}  // namespace

TEST_F(DGMExportRoundTripTest, EveryImportedSlipCarriesTheAmountsOfTheL16View) {
    struct Case {
        int year;
        int layout;
        std::size_t employees;
    };
    // In 2018 Moser's notice compensation runs into 2019: the report writes his second line.
    const Case cases[] = {{2003, dgm::kLayout1003, 3}, {2010, dgm::kLayout2003, 3}, {2018, dgm::kLayout2003, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        ChoosePeriod(12, c.year);
        messages.clear();
        const std::filesystem::path report = Export(c.year);
        ASSERT_EQ(messages.texts().size(), 1u);
        const std::string count = std::to_string(c.employees);
        ASSERT_NE(messages.texts()[0].find(count + " Dienstnehmer von " + count), std::string::npos)
            << messages.texts()[0];
        messages.clear();

        CDGMIO io;
        ASSERT_TRUE(io.ReadTransferFile(report)) << ReadBytes(report);
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(io.m_nLayout, c.layout);
        EXPECT_EQ(io.m_nJahr, c.year);
        ASSERT_EQ(io.m_ISaetze.size(), 1u);
        EXPECT_EQ(io.m_ISaetze[0].GetJahr(), c.year);
        EXPECT_EQ(io.m_ISaetze[0].GetName(), "Baeckerei Lenz");
        ASSERT_EQ(io.m_LSaetze.size(), c.employees);
        double fundBase = 0, fundContribution = 0;
        for (const DGMLSatz& slip : io.m_LSaetze) {
            SCOPED_TRACE(slip.GetVersNr() + slip.GetGebDatum());
            const long id = IdOf(slip);
            ASSERT_NE(id, 0);
            const std::vector<double> view = ViewSlots(id, c.year);
            fundBase += RoundValue(view[20], 2);
            fundContribution += RoundValue(view[21], 2);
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
            if (id == moser) {
                // The next-year part counts in the year's fund base: 12 x 2,000.00 + 3,000.00.
                EXPECT_NEAR(slip.GetMVGrundlage(), 27000.00, 0.001);
                EXPECT_NEAR(slip.GetMVBetrag(), 413.10, 0.001);
            }
        }

        // The fund block (from 2007) accounts for every contribution of the year: this year's
        // records and the record of the part that runs into the next year.
        if (c.year < 2007) continue;
        double recordedBase = 0, recordedContribution = 0;
        int fundRecords = 0;
        const std::string bytes = ReadBytes(report);
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            start = end + 2;
            if (!line.starts_with("45") || line.size() != 77) continue;
            ++fundRecords;
            recordedBase += std::stod(line.substr(55, 11)) / 100;
            recordedContribution += std::stod(line.substr(66, 11)) / 100;
            if (line.substr(6, 10) == "4567040490" && line.substr(2, 4) == "2019") {
                EXPECT_NEAR(std::stod(line.substr(55, 11)) / 100, 3000.00, 0.001);
                EXPECT_NEAR(std::stod(line.substr(66, 11)) / 100, 45.90, 0.001);
            }
        }
        EXPECT_EQ(fundRecords, static_cast<int>(c.employees) + (c.year == 2018 ? 1 : 0));
        EXPECT_NEAR(recordedBase, fundBase, 0.005);
        EXPECT_NEAR(recordedContribution, fundContribution, 0.005);
    }
}

namespace {

// Where the months stand in a record of the report: a date JJJJMMTT, a period TTMM or a pair of
// months; the layouts of 2002 and 2003 put the slip's and the employer's fields further left.
// An employee outside the fund has a fund record without months or amounts.
std::vector<std::size_t> MonthOffsets(const std::string& line, int year) {
    const bool before2004 = year < 2004;
    if ((line.starts_with("45") || line.starts_with("46")) && line.size() == 77) {
        const bool outside = line.substr(51, 4) == "    " && line.find_first_not_of('0', 55) == std::string::npos;
        return outside ? std::vector<std::size_t>{} : std::vector<std::size_t>{51, 53};
    }
    if (line.starts_with("SB")) return {51, 53};  // first and last month
    if (line.starts_with("L1")) return before2004 ? std::vector<std::size_t>{101, 105} : std::vector<std::size_t>{121, 125};
    if (line.starts_with("I")) return {before2004 ? 52u : 72u};
    if (line.starts_with("F0")) return {10};
    if (line.starts_with("S0")) return {15};
    if (line.starts_with("A0")) return {17};
    return {};
}

}  // namespace

// Every record of the report writes each month as two digits, the fund record of the part that
// runs into the next year among them.
TEST_F(DGMExportRoundTripTest, EveryRecordWritesItsMonthsAsTwoDigits) {
    static const QRegularExpression month(QStringLiteral("^(0[1-9]|1[0-2])$"));
    for (const int year : {2003, 2010, 2018}) {
        SCOPED_TRACE(year);
        ChoosePeriod(12, year);
        const std::string bytes = ReadBytes(Export(year));
        std::set<std::string> kinds;
        bool nextYearFund = false;
        for (std::size_t start = 0; start < bytes.size();) {
            std::size_t end = bytes.find("\r\n", start);
            if (end == std::string::npos) end = bytes.size();
            const std::string line = bytes.substr(start, end - start);
            start = end + 2;
            SCOPED_TRACE(line.substr(0, 60));
            const std::vector<std::size_t> offsets = MonthOffsets(line, year);
            if (offsets.empty()) continue;
            kinds.insert(line.starts_with("I") ? "I" : line.substr(0, 2));
            if (line.starts_with("45") && line.substr(2, 4) == "2019") nextYearFund = true;
            for (const std::size_t at : offsets) {
                ASSERT_LE(at + 2, line.size());
                EXPECT_TRUE(month.match(QString::fromStdString(line.substr(at, 2))).hasMatch())
                    << "\"" << line.substr(at, 2) << "\" at " << at + 1;
            }
        }
        const std::set<std::string> expected =
            year < 2004 ? std::set<std::string>{"I", "L1"} : std::set<std::string>{"F0", "I", "L1", "S0", "SB", "A0", "45"};
        EXPECT_EQ(kinds, expected);
        EXPECT_EQ(nextYearFund, year == 2018);
    }
}

namespace {

// Where a Kennzahl's amount stands: beside its label, in the value column of the label's row. A
// label that changed its wording or column over the years is given in each form.
struct Place {
    const char* label;
    int labelColumn, valueColumn;
};
struct Kennzahl {
    const char* name;
    std::vector<Place> places;
    int fromYear = 0;  // the forms before have no box for it
};

const std::vector<Kennzahl>& Kennzahlen() {
    static const std::vector<Kennzahl> table = {
        {"210", {{"210", 6, 8}}},
        {"215", {{"215", 6, 8}}},
        {"220", {{"220", 6, 8}}},
        {"SV-Beitraege", {{"umlage, Wohnbauförderung", 1, 4}}},
        {"225", {{"225", 2, 4}}},
        {"226", {{"226", 2, 4}}},
        {"230", {{"230", 6, 8}}},
        {"Pendlerpauschale", {{"Pendler-Pauschale gemäß § 16 Abs. 1 Z 6", 1, 4}}},
        {"freiwillige Beitraege",
         {{"Abs. 1 Z 3b", 1, 4}, {"Einbehaltene freiwillige Beiträge gemäß § 16 Abs. 1 Z 3b", 1, 4}}},
        {"243", {{"243", 6, 8}}},
        {"feste Saetze", {{"gemäß § 67 Abs. 3 bis 8, vor Abzug der SV-Beiträge", 1, 4}}},
        {"sonstige steuerfreie", {{"Sonstige steuerfreie Bezüge", 1, 4}}},
        {"245", {{"245", 6, 8}}},
        {"Lohnsteuer insgesamt", {{"Insgesamt einbehaltene Lohnsteuer", 1, 4}}},
        {"Lohnsteuer feste Saetze", {{"gemäß § 67 Abs. 3 bis 8", 1, 4}}},
        {"260", {{"260", 6, 8}}},
        {"Tarif", {{"laut Lohnsteuertarif versteuert", 4, 8}, {"Bezüge (§ 67 Abs. 2, 6, 10)", 1, 3}}},
        {"SV-Grundlage SZ", {{"für Sonderzahlungen", 4, 8}, {"Beitragsgrundlage Sonderzahlung", 1, 2}}},
        {"Freibetrag 63",
         {{"teilung gemäß § 63", 4, 8}, {"teilung gemäß § 63", 5, 8}, {"§ 63 oder § 103 Abs. 1a", 5, 8}}},
        {"steuerfrei 26",
         {{"Steuerfreie Bezüge gemäß § 26", 4, 8},
          {"Steuerfreie Bezüge gemäß § 26 Z 4", 4, 8},
          {"steuerfreie Bezüge (§3 Abs. 1 Z 16b)", 1, 3}}},
        {"MV-Grundlage", {{"MV-Beitragsgrundlage inkl. SZ", 1, 2}, {"BV-Beitragsgrundlage inkl. SZ", 1, 2}}, 2003},
        {"MV-Betrag", {{"Eingezahlter Betrag an MV", 1, 2}, {"Eingezahlter Betrag an BV", 1, 2}}, 2003},
    };
    return table;
}

struct Found {
    int row = 0;
    Place place{};
};

// The first row (from the top) whose label cell holds one of the Kennzahl's labels.
Found FindLabel(TSpread& grid, const Kennzahl& k) {
    for (int row = 1; row <= grid.rowCount(); ++row) {
        for (const Place& p : k.places) {
            if (grid.value(p.labelColumn, row) == p.label) return {row, p};
        }
    }
    return {};
}

// The amount printed on the label's line right of it; empty when there is none.
std::string PrintedBeside(const std::vector<platform::testing::DrawnText>& texts, const std::string& label) {
    static const QRegularExpression amount(QStringLiteral("^-?[0-9.]*[0-9](,[0-9]+)?$"));
    const auto at = std::find_if(texts.begin(), texts.end(),
                                 [&label](const auto& t) { return t.text == QString::fromStdString(label); });
    if (at == texts.end()) return "(label not printed)";
    const platform::testing::DrawnText* best = nullptr;
    for (const auto& t : texts) {
        if (t.page != at->page || std::abs(t.box.center().y() - at->box.center().y()) > at->box.height() / 2) continue;
        if (t.box.left() <= at->box.left() + 1 || !amount.match(t.text).hasMatch()) continue;
        if (best == nullptr || t.box.left() < best->box.left()) best = &t;
    }
    return best != nullptr ? best->text.toStdString() : std::string();
}

bool GermanAmount(const std::string& text) {
    static const QRegularExpression format(QStringLiteral("^-?[0-9]{1,3}(\\.[0-9]{3})*,[0-9]{2}$"));
    return format.match(QString::fromStdString(text)).hasMatch();
}

}  // namespace

// The male place of the slip record, and the module's sex and social-status texts, come from the
// employee's master data in every layout.
TEST_F(DGMExportRoundTripTest, TheSlipShowsTheSexAndStatusOfTheMasterData) {
    struct Person {
        long id;
        bool male;
        const char* status;  // social position 2 (salaried) is code 3, 1 (worker) code 2
    };
    const Person people[] = {{gruber, true, "Angestellter"}, {huber, false, "Angestellte"}, {lang, false, "Arbeiterin"}};
    struct Year {
        int year;
        int statusColumn, statusRow;  // column 0: the 2002 form has no status text
    };
    const Year years[] = {{2002, 0, 0}, {2003, 1, 45}, {2010, 1, 59}, {2018, 1, 62}};
    for (const Year& y : years) {
        SCOPED_TRACE(y.year);
        ChoosePeriod(12, y.year);
        CDGMIO io;
        ReadReport(y.year, io);
        CDGML16View form;
        for (const Person& person : people) {
            const long id = person.id;
            const auto slip = std::find_if(io.m_LSaetze.begin(), io.m_LSaetze.end(),
                                           [&](const DGMLSatz& l) { return IdOf(l) == id; });
            if (id == huber && y.year < 2003) continue;  // she entered in 2003
            ASSERT_NE(slip, io.m_LSaetze.end()) << id;
            SCOPED_TRACE(slip->GetName());
            const dgm::FieldSpot male = dgm::LFieldSpot(io.m_nLayout, dgm::LField::Geschlecht);
            ASSERT_TRUE(male.present());
            EXPECT_EQ(slip->GetText()[static_cast<std::size_t>(male.offset)], person.male ? 'J' : 'N');

            form.ShowLohnzettel(io, slip->m_nNummer);
            const std::string sex = person.male ? "Männlich" : "Weiblich";
            EXPECT_EQ(form.grid().value(4, 7), sex);
            EXPECT_EQ(ProgramView(id, y.year)->grid().value(4, 7), sex);
            if (y.statusColumn != 0) {
                EXPECT_EQ(form.grid().value(y.statusColumn, y.statusRow), person.status);
            }
        }
    }
}

// On the form of every year each amount stands beside its own label as the program's L16 view shows
// it, on screen and on paper. The general contribution base is left out: a slip record has it only
// in the layout of 2003, and later forms leave its cell empty.
TEST_F(DGMExportRoundTripTest, TheModulesFormShowsEveryAmountBesideItsLabelAsTheL16View) {
    for (const int year : {2001, 2002, 2010, 2015, 2018}) {
        SCOPED_TRACE(year);
        if (year >= 2002) ChoosePeriod(12, year);
        CDGMIO io;
        ReadReport(year, io);
        ASSERT_FALSE(io.m_LSaetze.empty());
        CDGML16View form;
        form.resize(1200, 900);
        for (const DGMLSatz& slip : io.m_LSaetze) {
            SCOPED_TRACE(slip.GetName());
            const long id = IdOf(slip);
            ASSERT_NE(id, 0);
            form.ShowLohnzettel(io, slip.m_nNummer);
            const std::unique_ptr<CL16View> program = ProgramView(id, year);
            platform::testing::RecordingPrintTarget formPaper;
            form.PrintForm();
            std::vector<platform::testing::DrawnText> formTexts = std::move(formPaper.texts);
            platform::testing::RecordingPrintTarget programPaper;
            ASSERT_TRUE(program->PrintForm());
            for (const Kennzahl& k : Kennzahlen()) {
                if (year < k.fromYear) continue;
                SCOPED_TRACE(k.name);
                const Found mine = FindLabel(form.grid(), k);
                const Found theirs = FindLabel(program->grid(), k);
                ASSERT_NE(theirs.row, 0) << "no label on the program's form";
                ASSERT_EQ(mine.row, theirs.row);
                const std::string shown = form.grid().formattedText(mine.place.valueColumn, mine.row);
                const std::string expected = program->grid().formattedText(theirs.place.valueColumn, theirs.row);
                EXPECT_FALSE(expected.empty());
                EXPECT_FALSE(shown.empty());
                // The slip states the fund's whole year; the view splits Moser's between its first
                // block and the continuation block of 2019 below it.
                const bool fund = std::string(k.name) == "MV-Grundlage" || std::string(k.name) == "MV-Betrag";
                if (id == moser && fund) {
                    const auto& g = program->grid();
                    const double year = g.number(theirs.place.valueColumn, theirs.row).value_or(0) +
                                        g.number(theirs.place.valueColumn, theirs.row + 15).value_or(0);
                    EXPECT_NEAR(year, std::string(k.name) == "MV-Betrag" ? 413.10 : 27000.00, 0.001);
                    EXPECT_EQ(shown, std::string(k.name) == "MV-Betrag" ? "413,10" : "27.000,00");
                } else {
                    EXPECT_EQ(shown, expected);
                    EXPECT_EQ(PrintedBeside(formTexts, mine.place.label),
                              PrintedBeside(programPaper.texts, theirs.place.label));
                }
                EXPECT_TRUE(GermanAmount(shown)) << shown;
                EXPECT_EQ(PrintedBeside(formTexts, mine.place.label), shown);
            }
            // From 2004 the slip record has no place for the general contribution base: its cell
            // stays empty on screen and on paper rather than showing 0,00.
            if (year >= 2004) {
                const Found general = FindLabel(form.grid(), {"general base", {{"Allgemeine Beitragsgrundlage", 1, 2}}});
                ASSERT_NE(general.row, 0);
                EXPECT_EQ(form.grid().formattedText(2, general.row), "");
                EXPECT_EQ(PrintedBeside(formTexts, "Allgemeine Beitragsgrundlage"), "");
            }
        }
    }
}
