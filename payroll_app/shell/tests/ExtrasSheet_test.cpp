#include "payroll_app/shell/CExtrasSheet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/shell/CMainFrame.h"
#include "payroll_app/shell/COptionenPage.h"
#include "payroll_app/shell/CTextPage.h"
#include "payroll_app/shell/CVorgabePage.h"
#include "payroll_app/shell/MainCommands.h"
#include "payroll_app/shell/tests/AppTestSupport.h"
#include "payroll_app/shell/tests/ShellTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/dao/Statement.h"
#include "platform/grid/TSpread.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/DataFolder.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Profile.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "shared/db/LoadedRow.h"
#include "shared/ui/CExComboBox.h"
#include "shared/ui/CNumEdit.h"

using Strings = std::vector<std::string>;
using platform::dao::Value;

namespace {

// Puts the cursor into a field and moves it on to another control of the window.
void Leave(QWidget& field, QWidget& next) {
    field.setFocus();
    QCoreApplication::processEvents();
    next.setFocus();
    QCoreApplication::processEvents();
}

void Retype(QLineEdit& field, QWidget& next, const QString& text) {
    field.setFocus();
    QCoreApplication::processEvents();
    field.selectAll();
    if (text.isEmpty()) {
        QTest::keyClick(&field, Qt::Key_Delete);
    } else {
        QTest::keyClicks(&field, text);
    }
    next.setFocus();
    QCoreApplication::processEvents();
}

// Clicks a check box or radio on its indicator, as its label may be shorter than the widget.
void Click(QAbstractButton& button) { QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(6, button.height() / 2)); }

// Types into a grid cell and presses Enter, as a user does.
void TypeInto(TSpread& grid, int column, int row, const QString& text) {
    grid.setActiveCell(column, row);
    grid.setFocus();
    QCoreApplication::processEvents();
    QTest::keyClicks(QApplication::focusWidget(), text.left(1));
    QTest::keyClicks(QApplication::focusWidget(), text.mid(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

struct TextRow {
    std::int64_t id;
    std::string text;
    bool operator==(const TextRow&) const = default;
};

std::vector<TextRow> Rows(int kind) {
    platform::dao::Statement query = g_Db.GetDatabase().prepare("SELECT Id, Text FROM Texte WHERE Art = ? ORDER BY Id");
    query.bind(1, Value(std::int64_t{kind}));
    std::vector<TextRow> rows;
    while (query.step()) rows.push_back({query.columnInt64(0), query.columnText(1)});
    return rows;
}

Strings Texts(int kind) {
    Strings texts;
    for (const TextRow& row : Rows(kind)) texts.push_back(row.text);
    return texts;
}

void Execute(const std::string& sql, int kind) {
    platform::dao::Statement statement = g_Db.GetDatabase().prepare(sql);
    statement.bind(1, Value(std::int64_t{kind}));
    statement.execute();
}

void DeleteTexts(int kind) { Execute("DELETE FROM Texte WHERE Art = ?", kind); }

void AddText(int kind, const std::string& text) {
    platform::dao::Statement insert = g_Db.GetDatabase().prepare("INSERT INTO Texte (Art, Text) VALUES (?, ?)");
    insert.bind(1, Value(std::int64_t{kind}));
    insert.bind(2, Value(text));
    insert.execute();
}

}  // namespace

// One page on a sheet of the test's own, shown without a modal loop; the settings and the
// calculator are put back afterwards.
class OptionPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedIni = g_IniFile;
        g_Calc = CTarvCalc();
        g_Calc.SetAbrechnungsjahr(2000);
        g_Calc.SetAbrechnungsmonat(1);
    }
    void TearDown() override {
        sheet.reset();
        g_IniFile = savedIni;
        g_Calc = CTarvCalc();
    }

    template <class Page>
    Page& Open() {
        sheet = std::make_unique<platform::ui::PropertySheet>(QStringLiteral("Optionen"));
        auto* page = new Page;
        sheet->AddPage(page);
        sheet->show();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
        return *page;
    }

    CIniFile savedIni;
    platform::ui::ScriptedMessages messages;
    std::unique_ptr<platform::ui::PropertySheet> sheet;
};

using VorgabePageTest = OptionPagesTest;

