#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/reports/AsciiExport.h"
#include "payroll_app/reports/AsciiExportDialogs.h"
#include "login_lib/RecordText.h"
#include "payroll_app/reports/ClientRecordText.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "platform/text/Transliteration.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/PastedCharacters.h"
#include "platform/testing/TempFolder.h"
#include "platform/testing/TextFitCheck.h"

namespace {

class AsciiExportsTest : public EmployerContributionTest {
protected:
    void SetUp() override {
        EmployerContributionTest::SetUp();
        SetClientRecordText(g_CurrentMandant.Name1, "Moser Bau GmbH");
        keptClient = g_nCurrentMandant;
        g_nCurrentMandant = 7;
    }
    void TearDown() override {
        g_nCurrentMandant = keptClient;
        EmployerContributionTest::TearDown();
    }
    static std::string Bytes(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static void Check(QTreeWidget& list, int index) { list.topLevelItem(index)->setCheckState(0, Qt::Checked); }
    void Create(AsciiExportDialog& dialog) {
        dialog.findChild<QLineEdit*>("ausgabeverzeichnis")->setText(QString::fromStdString(folder.path().string()));
        dialog.findChild<QPushButton*>("erstellen")->click();
    }

    TempFolder folder;
    int keptClient = 0;
};

TEST_F(AsciiExportsTest, MasterDataFileHoldsTheCheckedFieldsWithATrailingSeparator) {
    AddEmployee("Huber", [](CAdrRs& a) { a.Name1 = "Huber;Max"; });
    AddEmployee("Maier");
    struct Case {
        const char* separator;
        std::string expected;
        bool told;  // the separator in Huber's name was written as a blank
    } cases[] = {
        {"strichpunkt", "Dienstgeber;Name;Eintritt;\r\nMoser Bau GmbH;Huber Max;01.04.2010;\r\nMoser Bau GmbH;Maier;01.04.2010;\r\n",
         true},
        {"tabulator",
         "Dienstgeber\tName\tEintritt\t\r\nMoser Bau GmbH\tHuber;Max\t01.04.2010\t\r\nMoser Bau GmbH\tMaier\t01.04.2010\t\r\n",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.separator);
        messages.clear();
        CExportDnStammdatenDlg dialog(g_Calc);
        EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Export Dienstnehmerstammdaten");
        QPushButton* create = dialog.findChild<QPushButton*>("erstellen");
        EXPECT_FALSE(create->isEnabled());
        dialog.findChild<QCheckBox*>("alleDienstnehmer")->click();
        EXPECT_FALSE(create->isEnabled());  // no field yet
        QTreeWidget& fields = dialog.FieldList();
        ASSERT_EQ(fields.topLevelItemCount(), 25);
        EXPECT_EQ(fields.topLevelItem(3)->text(0), "Straße");
        Check(fields, 2);
        Check(fields, 8);
        EXPECT_TRUE(create->isEnabled());
        dialog.findChild<QRadioButton*>(c.separator)->setChecked(true);
        Create(dialog);
        EXPECT_EQ(Bytes(folder / "D0072018.ASC"), c.expected);
        std::vector<std::string> expected{"Die Datei: <D0072018.ASC>\nwurde im Verzeichnis: <" + folder.path().string() +
                                          "> erstellt.\n\nDaten von 2 Dienstnehmer übernommen"};
        if (c.told) {
            expected.push_back("Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben "
                               "ersetzt (z. B. \"č\" durch \"c\"):\nDienstnehmer Huber");
        }
        EXPECT_EQ(messages.texts(), expected);
    }
}

// With a short output folder and short names the dialogs are as narrow as their fields allow;
// their title bars must still show the titles whole.
TEST_F(AsciiExportsTest, TheExportDialogsShowTheirTitlesWholeWhateverTheirFields) {
    AddEmployee("Huber");
    const struct {
        const char* title;
        std::function<std::unique_ptr<AsciiExportDialog>()> open;
    } dialogs[] = {
        {"Tarvenza - Export Dienstnehmerstammdaten", [] { return std::make_unique<CExportDnStammdatenDlg>(g_Calc); }},
        {"Tarvenza - Export Lohnkonto", [] { return std::make_unique<CExportLohnkonto>(g_Calc); }},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.title);
        const std::unique_ptr<AsciiExportDialog> dialog = d.open();
        dialog->findChild<QLineEdit*>("ausgabeverzeichnis")->setText("/home/lohn");
        dialog->show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialog->windowTitle(), d.title);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTitle(*dialog)), "");
        EXPECT_EQ(platform::testing::largerThanSmallScreen(*dialog), "");
    }
}

