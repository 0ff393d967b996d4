#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/CVenzaTabView.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/PayrollDataTest.h"
#include "platform/ui/ApplicationPrinter.h"
#include "platform/ui/testing/WhenDialogShown.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::testing::WhenDialogShown;

// The running program with one stored month, printing into the printer set-up's PDF file in a
// folder that does not exist.
class PrintFailureTest : public PayrollDataTest {
protected:
    void SetUp() override {
        PayrollDataTest::SetUp();
        if (HasFatalFailure()) return;
        StoreMonth(AddEmployee("Berger"), 2018, 3, 2500);
        saved_ = platform::ui::ApplicationPrinter::instance().Choice();
        platform::ui::ApplicationPrinter::instance().SetChoice({{}, missing / "druck.pdf"});
    }
    void TearDown() override {
        platform::ui::ApplicationPrinter::instance().SetChoice(saved_);
        PayrollDataTest::TearDown();
    }

    int Failures() const {
        int n = 0;
        for (const auto& shown : messages.shown()) {
            if (shown.text == "Fehler beim Drucken") {
                ++n;
                EXPECT_EQ(shown.caption, "Tarvenza - Drucken");
            }
        }
        return n;
    }

    TempFolder output;
    fs::path missing = output.path() / "fehlt";

private:
    platform::ui::PrinterChoice saved_;
};

struct PrintCase {
    const char* name;
    int command;
    std::function<void(CVenzaTabView&)> open;  // the tab that takes the command; none for the main window's own
};

TEST_F(PrintFailureTest, EveryPrintCommandIntoAMissingFolderTellsTheFailureOnce) {
    const PrintCase cases[] = {
        {"Dienstnehmerliste", cmd::Print, [](CVenzaTabView& t) { t.ShowDienstnehmerliste(); }},
        {"Dienstgeberabgabenliste", cmd::Print, [](CVenzaTabView& t) { t.ShowDienstgeberliste(); }},
        {"Dienstgeberabgaben - Jahresliste", cmd::Print, [](CVenzaTabView& t) { t.ShowDgaJahresliste(); }},
        {"Beitragsnachweisung", cmd::Print, [](CVenzaTabView& t) { t.ShowBeitragsnachweis(); }},
        {"Beitragsgrundlagen Arbeiter und Angestellte", cmd::Print, [](CVenzaTabView& t) { t.ShowBeitragsgrundlagenAA(); }},
        {"Beitragsgrundlagen Geringfügige", cmd::Print, [](CVenzaTabView& t) { t.ShowBeitragsgrundlagenGfg(); }},
        {"Lohn/Gehaltskonto", cmd::Print, [](CVenzaTabView& t) { t.ShowLohnkonto(); }},
        {"Jahreslohnzettel L16", cmd::Print, [](CVenzaTabView& t) { t.ShowL16(); }},
        {"alle Lohn/Gehaltsabrechnungen", cmd::PrintPayslips, {}},
    };
    for (const PrintCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The statement's month dialog takes the month as offered.
        WhenDialogShown month("CSVBeitragsnachweisDlg", [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
        messages.clear();
        CVenzaTabView& tabs = *frame->GetTabView();
        if (c.open) c.open(tabs);
        if (c.command == cmd::PrintPayslips) messages.queueAnswer(platform::ui::IDYES);
        Run(c.command);
        EXPECT_EQ(Failures(), 1);
        EXPECT_FALSE(fs::exists(missing));
        tabs.CloseReportTabs(true, true);
    }
}

TEST_F(PrintFailureTest, TheEmployerContributionTotalTellsTheFailureOnceForAllItsSheets) {
    WhenDialogShown shown("CDgaGesamt", [](QDialog& d) { d.findChild<QPushButton*>("okButton")->click(); });
    Run(cmd::DgaGesamt);
    EXPECT_TRUE(shown.ran());
    EXPECT_EQ(Failures(), 1);
    EXPECT_FALSE(fs::exists(missing));
}

}  // namespace