TEST_F(VorgabePageTest, TheStateDecidesUBahnSalaryLevelsAndTheDZField) {
    g_IniFile.m_nBundesland = 2;
    g_IniFile.m_nUBahn = 1;
    g_IniFile.m_nLohnstufen = 1;
    CVorgabePage& page = Open<CVorgabePage>();
    // A stored state other than Wien: both unchecked whatever was stored.
    EXPECT_FALSE(page.UBahnBox().isChecked());
    EXPECT_FALSE(page.LohnstufenBox().isChecked());
    EXPECT_FALSE(page.UBahnBox().isEnabled());
    EXPECT_FALSE(page.DZField().isEnabled());

    struct Case {
        const char* name;
        int state;
        bool checked;
        bool enabled;
    };
    for (const Case& c : {Case{"Wien", 9, true, true}, Case{"Burgenland", 1, false, false},
                          Case{"Wien again", 9, true, true}, Case{"Vorarlberg", 8, false, false}}) {
        page.StateBox().setCurrentIndex(c.state);
        EXPECT_EQ(page.UBahnBox().isChecked(), c.checked) << c.name;
        EXPECT_EQ(page.UBahnBox().isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(page.LohnstufenBox().isEnabled(), c.enabled) << c.name;
        EXPECT_FALSE(page.LohnstufenBox().isChecked()) << c.name;
        EXPECT_FALSE(page.DZField().isEnabled()) << c.name;
        EXPECT_EQ(g_IniFile.m_nBundesland, c.state) << c.name;
    }
    // With a state chosen OK stores no free DZ.
    sheet->PressOK();
    EXPECT_EQ(g_IniFile.m_strDZ, "");
    EXPECT_EQ(g_IniFile.m_nBundesland, 8);
    EXPECT_EQ(g_IniFile.m_nUBahn, 0);
}

TEST_F(VorgabePageTest, SalaryLevelsStayDisabledAfter2000) {
    g_Calc.SetAbrechnungsjahr(2018);
    g_IniFile.m_nBundesland = 9;
    CVorgabePage& page = Open<CVorgabePage>();
    EXPECT_TRUE(page.UBahnBox().isEnabled());
    EXPECT_FALSE(page.LohnstufenBox().isEnabled());
    page.StateBox().setCurrentIndex(CVorgabePage::kFreeDZ);
    EXPECT_TRUE(page.UBahnBox().isEnabled());
    EXPECT_FALSE(page.LohnstufenBox().isEnabled());
}

TEST_F(VorgabePageTest, AFreeDZIsStoredWithADecimalCommaAndDivisorsAsTyped) {
    g_IniFile.m_nBundesland = 3;
    g_IniFile.m_nUeberstunden = 1;
    g_IniFile.m_nMehrstunden = 5;
    CVorgabePage& page = Open<CVorgabePage>();
    EXPECT_TRUE(page.UeberGrundlohnRadio().isChecked());
    EXPECT_FALSE(page.UeberteilerRadio().isChecked());
    EXPECT_FALSE(page.MehrteilerRadio().isChecked());
    EXPECT_FALSE(page.MehrGrundlohnRadio().isChecked());

    page.StateBox().setCurrentIndex(CVorgabePage::kFreeDZ);
    EXPECT_TRUE(page.DZField().isEnabled());
    Retype(page.DZField(), page.UeberteilerField(), QStringLiteral("4,1"));
    Retype(page.UeberteilerField(), page.MehrteilerField(), QStringLiteral("0"));
    Retype(page.MehrteilerField(), page.DZField(), QStringLiteral("150"));
    Click(page.UeberteilerRadio());
    Click(page.MehrGrundlohnRadio());
    EXPECT_TRUE(page.UeberteilerRadio().isChecked());
    EXPECT_FALSE(page.UeberGrundlohnRadio().isChecked());
    EXPECT_EQ(g_IniFile.m_nUeberstunden, 0);
    EXPECT_EQ(g_IniFile.m_nMehrstunden, 1);
    sheet->PressOK();
    EXPECT_EQ(g_IniFile.m_strDZ, "4,10");
    EXPECT_EQ(g_IniFile.m_nBundesland, 0);
    EXPECT_EQ(g_IniFile.m_nUeberteiler, 0);
    EXPECT_EQ(g_IniFile.m_nMehrteiler, 150);
}

TEST_F(VorgabePageTest, NewBusinessIsASettingAndLeavesTheCalculatorAlone) {
    g_IniFile.m_nNeufoeg = 0;
    g_Calc.NeuFoeg = 0;
    const CTarvCalc before = g_Calc;
    CVorgabePage& page = Open<CVorgabePage>();
    const CTarvCalc opened = g_Calc;
    Click(page.NeufoegBox());
    EXPECT_EQ(g_IniFile.m_nNeufoeg, 1);
    EXPECT_EQ(calc_test::ChangedFields(opened, g_Calc), Strings{});
    EXPECT_EQ(g_Calc.NeuFoeg, before.NeuFoeg);
}

// The agreed lower DB of 2023-2024 is the client's option: shown as kept, kept by OK, and taken by
// the next month the calculator sets up.
TEST_F(VorgabePageTest, TheAgreedLowerDbIsAClientOptionTheNextMonthTakes) {
    for (const bool agreed : {true, false}) {
        SCOPED_TRACE(agreed);
        g_IniFile.m_nDBGesenkt = agreed ? 0 : 1;
        CVorgabePage& page = Open<CVorgabePage>();
        EXPECT_EQ(page.DBGesenktBox().isChecked(), !agreed);
        Click(page.DBGesenktBox());
        EXPECT_EQ(g_IniFile.m_nDBGesenkt, agreed ? 0 : 1) << "only OK stores it";
        page.OnOK();
        EXPECT_EQ(g_IniFile.m_nDBGesenkt, agreed ? 1 : 0);
        CTarvCalc month(&g_CalcEnvironment);
        month.Reset();
        EXPECT_EQ(month.DBGesenkt, agreed ? 1 : 0);
    }
}

// OK keeps a default SV symbol the box does not list: the old marginal 30 shows as its successor
// 10 and a client symbol shows no entry, and neither turns into "Angestellter". Only a symbol the
// clerk chooses replaces it.
TEST_F(VorgabePageTest, OkKeepsTheDefaultSymbolUnlessAnotherIsChosen) {
    g_Calc.SetAbrechnungsjahr(2018);
    g_Calc.SetAbrechnungsmonat(3);
    struct Case {
        int stored;
        int shown;   // the entry's code, -1 none
        int chosen;  // -1 nothing chosen
        int kept;
    };
    const Case cases[] = {
        {30, 10, -1, 30}, {1001, -1, -1, 1001}, {10, 10, -1, 10},
        {30, 10, 0, 0},   {1001, -1, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " chosen " << c.chosen);
        g_IniFile.m_nSvSymbol = c.stored;
        CVorgabePage& page = Open<CVorgabePage>();
        CExComboBox& box = page.SvSymbolBox();
        EXPECT_EQ(box.currentIndex() < 0 ? -1 : box.currentData().toInt(), c.shown);
        if (c.chosen >= 0) {
            const int row = box.findData(c.chosen);
            ASSERT_GE(row, 0);
            box.setCurrentIndex(row);
        }
        sheet->PressOK();
        EXPECT_EQ(g_IniFile.m_nSvSymbol, c.kept);
    }
}

using OptionenPageTest = OptionPagesTest;

TEST_F(OptionenPageTest, StartRadioAndDialogBoxesWriteTheSettingsAtOnce) {
    g_IniFile.m_nStartUp = 7;
    g_IniFile.m_nDialogs = 0;
    g_IniFile.m_nDialog1 = 0;
    g_IniFile.m_nDialog3 = 1;
    g_IniFile.m_nDialog4 = 0;
    g_IniFile.m_nDialog6 = 0;
    g_IniFile.m_nDialog15 = 0;
    COptionenPage& page = Open<COptionenPage>();
    EXPECT_TRUE(page.StartRadio(0).isChecked());

    Click(page.AllDialogsBox());
    const auto settings = [] {
        return std::vector<int>{g_IniFile.m_nDialogs, g_IniFile.m_nDialog1, g_IniFile.m_nDialog3,
                                g_IniFile.m_nDialog4, g_IniFile.m_nDialog6, g_IniFile.m_nDialog15};
    };
    EXPECT_EQ(settings(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(page.DialogBox(i).isChecked()) << i;
        EXPECT_FALSE(page.DialogBox(i).isEnabled()) << i;
    }
    Click(page.AllDialogsBox());
    EXPECT_EQ(settings(), (std::vector<int>{0, 1, 1, 1, 1, 1}));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(page.DialogBox(i).isChecked()) << i;
        EXPECT_TRUE(page.DialogBox(i).isEnabled()) << i;
    }
    Click(page.DialogBox(3));
    EXPECT_EQ(g_IniFile.m_nDialog6, 0);

    // Cancel keeps what the page wrote.
    Retype(page.CopyField(), page.DataFolderField(), QStringLiteral("3"));
    EXPECT_EQ(g_IniFile.m_nCopy, 3);
    Click(page.StartRadio(2));
    EXPECT_EQ(g_IniFile.m_nStartUp, 2);
    sheet->PressCancel();
    EXPECT_EQ(g_IniFile.m_nStartUp, 2);
    EXPECT_EQ(messages.texts(), Strings{});
}

TEST_F(OptionenPageTest, AllOpensWithTheSingleBoxesDisabled) {
    g_IniFile.m_nDialogs = 1;
    g_IniFile.m_nStartUp = 2;
    COptionenPage& page = Open<COptionenPage>();
    EXPECT_TRUE(page.StartRadio(2).isChecked());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(page.DialogBox(i).isEnabled()) << i;
}

TEST_F(OptionenPageTest, TheDataFolderIsCreatedOneLevelDeepOrLeftAsItWas) {
    TempFolder folder;
    const std::string existing = folder.path().string();
    const std::string orphan = (folder.path() / "fehlt" / "daten").string();
    const std::string relative = "extras-test-" + std::to_string(QCoreApplication::applicationPid());
    const std::filesystem::path relativeFolder = platform::ui::defaultDataFolder() / relative;
    std::filesystem::remove_all(relativeFolder);
    const std::string changed = "Das Datenverzeichnis wurde geändert.\nZur Aktivierung muß das Programm NEU gestartet werden";
    const std::string failed = "Das Datenverzeichnis konnte nicht geändert.\n";
    g_IniFile.m_strDatenpfad = "/alt";
    COptionenPage& page = Open<COptionenPage>();
    EXPECT_EQ(page.DataFolderField().text(), QStringLiteral("/alt"));

    struct Case {
        const char* name;
        std::string typed;
        std::string stored;
        Strings shown;
    };
    const Case cases[] = {
        {"unchanged", "/alt", "/alt", {}},
        {"existing folder", existing, existing, {changed}},
        {"parent missing", orphan, existing, {std::make_error_code(std::errc::no_such_file_or_directory).message(), failed}},
        {"relative name", relative, relative, {changed}},
        {"cleared", "", "", {changed}},
    };
    for (const Case& c : cases) {
        messages.clear();
        Retype(page.DataFolderField(), page.CopyField(), QString::fromStdString(c.typed));
        if (c.typed == "/alt") Leave(page.DataFolderField(), page.CopyField());
        EXPECT_EQ(g_IniFile.m_strDatenpfad, c.stored) << c.name;
        EXPECT_EQ(messages.texts(), c.shown) << c.name;
        page.DataFolderField().setText(QString::fromStdString(g_IniFile.m_strDatenpfad));
    }
    EXPECT_TRUE(std::filesystem::is_directory(relativeFolder));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "fehlt"));
    std::filesystem::remove_all(relativeFolder);
}