TEST_F(AsciiExportsTest, CreateStaysDisabledUntilAnEmployeeAndAFieldAreChecked) {
    AddEmployee("Huber");
    CExportDnStammdatenDlg dialog(g_Calc);
    QPushButton* create = dialog.findChild<QPushButton*>("erstellen");
    dialog.findChild<QCheckBox*>("alleDatenfelder")->click();
    EXPECT_FALSE(create->isEnabled());
    Check(dialog.EmployeeList(), 0);
    EXPECT_TRUE(create->isEnabled());
    dialog.findChild<QCheckBox*>("alleDatenfelder")->click();
    EXPECT_FALSE(create->isEnabled());
    Create(dialog);  // a click on the disabled button writes nothing
    EXPECT_FALSE(std::filesystem::exists(folder / "D0072018.ASC"));
}

TEST_F(AsciiExportsTest, FileNamesCarryClientAndYear) {
    EXPECT_EQ(ascii_export::FileName('D', 7, 2015), "D0072015.ASC");
    EXPECT_EQ(ascii_export::FileName('K', 123, 2009), "K1232009.ASC");
    EXPECT_EQ(ascii_export::Field("a;b\r\nc", ';'), "a b  c");
    EXPECT_EQ(ascii_export::Field("a;b\tc", '\t'), "a;b c");
}

// A text of the master data a spreadsheet would take for a formula (a telephone number, an
// address typed with =) is written as text, in either separator's file.
TEST_F(AsciiExportsTest, AFieldASpreadsheetWouldReadAsAFormulaIsWrittenAsText) {
    struct Case {
        const char* text;
        char separator;
        const char* written;
    };
    const Case cases[] = {
        {"+43 1 234", ';', "'+43 1 234"},
        {"=HYPERLINK(\"http://x.example\")", '\t', "'=HYPERLINK(\"http://x.example\")"},
        {"@SUM(A1)", ';', "'@SUM(A1)"},
        {"-1+1", '\t', "'-1+1"},
        {"Praterstraße 12", ';', "Praterstraße 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ascii_export::Field(c.text, c.separator), c.written);
    }
}

TEST_F(AsciiExportsTest, AccountLinesSumTheChosenMonthsAndKeepNegatives) {
    ascii_export::Account account{"Huber", "1234010180", {}};
    account.months[2][0] = 1000;
    account.months[3][0] = 234.5;
    account.months[4][18] = -12.3;
    account.months[3][19] = 1;
    account.months[5][0] = 999;  // June is outside the range
    EXPECT_EQ(ascii_export::AccountHeader(3, 5, ';'), "Jahr;Firma;Dienstnehmer;SV-Nummer;Bezeichnung;Gesamt;März;April;Mai");
    const std::vector<std::string> lines = ascii_export::AccountLines(2018, "Moser;Bau", account, 3, 5, ';');
    ASSERT_EQ(lines.size(), 38u);
    EXPECT_EQ(lines[0], "2018;Moser Bau;Huber;1234010180;Bezug;1.234,50;1.000,00;234,50;0,00");
    EXPECT_EQ(lines[18], "2018;Moser Bau;Huber;1234010180;Netto Auszahlung;-12,30;0,00;0,00;-12,30");
    EXPECT_EQ(lines[19], "2018;Moser Bau;Huber;1234010180;Alleinverdiener/-erzieher;;Nein;Ja;Nein");
    EXPECT_EQ(lines[37], "2018;Moser Bau;Huber;1234010180;Sechstelüberhang;0,00;0,00;0,00;0,00");
}

// The total is the months' cents added as whole numbers: a month corrected below zero leaves no
// "-0,00" and no stray cent, whatever the order of the months. Oracle: the cents in integers.
TEST_F(AsciiExportsTest, AccountTotalsAreTheExactSumOfTheMonthsCents) {
    const auto text = [](long long cents) {
        const long long whole = (cents < 0 ? -cents : cents) / 100;
        const long long rest = (cents < 0 ? -cents : cents) % 100;
        std::string digits = std::to_string(whole);
        for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<std::size_t>(at), ".");
        return std::string(cents < 0 ? "-" : "") + digits + (rest < 10 ? ",0" : ",") + std::to_string(rest);
    };
    const long long scales[] = {1, 1000, 100000, 10000000};
    int wrong = 0;
    std::string first;
    for (long long scale : scales) {
        for (long long a = 1; a <= 120; ++a) {
            for (long long b = 1; b <= 120; ++b) {
                // Two months paid, a third corrected by their sum and a little more or less.
                for (long long rest : {-1LL, 0LL, 1LL}) {
                    const long long cents[] = {a * scale + a, b * scale + b, -((a + b) * scale + a + b) + rest};
                    ascii_export::Account account{"Huber", "1234010180", {}};
                    long long exact = 0;
                    for (int m = 0; m < 3; ++m) {
                        account.months[static_cast<std::size_t>(m)][5] = static_cast<double>(cents[m]) / 100;
                        exact += cents[m];
                    }
                    const std::string line = ascii_export::AccountLines(2018, "Moser", account, 1, 3, ';')[5];
                    const std::size_t from = line.find(';', line.find(';', line.find(';', line.find(';', line.find(';') + 1) + 1) + 1) + 1) + 1;
                    const std::string total = line.substr(from, line.find(';', from) - from);
                    if (total != text(exact) && wrong++ == 0) first = total + " instead of " + text(exact);
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0) << "first: " << first;
}

TEST_F(AsciiExportsTest, PayrollAccountFileFromMarchToMay) {
    const long huber = AddEmployee("Huber", [](CAdrRs& a) { a.Svnummer = "1234010180"; });
    for (int month = 3; month <= 6; ++month) Store(huber, 2018, month, 1000 + month);
    const CTarvCalc before = g_Calc;
    CExportLohnkonto dialog(g_Calc);
    EXPECT_TRUE(dialog.findChild<QPushButton*>("erstellen")->isEnabled());
    Check(dialog.EmployeeList(), 0);
    dialog.FromBox().setCurrentIndex(2);
    dialog.ToBox().setCurrentIndex(4);
    Create(dialog);
    EXPECT_EQ(calc_test::ChangedFields(before, g_Calc), std::vector<std::string>{});
    const std::string bytes = Bytes(folder / "K0072018.ASC");
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t end = bytes.find("\r\n", at);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    ASSERT_EQ(lines.size(), 39u);
    EXPECT_EQ(lines[0], "Jahr;Firma;Dienstnehmer;SV-Nummer;Bezeichnung;Gesamt;M\xe4rz;April;Mai");
    EXPECT_EQ(lines[1], "2018;Moser Bau GmbH;Huber;1234010180;Bezug;3.012,00;1.003,00;1.004,00;1.005,00");
    EXPECT_EQ(lines[20], "2018;Moser Bau GmbH;Huber;1234010180;Alleinverdiener/-erzieher;;Nein;Nein;Nein");
    EXPECT_EQ(messages.texts().back(),
              "Die Datei: <K0072018.ASC>\nwurde im Verzeichnis: <" + folder.path().string() +
                  "> erstellt.\n\n1 Dienstnehmer übernommen");
}

TEST_F(AsciiExportsTest, TwelveMonthsOfTwoEmployeesGiveOneHeaderAndSeventySixLines) {
    AddEmployee("Huber");
    AddEmployee("Maier");
    CExportLohnkonto dialog(g_Calc);
    dialog.findChild<QCheckBox*>("alleDienstnehmer")->click();
    dialog.findChild<QRadioButton*>("tabulator")->setChecked(true);
    Create(dialog);
    const std::string bytes = Bytes(folder / "K0072018.ASC");
    std::size_t count = 0;
    for (std::size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++count;
    EXPECT_EQ(count, 77u);
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")),
              "Jahr\tFirma\tDienstnehmer\tSV-Nummer\tBezeichnung\tGesamt\tJanuar\tFebruar\tM\xe4rz\tApril\tMai\tJuni\tJuli\t"
              "August\tSeptember\tOktober\tNovember\tDezember");
}

TEST_F(AsciiExportsTest, AFolderThatCannotTakeTheFileGivesTheFileErrorAndNoSuccessMessage) {
    AddEmployee("Huber");
    CExportLohnkonto dialog(g_Calc);
    Check(dialog.EmployeeList(), 0);
    const std::string missing = (folder / "fehlt").string();
    dialog.findChild<QLineEdit*>("ausgabeverzeichnis")->setText(QString::fromStdString(missing));
    dialog.findChild<QPushButton*>("erstellen")->click();
    EXPECT_EQ(messages.texts(), std::vector<std::string>{"Die Datei " + missing + "/K0072018.ASC konnte nicht erstellt werden."});
    EXPECT_EQ(dialog.result(), QDialog::Accepted);  // closes all the same
}

TEST_F(AsciiExportsTest, MonthBoxesKeepFromNotAfterTo) {
    CExportLohnkonto dialog(g_Calc);
    QComboBox& from = dialog.FromBox();
    QComboBox& to = dialog.ToBox();
    EXPECT_EQ(from.currentText(), "Januar");
    EXPECT_EQ(to.currentText(), "Dezember");
    to.setCurrentIndex(3);
    emit to.activated(3);
    from.setCurrentIndex(6);
    emit from.activated(6);
    EXPECT_EQ(from.currentIndex(), 3);
    from.setCurrentIndex(2);
    emit from.activated(2);
    to.setCurrentIndex(1);
    emit to.activated(1);
    EXPECT_EQ(to.currentIndex(), 2);
}

// A write that fails part-way (a full disk) must leave the export of the last run as it was, and
// say so once.
TEST_F(AsciiExportsTest, AWriteThatFailsPartWayKeepsTheOldFileByteForByte) {
    for (const char* name : {"Huber", "Maier", "Berger", "Gruber"}) AddEmployee(name);
    const std::string old = "Dienstgeber;Name;\r\nMoser Bau GmbH;Altbestand;\r\n";
    struct Case {
        const char* file;
        std::function<std::unique_ptr<AsciiExportDialog>()> open;
    } cases[] = {
        {"D0072018.ASC",
         [] {
             auto dialog = std::make_unique<CExportDnStammdatenDlg>(g_Calc);
             dialog->findChild<QCheckBox*>("alleDatenfelder")->click();
             return dialog;
         }},
        {"K0072018.ASC", [] { return std::make_unique<CExportLohnkonto>(g_Calc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        messages.clear();
        { std::ofstream(folder / c.file, std::ios::binary) << old; }
        const auto dialog = c.open();
        dialog->findChild<QCheckBox*>("alleDienstnehmer")->click();
        {
            const FileSizeLimit disk(old.size() + 20);
            Create(*dialog);
        }
        EXPECT_EQ(Bytes(folder / c.file), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Die Datei " + (folder / c.file).string() +
                                                             " konnte nicht erstellt werden."});
        std::filesystem::remove(folder / c.file);
    }
}

// Names the code page lacks: letters with a Latin base letter are written as it and the clerk is
// told whose names changed; anything else stops the export before it writes.
TEST_F(AsciiExportsTest, MasterDataNamesOutsideTheCodePageAreTransliteratedOrStopTheExport) {
    const std::string old = "Dienstgeber;Name;\r\nMoser Bau GmbH;Altbestand;\r\n";
    struct Person {
        const char* suchname;
        const char* name;
        const char* ort;
    };
    struct Case {
        const char* title;
        std::vector<Person> people;
        std::string file;  // empty: the old file stays
        std::vector<std::string> messages;
    } cases[] = {
        {"letters with a base letter",
         {{"Kovačević", "Kovačević Jiří", "Wien"}, {"Müller", "Müller Jörg", "Graz"}, {"Dvořák", "Dvořák", "Plzeň"}},
         "Dienstgeber;Name;Ort;\r\nMoser Bau GmbH;Dvor\xE1k;Plzen;\r\nMoser Bau GmbH;Kovacevic Jir\xED;Wien;\r\n"
         "Moser Bau GmbH;M\xFCller J\xF6rg;Graz;\r\n",
         {"Die Datei: <D0072018.ASC>\nwurde im Verzeichnis: <" + folder.path().string() +
              "> erstellt.\n\nDaten von 3 Dienstnehmer übernommen",
          "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
          "(z. B. \"č\" durch \"c\"):\nDienstnehmer Dvořák\nDienstnehmer Kovačević"}},
        {"only letters of the code page",
         {{"Müller", "Müller Jörg", "Graz"}, {"Šimek", "Šimek Zoë", "Linz"}},
         "Dienstgeber;Name;Ort;\r\nMoser Bau GmbH;M\xFCller J\xF6rg;Graz;\r\nMoser Bau GmbH;\x8Aimek Zo\xEB;Linz;\r\n",
         {"Die Datei: <D0072018.ASC>\nwurde im Verzeichnis: <" + folder.path().string() +
          "> erstellt.\n\nDaten von 2 Dienstnehmer übernommen"}},
        // Pasted from a word processor: a narrow no-break space, a zero-width space, a non-breaking
        // hyphen; the clerk sees a space, nothing and a hyphen.
        {"pasted characters that look like a space, nothing or a hyphen",
         {{"Huber", "Huber\u202FMax\u200B", "Wien\u2011Favoriten"}},
         "Dienstgeber;Name;Ort;\r\nMoser Bau GmbH;Huber Max;Wien-Favoriten;\r\n",
         {"Die Datei: <D0072018.ASC>\nwurde im Verzeichnis: <" + folder.path().string() +
              "> erstellt.\n\nDaten von 1 Dienstnehmer übernommen",
          "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
          "(z. B. \"č\" durch \"c\"):\nDienstnehmer Huber"}},
        {"a character without a base letter",
         {{"Kovačević", "Kovačević Jiří", "Wien"}, {"Petrov", "Petrov Ivan", "Москва"}},
         "",
         {"Das Zeichen \"М\" (U+041C) im Feld \"Ort\" von Dienstnehmer Petrov kann in die Datei nicht übernommen werden.\n"
          "Es wurde keine Datei erstellt."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        messages.clear();
        { std::ofstream(folder / "D0072018.ASC", std::ios::binary) << old; }
        std::vector<long> ids;
        for (const Person& p : c.people) {
            ids.push_back(AddEmployee(p.suchname, [&p](CAdrRs& a) {
                a.Name1 = p.name;
                a.Ort = p.ort;
            }));
        }
        CExportDnStammdatenDlg dialog(g_Calc);
        for (int i = 0; i < dialog.EmployeeList().topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = dialog.EmployeeList().topLevelItem(i);
            const long id = item->data(0, Qt::UserRole).toLongLong();
            if (std::find(ids.begin(), ids.end(), id) != ids.end()) item->setCheckState(0, Qt::Checked);
        }
        Check(dialog.FieldList(), 2);
        Check(dialog.FieldList(), 6);
        Create(dialog);
        EXPECT_EQ(Bytes(folder / "D0072018.ASC"), c.file.empty() ? old : c.file);
        EXPECT_EQ(messages.texts(), c.messages);
    }
}

// The payroll-account file carries the employer's name as typed and each employee's search name.
TEST_F(AsciiExportsTest, PayrollAccountNamesOutsideTheCodePageAreTransliteratedOrStopTheExport) {
    AddEmployee("Kovačević", [](CAdrRs& a) { a.Svnummer = "1234010180"; });
    struct Case {
        const char* employer;
        std::string lead;  // how the file's first account line begins; empty: no file
        std::string message;
    } cases[] = {
        {"Dvořák Bau", "2018;Dvor\xE1k Bau;Kovacevic;1234010180;Bezug;",
         "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
         "(z. B. \"č\" durch \"c\"):\nArbeitgeber Dvořák Bau\nDienstnehmer Kovačević"},
        {"Жуков Bau", "",
         "Das Zeichen \"Ж\" (U+0416) im Feld \"Name des Arbeitgebers\" von Arbeitgeber Жуков Bau kann in die Datei nicht "
         "übernommen werden.\nEs wurde keine Datei erstellt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.employer);
        messages.clear();
        std::filesystem::remove(folder / "K0072018.ASC");
        CExportLohnkonto dialog(g_Calc);
        dialog.findChild<QLineEdit*>("arbeitgeber")->setText(QString::fromUtf8(c.employer));
        Check(dialog.EmployeeList(), 0);
        Create(dialog);
        ASSERT_FALSE(messages.texts().empty());
        EXPECT_EQ(messages.texts().back(), c.message);
        if (c.lead.empty()) {
            EXPECT_FALSE(std::filesystem::exists(folder / "K0072018.ASC"));
        } else {
            const std::string bytes = Bytes(folder / "K0072018.ASC");
            const std::size_t second = bytes.find("\r\n") + 2;
            EXPECT_EQ(bytes.substr(second, c.lead.size()), c.lead);
        }
    }
}

// The client's name as the login library hands it to the program stands in every master-data line.
TEST_F(AsciiExportsTest, TheClientsNameReachesEveryMasterDataLineInTheFilesCodePage) {
    const struct {
        const char* client;
        std::string lead;
    } cases[] = {
        {"Łódź Bau GmbH", "L\xF3" "dz Bau GmbH;"},
        {"Müller Bau GmbH", "M\xFCller Bau GmbH;"},
        {"Nguyễn Trần Bau", "Nguyen Tran Bau;"},
    };
    AddEmployee("Huber", [](CAdrRs& a) { a.Name1 = "Huber Max"; });
    AddEmployee("Moser", [](CAdrRs& a) { a.Name1 = "Moser Eva"; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.client);
        messages.clear();
        pelmora::copyToSlot(g_CurrentMandant.Name1, c.client);
        CExportDnStammdatenDlg dialog(g_Calc);
        Check(dialog.EmployeeList(), 0);
        Check(dialog.EmployeeList(), 1);
        Check(dialog.FieldList(), 2);
        Create(dialog);
        ASSERT_EQ(messages.texts().size(), 1U) << "the success message alone";
        const std::string bytes = Bytes(folder / "D0072018.ASC");
        std::size_t lines = 0;
        for (std::size_t at = bytes.find("\r\n") + 2; at < bytes.size(); at = bytes.find("\r\n", at) + 2, ++lines) {
            EXPECT_EQ(bytes.substr(at, c.lead.size()), c.lead);
        }
        EXPECT_EQ(lines, 2U);
    }
}

TEST_F(AsciiExportsTest, AnExportStoppedByAnUnwritableTextStaysOpenWithTheClerksChoices) {
    AddEmployee("Petrov", [](CAdrRs& a) { a.Ort = "Москва"; });
    {
        SCOPED_TRACE("master data");
        messages.clear();
        CExportDnStammdatenDlg dialog(g_Calc);
        dialog.show();
        Check(dialog.EmployeeList(), 0);
        Check(dialog.FieldList(), 6);
        Create(dialog);
        ASSERT_EQ(messages.texts().size(), 1U);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.EmployeeList().topLevelItem(0)->checkState(0), Qt::Checked);
        EXPECT_EQ(dialog.FieldList().topLevelItem(6)->checkState(0), Qt::Checked);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("ausgabeverzeichnis")->text().toStdString(), folder.path().string());
    }
    {
        SCOPED_TRACE("payroll account");
        messages.clear();
        CExportLohnkonto dialog(g_Calc);
        dialog.show();
        dialog.findChild<QLineEdit*>("arbeitgeber")->setText(QStringLiteral("Жуков Bau"));
        Check(dialog.EmployeeList(), 0);
        Create(dialog);
        ASSERT_EQ(messages.texts().size(), 1U);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("arbeitgeber")->text(), QStringLiteral("Жуков Bau"));
        dialog.findChild<QLineEdit*>("arbeitgeber")->setText(QStringLiteral("Moser Bau"));
        messages.clear();
        Create(dialog);
        EXPECT_FALSE(dialog.isVisible()) << "once written, the dialog closes";
    }
}

// A name pasted with characters no one sees, or that look like a space, a hyphen or a separator,
// reaches each file as what a reader of it sees: every line keeps its header's fields, no byte
// of the file is invisible, and the clerk hears whose name changed; a character the file cannot
// hold stops the export, named with its field and owner.
TEST_F(AsciiExportsTest, PastedCharactersKeepEveryLinesFieldsAndLeaveNothingInvisibleInEveryFile) {
    const auto fields = [](const std::string& line) {
        std::vector<std::string> f(1);
        for (const char c : line) {
            if (c == ';') {
                f.emplace_back();
            } else {
                f.back() += c;
            }
        }
        return f;
    };
    enum class Writer { MasterData, PayrollAccount, PayrollAccountsEmployer };
    const struct {
        const char* name;
        Writer writer;
        std::string file;
        std::size_t field;  // of the name in the second line
        const char* fieldName;
    } writers[] = {
        {"master data, the employee's name", Writer::MasterData, "D0072018.ASC", 1, "Name"},
        {"payroll account, the employee's search name", Writer::PayrollAccount, "K0072018.ASC", 2, "Dienstnehmer"},
        {"payroll account, the employer's name as typed", Writer::PayrollAccountsEmployer, "K0072018.ASC", 1,
         "Name des Arbeitgebers"},
    };
    for (const auto& w : writers) {
        for (const platform::testing::PastedCharacter& c : platform::testing::pastedCharacters()) {
            SCOPED_TRACE(std::string(w.name) + ": " + c.kind);
            messages.clear();
            std::filesystem::remove(folder / w.file);
            const std::string suchname = w.writer == Writer::PayrollAccount ? c.name : "Huber";
            const long id = AddEmployee(suchname, [&](CAdrRs& a) {
                a.Name1 = w.writer == Writer::MasterData ? c.name : "Huber Max";
                a.Svnummer = "1234010180";
            });
            std::unique_ptr<AsciiExportDialog> dialog;
            std::string owner = "Dienstnehmer " + suchname;
            if (w.writer == Writer::MasterData) {
                auto master = std::make_unique<CExportDnStammdatenDlg>(g_Calc);
                Check(master->FieldList(), 2);
                dialog = std::move(master);
            } else {
                dialog = std::make_unique<CExportLohnkonto>(g_Calc);
                if (w.writer == Writer::PayrollAccountsEmployer) {
                    dialog->findChild<QLineEdit*>("arbeitgeber")->setText(QString::fromStdString(c.name));
                    owner = "Arbeitgeber " + c.name;
                }
            }
            for (int i = 0; i < dialog->EmployeeList().topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = dialog->EmployeeList().topLevelItem(i);
                item->setCheckState(0, item->data(0, Qt::UserRole).toLongLong() == id ? Qt::Checked : Qt::Unchecked);
            }
            Create(*dialog);
            if (c.written.empty()) {
                EXPECT_FALSE(std::filesystem::exists(folder / w.file));
                EXPECT_EQ(messages.texts(),
                          std::vector<std::string>{"Das Zeichen " + platform::namedCharacter(c.refused) + " im Feld \"" +
                                                   w.fieldName + "\" von " + owner +
                                                   " kann in die Datei nicht übernommen werden.\nEs wurde keine Datei "
                                                   "erstellt."});
                continue;
            }
            const std::string bytes = Bytes(folder / w.file);
            EXPECT_FALSE(platform::testing::holdsInvisibleByte(bytes)) << bytes;
            std::vector<std::string> lines;
            for (std::size_t at = 0, end = 0; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2) {
                lines.push_back(bytes.substr(at, end - at));
            }
            ASSERT_GE(lines.size(), 2u) << bytes;
            for (const std::string& line : lines) EXPECT_EQ(fields(line).size(), fields(lines[0]).size()) << line;
            EXPECT_EQ(fields(lines[1]).at(w.field), c.written);
            ASSERT_FALSE(messages.texts().empty());
            EXPECT_EQ(messages.texts().size(), c.told ? 2u : 1u);
            if (c.told) {
                EXPECT_EQ(messages.texts().back(),
                          "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben "
                          "ersetzt (z. B. \"č\" durch \"c\"):\n" + owner);
            }
        }
    }
}

}  // namespace