// The options command of the main window with the sheet handed in: OK saves and reloads the
// settings and resets the calculation page; Cancel leaves both alone.
TEST(ExtrasCommandTest, OkSavesAndReloadsTheSettingsAndResetsTheCalculationPage) {
    TempFolder profileFolder;
    platform::ui::Profile::setStorageFolder(profileFolder.path());
    platform::ui::Profile::setApplicationProfile("Orvelle", "Tarvenza");
    platform::ui::ScriptedMessages messages;
    ScriptedProgramState state;
    std::vector<std::string> sheetLog;
    CMainFrame frame(state, [] { return QDate(2023, 3, 14); });
    frame.SetSheetFactory([&](QWidget* parent) -> CalculationSheet* { return new RecordingSheet(parent, sheetLog); });
    frame.SetApplicationCommand(cmd::Optionen, [&frame] { frame.OnOptionen([&frame] { return CExtrasSheet::RunFor(&frame); }); });
    frame.show();
    frame.UpdateCommands();
    frame.GetCommand(cmd::Lohnberechnung)->trigger();
    ASSERT_TRUE(frame.GetCalcWindow()->isVisible());

    for (bool ok : {false, true}) {
        state.log.clear();
        sheetLog.clear();
        int shownPage = -1;
        WhenDialogShown shown(CExtrasSheet::staticMetaObject, [&](QDialog& dialog) {
            auto& sheet = static_cast<CExtrasSheet&>(dialog);
            shownPage = sheet.GetActiveIndex();
            QTest::keyClick(&sheet, Qt::Key_F1);
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Tarvenza- Extras"));
            ok ? sheet.PressOK() : sheet.PressCancel();
        });
        platform::ui::HelpRecorder help;
        frame.UpdateCommands();
        frame.GetCommand(cmd::Optionen)->trigger();
        ASSERT_TRUE(shown.ran());
        EXPECT_EQ(help.topicIds(), std::vector<int>{CExtrasSheet::kHelpTopic});
        EXPECT_EQ(shownPage, CExtrasSheet::kOptionenPage);
        EXPECT_EQ(state.log, ok ? (Strings{"save 7", "load 7"}) : Strings{}) << ok;
        const bool reset = std::find(sheetLog.begin(), sheetLog.end(), "ResetInputs 1") != sheetLog.end();
        EXPECT_EQ(reset, ok) << ok;
    }
}

// The texts page on a fresh client database.
class TextPageTest : public StartUpTest {
protected:
    void SetUp() override {
        SeedAdministration();
        WriteOption("StartUp", 1);
        ASSERT_TRUE(StartWithLogin());
        messages.clear();
    }
    void TearDown() override { sheet.reset(); }

    void Open(int tab = 0) {
        sheet = std::make_unique<CExtrasSheet>();
        sheet->SetFirstPage(CExtrasSheet::kTextPage);
        sheet->SetTextTab(tab);
        sheet->show();
        sheet->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(sheet.get()));
    }
    CTextPage& Page() { return sheet->TextPage(); }
    TSpread& Grid() { return Page().Grid(); }
    Strings Shown() {
        Strings lines;
        for (int n = 1; n <= 10; ++n) lines.push_back(Grid().value(2, n));
        return lines;
    }

    std::unique_ptr<CExtrasSheet> sheet;
};

TEST_F(TextPageTest, SavingAKindWithThreeTextsUpdatesThemAndAddsSevenRows) {
    DeleteTexts(1);
    for (const char* text : {"Gehalt", "Prämie", "Provision"}) AddText(1, text);
    const std::vector<TextRow> stored = Rows(1);
    Open();
    EXPECT_EQ(Shown(), (Strings{"Gehalt", "Prämie", "Provision", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Grid().value(1, 10), "10");
    TypeInto(Grid(), 2, 2, "Bonus");
    sheet->PressOK();
    const std::vector<TextRow> saved = Rows(1);
    ASSERT_EQ(saved.size(), 10U);
    EXPECT_EQ((std::vector<TextRow>(saved.begin(), saved.begin() + 3)),
              (std::vector<TextRow>{{stored[0].id, "Gehalt"}, {stored[1].id, "Bonus"}, {stored[2].id, "Provision"}}));
    EXPECT_EQ(Texts(1), (Strings{"Gehalt", "Bonus", "Provision", "", "", "", "", "", "", ""}));
}

TEST_F(TextPageTest, TheBenefitsTabShowsAndSavesCarAndApartmentInLinesNineAndTen) {
    DeleteTexts(3);
    for (int n = 1; n <= 10; ++n) AddText(3, "Sachbezug " + std::to_string(n));
    Open(2);
    EXPECT_EQ(Page().Tabs().currentIndex(), 2);
    EXPECT_EQ(Grid().value(2, 8), "Sachbezug 8");
    EXPECT_EQ(Grid().value(2, 9), "Privatnutzung Pkw");
    EXPECT_EQ(Grid().value(2, 10), "Dienstwohnung");
    EXPECT_TRUE(sheet->PressApply());
    const Strings texts = Texts(3);
    ASSERT_EQ(texts.size(), 10U);
    EXPECT_EQ(texts[8], "Privatnutzung Pkw");
    EXPECT_EQ(texts[9], "Dienstwohnung");
}

TEST_F(TextPageTest, ATabSwitchSavesOnlyAfterAnEditAndApplyAlwaysSaves) {
    DeleteTexts(1);
    DeleteTexts(2);
    AddText(1, "Gehalt");
    AddText(2, "Überstunden 68");
    Open();
    Page().Tabs().setCurrentIndex(1);
    EXPECT_EQ(Texts(1), Strings{"Gehalt"});
    EXPECT_EQ(Grid().value(2, 1), "Überstunden 68");

    TypeInto(Grid(), 2, 2, "Zulage");
    Page().Tabs().setCurrentIndex(4);
    EXPECT_EQ(Texts(2), (Strings{"Überstunden 68", "Zulage", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(Page().CurrentTab(), 4);

    Page().Tabs().setCurrentIndex(0);
    EXPECT_EQ(Texts(1), Strings{"Gehalt"});
    EXPECT_TRUE(sheet->PressApply());
    EXPECT_EQ(Texts(1).size(), 10U);
}

TEST_F(TextPageTest, TextsAreCutToTheColumnSize) {
    DeleteTexts(4);
    Open(3);
    TypeInto(Grid(), 2, 1, "Eine sehr lange Bezeichnung mit mehr als dreissig Zeichen");
    sheet->PressOK();
    EXPECT_EQ(QString::fromStdString(Texts(4).at(0)).size(), 30);
}

// The lines of a kind another user changed, emptied or added to while the page showed them, then
// saved by each way the page saves (Apply, OK, a tab change), answered in real message boxes: his
// lines are overwritten only after the clerk's Ja, otherwise the page shows them and they stay.
TEST_F(TextPageTest, LinesAnotherUserChangedAreOverwrittenOnlyAfterTheClerksJa) {
    const std::string what = "Die Textliste „Bezugtexte: LSt SV pfl.“";
    const std::string question = ChangedMeanwhileText(what, RowAction::Store);
    enum class Way { Apply, OK, Tab };
    struct Case {
        const char* name;
        const char* other;   // the other user's statement on the kind's rows
        Way way;
        const char* answer;  // the clerk's button, or nullptr for none asked
        Strings onFile;      // kind 1 afterwards
    };
    const Strings mine = {"Gehalt", "Bonus", "", "", "", "", "", "", "", ""};
    const Case cases[] = {
        {"nobody else, Apply", nullptr, Way::Apply, nullptr, mine},
        {"changed, Apply, Nein", "UPDATE Texte SET Text = 'Provision' WHERE Art = 1", Way::Apply, "&Nein",
         {"Provision"}},
        {"changed, Apply, Ja", "UPDATE Texte SET Text = 'Provision' WHERE Art = 1", Way::Apply, "&Ja", mine},
        {"changed, OK, Nein", "UPDATE Texte SET Text = 'Provision' WHERE Art = 1", Way::OK, "&Nein", {"Provision"}},
        {"changed, tab, Ja", "UPDATE Texte SET Text = 'Provision' WHERE Art = 1", Way::Tab, "&Ja", mine},
        {"emptied, Apply, Nein", "DELETE FROM Texte WHERE Art = 1", Way::Apply, "&Nein", {}},
        {"emptied, tab, Ja", "DELETE FROM Texte WHERE Art = 1", Way::Tab, "&Ja", mine},
        {"added to, OK, Nein", "INSERT INTO Texte (Art, Text) VALUES (1, 'Zulage')", Way::OK, "&Nein",
         {"Gehalt", "Zulage"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeleteTexts(1);
        AddText(1, "Gehalt");
        Open();
        TypeInto(Grid(), 2, 2, "Bonus");
        if (c.other != nullptr) {
            platform::dao::Database other;
            other.open(ClientDatabase(), kDbPassword);
            other.execute(c.other);
            other.close();
        }
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        switch (c.way) {
        case Way::Apply: EXPECT_EQ(sheet->PressApply(), c.onFile == mine); break;
        case Way::OK: sheet->PressOK(); break;
        case Way::Tab: Page().Tabs().setCurrentIndex(1); break;
        }
        EXPECT_EQ(boxes.texts(), c.answer != nullptr ? Strings{question} : Strings{});
        EXPECT_EQ(Texts(1), c.onFile);
        if (c.way == Way::Apply && c.onFile != mine) {
            Strings shown = c.onFile;
            shown.resize(10);
            EXPECT_EQ(Shown(), shown) << "the page shows the other user's lines";
            EXPECT_TRUE(sheet->PressApply()) << "and saves them as shown without asking again";
            EXPECT_EQ(boxes.texts(), Strings{question});
        }
        sheet.reset();
        EXPECT_EQ(unexpectedBoxes, boxes.texts()) << "every box a real one";
        unexpectedBoxes.clear();
    }
}
