#include "login_lib/CMandantDlg.h"

#include "login_lib/CAuswahl.h"
#include "login_lib/CFinanzamtDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/LockingProcess.h"
#include "platform/ui/CompanionLock.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/AnsweredMessageBoxes.h"
#include "platform/ui/testing/WhileBoxIsOpen.h"
#include "shared/db/LoadedRow.h"
#include "shared/db/CDb.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using namespace platform::ui;

namespace {

QPushButton& button(QWidget& dialog, const char* name) { return child<QPushButton>(dialog, name); }
QString textOf(QWidget& dialog, const char* edit) { return child<QLineEdit>(dialog, edit).text(); }
void click(QWidget& dialog, const char* name) { QTest::mouseClick(&button(dialog, name), Qt::LeftButton); }

std::vector<QString> lines(const QListWidget& list) {
    std::vector<QString> result;
    for (int i = 0; i < list.count(); ++i) result.push_back(list.item(i)->text());
    return result;
}

class CMandantDlgTest : public AdminDbTest {
protected:
    // The clients "Moser Bau GmbH" (1, the current one), "Bauer KG" (2) and "Zorn KG" (3); the
    // data folder is the program's option.
    void seed() {
        setProfileDataPath(folder.path().string());
        addClient("Moser Bau GmbH", "Linz", [](CRsMandant& rs) {
            rs.m_Mandant = "042";
            rs.m_Finanzamt = "Finanzamt Linz";
            rs.m_Finanzamtnummer = 46;
            rs.m_Steuernummer = 1234567;
        });
        addClient("Bauer KG", "Wels", [](CRsMandant& rs) {
            rs.m_Finanzamt = "Finanzamt Grieskirchen Wels";
            rs.m_Finanzamtnummer = 54;
        });
        addClient("Zorn KG", "Steyr", [](CRsMandant& rs) { rs.m_Finanzamt = "Finanzamt Kirchdorf Perg Steyr"; });
    }

    bool start(CMandantDlg& dialog, long current, bool editOnly = false) {
        dialog.m_strTitle = "Tarvenza";
        dialog.m_strDbFile = dbFile();
        dialog.m_nCurrent = current;
        dialog.m_bEditOnly = editOnly;
        if (!dialog.OnInitDialog()) return false;
        activate(dialog);
        return true;
    }

    // Picks a client by its line in the picker; `take` false cancels the picker instead.
    static void choose(CMandantDlg& dialog, const QString& line, bool take = true) {
        WhenShown<CAuswahl> picker([&](CAuswahl& p) {
            auto& list = child<QListWidget>(p, "mandantList");
            const QList<QListWidgetItem*> items = list.findItems(line, Qt::MatchExactly);
            ASSERT_EQ(items.size(), 1) << line.toStdString();
            list.setCurrentItem(items.front());
            click(p, take ? "okButton" : "cancelButton");
        });
        click(dialog, "auswahlButton");
        EXPECT_TRUE(picker.ran());
    }

    // The tax-office list of the program folder "prog".
    fs::path writeFinanzamtList(const std::string& text) {
        const fs::path prog = folder / "prog";
        fs::create_directories(prog / "Param");
        std::ofstream(prog / "Param" / "fatab.txt") << text;
        PelmoraSettings::instance().SetProgPath(prog.string());
        return prog / "Param" / "fatab.txt";
    }

    // Every client as "Id Mandant Name1, Ort / Finanzamt Finanzamtnummer".
    std::vector<std::string> clients() {
        CDb db;
        EXPECT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        platform::dao::Statement query = db.GetDatabase().prepare(
            "SELECT [Id], [Mandant], [Name1], [Ort], [Finanzamt], [Finanzamtnummer] FROM [Mandanten] ORDER BY [Id]");
        std::vector<std::string> rows;
        while (query.step()) {
            rows.push_back(query.columnText(0) + " " + query.columnText(1) + " " + query.columnText(2) + ", " +
                           query.columnText(3) + " / " + query.columnText(4) + " " + query.columnText(5));
        }
        return rows;
    }
};

}  // namespace

// A name of nothing but zero-width or direction characters, or blanks, shows nothing: it names no
// client, as an empty one does, so "Speichern" stays off and Enter saves nothing.
TEST_F(CMandantDlgTest, ANameThatShowsNothingIsNoName) {
    const struct {
        const char* name;
        const char* text;
        bool canSave;
    } cases[] = {
        {"zero-width space", "\u200B", false},
        {"direction marks and an override", "\u200E\u200F\u202E\u202C", false},
        {"joiners, word joiner and byte order mark", "\u200C\u200D\u2060\uFEFF", false},
        {"blanks, a no-break space and a soft hyphen", "  \u00A0\u00AD", false},
        {"a Hangul filler and a variation selector", "\u3164\uFE0F", false},
        {"a name with a zero-width space in it", "Moser\u200B Bau", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, -1));
        typeInto(dialog, "finanzamtEdit", "Finanzamt Linz");
        typeInto(dialog, "name1Edit", QString::fromUtf8(c.text));
        EXPECT_EQ(button(dialog, "speichernButton").isEnabled(), c.canSave);
        if (c.canSave) {
            dialog.reject();
            continue;
        }
        QTest::keyClick(&child<QLineEdit>(dialog, "name1Edit"), Qt::Key_Return);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(clients(), std::vector<std::string>{});
        dialog.reject();
    }
}

TEST_F(CMandantDlgTest, ANewClientIsSavedOnceNameAndTaxOfficeAreGiven) {
    CMandantDlg dialog;
    ASSERT_TRUE(start(dialog, -1));
    EXPECT_EQ(dialog.windowTitle(), "Tarvenza - Mandantenverwaltung");
    EXPECT_FALSE(button(dialog, "auswahlButton").isEnabled());
    EXPECT_FALSE(button(dialog, "loeschenButton").isEnabled());
    EXPECT_EQ(textOf(dialog, "steuernummerEdit"), "0");

    struct Step {
        const char* edit;
        const char* text;
        bool canSave;
    };
    const Step steps[] = {
        {"name1Edit", "Grünwald Bau GmbH", false},
        {"finanzamtEdit", "Finanzamt Linz", true},
        {"name1Edit", "", false},
        {"name1Edit", "Grünwald Bau GmbH", true},
        {"ortEdit", "Linz", true},
        {"plzEdit", "40x20", true},  // digits only
        {"finanzamtNrEdit", "4x67", true},  // two digits at most
        {"steuernummerEdit", "123456789", true},
        {"gemeindeEdit", "40101", true},
        {"krankenkasseEdit", "ÖGK Oberösterreich", true},
        {"auszahlungEdit", "Überweisung auf das Konto", true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.edit) + " = " + step.text);
        typeInto(dialog, step.edit, QString::fromUtf8(step.text));
        EXPECT_EQ(button(dialog, "speichernButton").isEnabled(), step.canSave);
    }
    EXPECT_EQ(textOf(dialog, "plzEdit"), "4020");
    EXPECT_EQ(textOf(dialog, "finanzamtNrEdit"), "46");
    click(dialog, "speichernButton");

    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(clients(), std::vector<std::string>{"1 999 Grünwald Bau GmbH, Linz / Finanzamt Linz 46"});
    CDb db;
    ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
    CRsMandant rs(db);
    ASSERT_TRUE(rs.OpenTable() && rs.FindById(1, true));
    EXPECT_EQ(rs.m_Plz, "4020");
    EXPECT_EQ(rs.m_Steuernummer, 12345678);
    EXPECT_EQ(rs.m_Letztebetriebspruefung, 40101);
    EXPECT_EQ(rs.m_Name2, "ÖGK Oberösterreich");
    EXPECT_EQ(rs.m_Auszahlungstext, "Überweisung auf das Konto");
}

TEST_F(CMandantDlgTest, ANumberThatIsNoWholeNumberInRangeIsSaidAndNothingIsSaved) {
    writeFinanzamtList("123;Finanzamt Übersee;\n");
    struct Case {
        const char* name;
        std::function<void(CMandantDlg&)> enter;
        std::string message;
        const char* field;
    };
    const Case cases[] = {
        {"Fi.Nr emptied", [](CMandantDlg& d) { typeInto(d, "finanzamtNrEdit", ""); },
         "Geben Sie eine ganze Zahl ein.", "finanzamtNrEdit"},
        {"Steuernummer emptied", [](CMandantDlg& d) { typeInto(d, "steuernummerEdit", ""); },
         "Geben Sie eine ganze Zahl ein.", "steuernummerEdit"},
        {"Gemeindekennzahl emptied", [](CMandantDlg& d) { typeInto(d, "gemeindeEdit", ""); },
         "Geben Sie eine ganze Zahl ein.", "gemeindeEdit"},
        {"a tax-office number over 99 from the list",
         [](CMandantDlg& d) {
             WhenShown<CFinanzamtDlg> picker([](CFinanzamtDlg& p) {
                 child<QListWidget>(p, "finanzamtList").setCurrentRow(0);
                 click(p, "okButton");
             });
             click(d, "finanzamtButton");
         },
         "Geben Sie eine ganze Zahl zwischen 0 und 99 ein.", "finanzamtNrEdit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, -1));
        typeInto(dialog, "name1Edit", "Neu GmbH");
        typeInto(dialog, "finanzamtEdit", "Finanzamt Linz");
        c.enter(dialog);
        ASSERT_EQ(messages.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Meldung");
        EXPECT_EQ(dialog.focusWidget(), &child<QLineEdit>(dialog, c.field));

        messages.clear();
        click(dialog, "speichernButton");
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
    }
    EXPECT_TRUE(clients().empty());
}

TEST_F(CMandantDlgTest, TheTaxOfficePickerOffersTheListSortedAndFillsNameAndNumber) {
    const std::string longName = "Finanzamt " + std::string(50, 'X');  // 60 characters
    writeFinanzamtList("Finanzämter, Stand 2018\n"
                       "46;Finanzamt Linz;Oberösterreich\r\n"
                       "16;Finanzamt Baden Mödling;\n"
                       ";Kopfzeile;\n"
                       "57;nur ein Feld\n"
                       "Amt;Ämterliste ohne Nummer;\n"
                       "72;" + longName + ";Steiermark\n");
    CMandantDlg dialog;
    ASSERT_TRUE(start(dialog, -1));
    typeInto(dialog, "name1Edit", "Neu GmbH");
    WhenShown<CFinanzamtDlg> picker([&](CFinanzamtDlg& p) {
        EXPECT_EQ(p.windowTitle(), "Tarvenza - Finanzämter");
        auto& list = child<QListWidget>(p, "finanzamtList");
        const std::vector<QString> expected = {"Ämterliste ohne Nummer", "Finanzamt Baden Mödling", "Finanzamt Linz",
                                               QString::fromStdString(longName.substr(0, 49))};
        EXPECT_EQ(lines(list), expected);
        EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 0);
        EXPECT_FALSE(button(p, "okButton").isEnabled());
        list.setCurrentRow(3);
        EXPECT_TRUE(button(p, "okButton").isEnabled());
        click(p, "okButton");
    });
    click(dialog, "finanzamtButton");
    ASSERT_TRUE(picker.ran());

    // Shown whole although a user may type only 30 characters there.
    EXPECT_EQ(textOf(dialog, "finanzamtEdit").toStdString(), longName.substr(0, 49));
    EXPECT_EQ(textOf(dialog, "finanzamtNrEdit"), "72");
    ASSERT_TRUE(button(dialog, "speichernButton").isEnabled());
    click(dialog, "speichernButton");
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(clients(), std::vector<std::string>{"1 999 Neu GmbH,  / " + longName.substr(0, 49) + " 72"});
}

TEST_F(CMandantDlgTest, ATaxOfficeListThatCannotBeReadIsReported) {
    struct Case {
        const char* name;
        bool folderInItsPlace;
        const char* message;
    };
    const Case cases[] = {
        {"missing", false, " - konnte nicht geöffnet werden"},
        {"a folder in its place", true, " - konnte nicht gelesen werden"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const fs::path list = writeFinanzamtList("");
        fs::remove(list);
        if (c.folderInItsPlace) fs::create_directories(list);
        CFinanzamtDlg picker;
        picker.OnInitDialog();
        EXPECT_EQ(messages.texts(), std::vector<std::string>{"Datei: " + list.string() + c.message});
        EXPECT_EQ(child<QListWidget>(picker, "finanzamtList").count(), 0);
        EXPECT_FALSE(button(picker, "okButton").isEnabled());
        fs::remove_all(list);
    }
}

TEST_F(CMandantDlgTest, DeletingAClientRemovesItsDatabaseFromTheDataFolderAndNothingElse) {
    TempFolder startFolder;
    TempFolder outside;
    const fs::path keptStart = fs::current_path();
    fs::current_path(startFolder.path());
    std::ofstream(startFolder / "Tarv002.mdb") << "im Startordner";
    std::ofstream(outside / "fremd.mdb") << "anderswo";

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> place;  // what lies at the client's file name
        int answer;
        std::vector<std::string> folderAfter;
        bool reported;
    };
    const std::vector<std::string> everything = {"Tarv001.mdb", "Tarv002.mdb", "Tarv003.mdb", "tzuser.mdb"};
    const std::vector<std::string> withoutTwo = {"Tarv001.mdb", "Tarv003.mdb", "tzuser.mdb"};
    const Case cases[] = {
        {"the database file", [](const fs::path& p) { std::ofstream(p) << "Lohndaten"; }, IDYES, withoutTwo, false},
        {"no file: the row goes silently", [](const fs::path&) {}, IDYES, withoutTwo, false},
        {"a link: the link goes, not its target",
         [&](const fs::path& p) { fs::create_symlink(outside / "fremd.mdb", p); }, IDYES, withoutTwo, false},
        {"a folder of that name stays", [](const fs::path& p) { fs::create_directory(p); }, IDYES, everything, true},
        {"No keeps everything", [](const fs::path& p) { std::ofstream(p) << "Lohndaten"; }, IDNO, everything, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        messages.clear();
        seed();
        std::ofstream(folder / "Tarv001.mdb") << "Lohndaten";
        std::ofstream(folder / "Tarv003.mdb") << "Lohndaten";
        c.place(folder / "Tarv002.mdb");

        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, 1));
        choose(dialog, "Bauer KG, Wels");
        EXPECT_EQ(textOf(dialog, "finanzamtNrEdit"), "54");
        messages.queueAnswer(c.answer);
        click(dialog, "loeschenButton");

        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.texts()[0],
                  "Löschen eines Mandanten:\n\nBeim löschen eines Mandanten wird der Mandant und alle zugehörenden "
                  "Daten gelöscht.\nEin Wiederherstellen ist nur über die letzte von Ihnen durchgeführte "
                  "Datensicherung möglich.\n\nSoll das Löschen durchgeführt werden?");
        EXPECT_EQ(messages.shown()[0].style, MB_YESNO | MB_ICONINFORMATION);
        EXPECT_EQ(messages.shown()[0].caption, "Tarvenza - Meldung");
        EXPECT_EQ(folder.entries(), c.folderAfter);
        const std::vector<std::string> texts = messages.texts();
        const std::vector<std::string> reports(texts.begin() + 1, texts.end());
        EXPECT_EQ(reports, c.reported ? std::vector<std::string>{"Die Datei: " + (folder / "Tarv002.mdb").string() +
                                                                 "  konnte nicht gelöscht werden\n\nSie Haben keine "
                                                                 "Rechte zum löschen von Dateien oder \n die Datei "
                                                                 "wird von einen anderen Benutzer verwendet\n"}
                                      : std::vector<std::string>{});
        if (c.answer == IDYES) {
            EXPECT_EQ(clients(), (std::vector<std::string>{"1 042 Moser Bau GmbH, Linz / Finanzamt Linz 46",
                                                           "3 999 Zorn KG, Steyr / Finanzamt Kirchdorf Perg Steyr 0"}));
            // The form is ready for a new client.
            EXPECT_EQ(textOf(dialog, "name1Edit"), "");
            EXPECT_EQ(textOf(dialog, "finanzamtNrEdit"), "0");
            EXPECT_FALSE(button(dialog, "loeschenButton").isEnabled());
            EXPECT_FALSE(button(dialog, "speichernButton").isEnabled());
        } else {
            EXPECT_EQ(clients(), (std::vector<std::string>{"1 042 Moser Bau GmbH, Linz / Finanzamt Linz 46",
                                                           "2 999 Bauer KG, Wels / Finanzamt Grieskirchen Wels 54",
                                                           "3 999 Zorn KG, Steyr / Finanzamt Kirchdorf Perg Steyr 0"}));
            EXPECT_EQ(textOf(dialog, "name1Edit"), "Bauer KG");
        }
        EXPECT_TRUE(dialog.isVisible());
        dialog.reject();
        EXPECT_EQ(readBytes(startFolder / "Tarv002.mdb"), "im Startordner");
        EXPECT_EQ(readBytes(outside / "fremd.mdb"), "anderswo");
    }
    fs::current_path(keptStart);
}

TEST_F(CMandantDlgTest, LoeschenIsNeverOfferedForTheCurrentClient) {
    seed();
    struct Case {
        const char* name;
        long current;
        bool editOnly;
        const char* chosen;  // nullptr: nothing chosen
        bool auswahl;
        bool loeschen;
    };
    const Case cases[] = {
        {"nothing chosen yet", 1, false, nullptr, true, false},
        {"the current client chosen", 1, false, "Moser Bau GmbH, Linz", true, false},
        {"another client chosen", 1, false, "Zorn KG, Steyr", true, true},
        {"no current client: no choice", -1, false, nullptr, false, false},
        {"edit-only: neither button", 1, true, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, c.current, c.editOnly));
        if (c.chosen) choose(dialog, c.chosen);
        EXPECT_EQ(button(dialog, "auswahlButton").isVisible() && button(dialog, "auswahlButton").isEnabled(), c.auswahl);
        EXPECT_EQ(button(dialog, "loeschenButton").isVisible() && button(dialog, "loeschenButton").isEnabled(),
                  c.loeschen);
        dialog.reject();
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CMandantDlgTest, SpeichernUpdatesTheClientShownAndNoOther) {
    struct Case {
        const char* name;
        bool editOnly;
        std::function<void(CMandantDlg&)> pick;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"edit-only shows the current client at once", true, [](CMandantDlg&) {},
         {"1 042 Moser Bau GmbH, Traun / Finanzamt Linz 46", "2 999 Bauer KG, Wels / Finanzamt Grieskirchen Wels 54",
          "3 999 Zorn KG, Steyr / Finanzamt Kirchdorf Perg Steyr 0"}},
        {"a chosen client", false, [](CMandantDlg& d) { choose(d, "Bauer KG, Wels"); },
         {"1 042 Moser Bau GmbH, Linz / Finanzamt Linz 46", "2 999 Bauer KG, Traun / Finanzamt Grieskirchen Wels 54",
          "3 999 Zorn KG, Steyr / Finanzamt Kirchdorf Perg Steyr 0"}},
        {"a chosen client, then a choice cancelled",
         false,
         [](CMandantDlg& d) {
             choose(d, "Zorn KG, Steyr");
             choose(d, "Moser Bau GmbH, Linz", false);
         },
         {"1 042 Moser Bau GmbH, Linz / Finanzamt Linz 46", "2 999 Bauer KG, Wels / Finanzamt Grieskirchen Wels 54",
          "3 999 Zorn KG, Traun / Finanzamt Kirchdorf Perg Steyr 0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dbFile());
        seed();
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, 1, c.editOnly));
        c.pick(dialog);
        EXPECT_TRUE(button(dialog, "speichernButton").isEnabled());
        typeInto(dialog, "ortEdit", "Traun");
        click(dialog, "speichernButton");
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(clients(), c.after);
    }
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CMandantDlgTest, F1OpensTopic400InTheClientDialogs) {
    seed();
    PelmoraSettings::instance().SetProgPath("/opt/tarvenza");
    CDb db;
    ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
    CRsMandant rs(db);
    ASSERT_TRUE(rs.OpenTable());
    CMandantDlg administration;
    ASSERT_TRUE(start(administration, 1));
    CAuswahl clientPicker(rs);
    clientPicker.OnInitDialog();
    CFinanzamtDlg officePicker;
    officePicker.OnInitDialog();
    for (QDialog* dialog : std::initializer_list<QDialog*>{&administration, &clientPicker, &officePicker}) {
        SCOPED_TRACE(dialog->metaObject()->className());
        HelpRecorder help;
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_F1);
        ASSERT_EQ(help.requests().size(), 1u);
        EXPECT_EQ(help.requests()[0].file, "/opt/tarvenza/tarvenz.chm");
        EXPECT_EQ(help.requests()[0].topicId, 400);
        EXPECT_TRUE(dialog->isVisible());
    }
    administration.reject();
}

// The client's texts go into the program's record and every file in one code page: each is kept,
// written with its Latin base letters and said, or refused naming its field.
TEST_F(CMandantDlgTest, AClientsTextsAreKeptInTheFilesCodePageOrRefusedNamingTheField) {
    struct Case {
        const char* name;
        const char* name1;
        const char* ort;
        std::vector<std::string> messages;
        bool saved;
        std::string storedName1, storedOrt;
    };
    const Case cases[] = {
        {"letters of the page", "Grünwald Bau GmbH", "Mu\u0308rzzuschlag", {}, true, "Grünwald Bau GmbH", "Mürzzuschlag"},
        {"letters with a base letter",
         "Łódź Bau GmbH",
         "Kraków",
         {"Buchstaben, die der Zeichensatz nicht kennt, wurden durch ihren Grundbuchstaben ersetzt (z. B. \"č\" durch "
          "\"c\"):\nMandantenname"},
         true,
         "Lódz Bau GmbH",
         "Kraków"},
        {"a letter without one", "Ωmega Bau GmbH", "Linz",
         {"Das Zeichen \"Ω\" (U+03A9) im Feld \"Mandantenname\" kann nicht gespeichert werden.\nDer Mandant wurde nicht gespeichert."},
         false, "", ""},
        {"in another field", "Nguyễn Bau GmbH", "Αθήνα",
         {"Das Zeichen \"Α\" (U+0391) im Feld \"Ort\" kann nicht gespeichert werden.\nDer Mandant wurde nicht gespeichert."},
         false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dbFile());
        messages.clear();
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, -1));
        typeInto(dialog, "name1Edit", QString::fromUtf8(c.name1));
        typeInto(dialog, "ortEdit", QString::fromUtf8(c.ort));
        typeInto(dialog, "finanzamtEdit", "Finanzamt Linz");
        click(dialog, "speichernButton");
        EXPECT_EQ(messages.texts(), c.messages);
        EXPECT_EQ(dialog.isVisible(), !c.saved) << "a refused text keeps the form open";
        if (!c.saved) {
            EXPECT_EQ(clients(), std::vector<std::string>{});
            EXPECT_EQ(textOf(dialog, "name1Edit").toStdString(), c.name1) << "the clerk's input stays";
            continue;
        }
        EXPECT_EQ(clients(), std::vector<std::string>{"1 999 " + c.storedName1 + ", " + c.storedOrt + " / Finanzamt Linz 0"});
    }
}

// Another user, on a connection of his own, changes or deletes "Bauer KG" while the dialog shows
// him; "Speichern" and "Löschen" then answer real message boxes. Nothing of his is overwritten or
// deleted without the clerk's choice, and every box names the client.
TEST_F(CMandantDlgTest, ASaveOrDeleteOverAnotherUsersChangeOfTheClientWaitsForTheClerk) {
    const std::string what = "Der Mandant Bauer KG";
    const std::string deleteQuestion =
        "Löschen eines Mandanten:\n\nBeim löschen eines Mandanten wird der Mandant und alle zugehörenden "
        "Daten gelöscht.\nEin Wiederherstellen ist nur über die letzte von Ihnen durchgeführte "
        "Datensicherung möglich.\n\nSoll das Löschen durchgeführt werden?";
    const char* const changed = "UPDATE Mandanten SET Ort = 'Ried' WHERE Id = 2";
    const char* const deleted = "DELETE FROM Mandanten WHERE Id = 2";
    enum class Press { Save, Delete };
    struct Case {
        const char* name;
        const char* other;
        Press press;
        const char* answer;  // the button of the box about his change, or nullptr
        const char* ortOnFile;  // nullptr: no such client
        const char* formOrt;    // what the form shows afterwards, while open; nullptr: closed
        std::vector<std::string> texts;
    };
    const std::string askStore = ChangedMeanwhileText(what, RowAction::Store);
    const std::string askDelete = ChangedMeanwhileText(what, RowAction::Delete);
    const std::string gone = DeletedMeanwhileText(what);
    const Case cases[] = {
        {"nobody else, Speichern", nullptr, Press::Save, nullptr, "Traun", nullptr, {}},
        {"changed, Speichern, Nein", changed, Press::Save, "&Nein", "Ried", "Ried", {askStore}},
        {"changed, Speichern, Enter", changed, Press::Save, nullptr, "Ried", "Ried", {askStore}},
        {"changed, Speichern, Ja", changed, Press::Save, "&Ja", "Traun", nullptr, {askStore}},
        {"deleted, Speichern", deleted, Press::Save, nullptr, nullptr, "", {gone}},
        {"nobody else, Löschen", nullptr, Press::Delete, nullptr, nullptr, "", {deleteQuestion}},
        {"changed, Löschen, Nein", changed, Press::Delete, "&Nein", "Ried", "Ried", {deleteQuestion, askDelete}},
        {"changed, Löschen, Ja", changed, Press::Delete, "&Ja", nullptr, "", {deleteQuestion, askDelete}},
        {"deleted, Löschen", deleted, Press::Delete, nullptr, nullptr, "", {deleteQuestion, gone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(dbFile());
        seed();
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, 1));
        choose(dialog, "Bauer KG, Wels");
        typeInto(dialog, "ortEdit", "Traun");
        if (c.other != nullptr) execute(c.other);

        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.press == Press::Delete) boxes.queueAnswer("&Ja");
        if (c.answer != nullptr) boxes.queueAnswer(QString::fromUtf8(c.answer));
        click(dialog, c.press == Press::Save ? "speichernButton" : "loeschenButton");
        EXPECT_EQ(boxes.texts(), c.texts);

        CDb db;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        platform::dao::Statement ort = db.GetDatabase().prepare("SELECT Ort FROM Mandanten WHERE Id = 2");
        if (c.ortOnFile != nullptr) {
            ASSERT_TRUE(ort.step());
            EXPECT_EQ(ort.columnText(0), c.ortOnFile);
        } else {
            EXPECT_FALSE(ort.step());
        }
        platform::dao::Statement count = db.GetDatabase().prepare("SELECT COUNT(*) FROM Mandanten");
        ASSERT_TRUE(count.step());
        EXPECT_EQ(count.columnInt64(0), c.ortOnFile != nullptr ? 3 : 2) << "no other client touched";
        EXPECT_EQ(dialog.isVisible(), c.formOrt != nullptr);
        if (c.formOrt != nullptr) {
            EXPECT_EQ(textOf(dialog, "ortEdit"), QString::fromUtf8(c.formOrt));
            dialog.reject();
        }
    }
}

// Another program has "Bauer KG" open: it shares the lock on his file, on a connection of this
// process or in a process of its own. "Löschen" then keeps client and file and says the file is
// in use, in a real box; with no one holding the lock, client, file and lock file go.
TEST_F(CMandantDlgTest, AClientWhoseFileAnotherProgramHasOpenIsKept) {
    const std::string deleteQuestion =
        "Löschen eines Mandanten:\n\nBeim löschen eines Mandanten wird der Mandant und alle zugehörenden "
        "Daten gelöscht.\nEin Wiederherstellen ist nur über die letzte von Ihnen durchgeführte "
        "Datensicherung möglich.\n\nSoll das Löschen durchgeführt werden?";
    const std::string inUse = "Die Datei: " + (folder / "Tarv002.mdb").string() +
                              "  konnte nicht gelöscht werden\n\nSie Haben keine Rechte zum löschen von Dateien "
                              "oder \n die Datei wird von einen anderen Benutzer verwendet\n";
    enum class Holder { Nobody, ConnectionHere, OtherProgram, OtherProgramOfAnotherClient };
    struct Case {
        const char* name;
        Holder holder;
        bool kept;
    };
    const Case cases[] = {
        {"nobody has him open", Holder::Nobody, false},
        {"open on another connection of this process", Holder::ConnectionHere, true},
        {"open in another program", Holder::OtherProgram, true},
        {"another program has another client open", Holder::OtherProgramOfAnotherClient, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        seed();
        std::ofstream(folder / "Tarv002.mdb") << "Lohndaten";
        std::ofstream(folder / "Tarv003.mdb") << "Lohndaten";

        platform::ui::CompanionLock connection;
        std::unique_ptr<LockingProcess> program;
        switch (c.holder) {
        case Holder::Nobody: break;
        case Holder::ConnectionHere:
            ASSERT_EQ(connection.share(folder / "Tarv002.mdb"), platform::ui::CompanionLock::Taken::Held);
            break;
        case Holder::OtherProgram: program = std::make_unique<LockingProcess>(folder / "Tarv002.mdb", false); break;
        case Holder::OtherProgramOfAnotherClient:
            program = std::make_unique<LockingProcess>(folder / "Tarv003.mdb", false);
            break;
        }
        if (program) {
            ASSERT_EQ(program->taken, platform::ui::CompanionLock::Taken::Held);
        }

        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, 1));
        choose(dialog, "Bauer KG, Wels");
        platform::ui::testing::AnsweredMessageBoxes boxes;
        boxes.queueAnswer("&Ja");
        click(dialog, "loeschenButton");

        const std::vector<std::string> told =
            c.kept ? std::vector<std::string>{deleteQuestion, inUse} : std::vector<std::string>{deleteQuestion};
        EXPECT_EQ(boxes.texts(), told);
        const std::vector<std::string> all = {"1 042 Moser Bau GmbH, Linz / Finanzamt Linz 46",
                                              "2 999 Bauer KG, Wels / Finanzamt Grieskirchen Wels 54",
                                              "3 999 Zorn KG, Steyr / Finanzamt Kirchdorf Perg Steyr 0"};
        const std::vector<std::string> left = c.kept ? all : std::vector<std::string>{all[0], all[2]};
        EXPECT_EQ(clients(), left);
        EXPECT_EQ(fs::exists(folder / "Tarv002.mdb"), c.kept);
        EXPECT_EQ(readBytes(folder / "Tarv003.mdb"), "Lohndaten");
        // Kept, he is still on the form for another try.
        EXPECT_EQ(textOf(dialog, "name1Edit"), c.kept ? "Bauer KG" : "");
        dialog.reject();

        // Once the other program has let go, the client can be deleted.
        connection.release();
        program.reset();
        if (c.kept) {
            CMandantDlg again;
            ASSERT_TRUE(start(again, 1));
            choose(again, "Bauer KG, Wels");
            platform::ui::testing::AnsweredMessageBoxes later;
            later.queueAnswer("&Ja");
            click(again, "loeschenButton");
            EXPECT_EQ(later.texts(), std::vector<std::string>{deleteQuestion});
            EXPECT_EQ(clients(), (std::vector<std::string>{all[0], all[2]}));
            EXPECT_FALSE(fs::exists(folder / "Tarv002.mdb"));
            again.reject();
        }
        EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Tarv003.mdb", "tzuser.mdb"}));
    }
}

// Another user sets "Bauer KG"'s place to Ried while the clerk has him on the form with Traun
// typed; "Speichern" or "Löschen" asks about that change. While a question is open the other user
// changes him again, deletes him, or his program opens the client's file; the clerk answers Ja
// (to the delete's own question too), and Nein to whatever is asked after that. Nothing is written
// over what happened while the question was open, and no file another program has open goes.
TEST_F(CMandantDlgTest, NothingIsWrittenOverWhatAnotherUserDidWhileTheClerksQuestionWasOpen) {
    const std::string what = "Der Mandant Bauer KG";
    const std::string deleteQuestion =
        "Löschen eines Mandanten:\n\nBeim löschen eines Mandanten wird der Mandant und alle zugehörenden "
        "Daten gelöscht.\nEin Wiederherstellen ist nur über die letzte von Ihnen durchgeführte "
        "Datensicherung möglich.\n\nSoll das Löschen durchgeführt werden?";
    const std::string inUse = "Die Datei: " + (folder / "Tarv002.mdb").string() +
                              "  konnte nicht gelöscht werden\n\nSie Haben keine Rechte zum löschen von Dateien "
                              "oder \n die Datei wird von einen anderen Benutzer verwendet\n";
    const std::string askStore = ChangedMeanwhileText(what, RowAction::Store);
    const std::string askDelete = ChangedMeanwhileText(what, RowAction::Delete);
    const std::string gone = DeletedMeanwhileText(what);
    const std::vector<QString> changedQuestion = {QStringLiteral("inzwischen"), QStringLiteral("geändert")};
    const std::vector<QString> ownDeleteQuestion = {QStringLiteral("Soll das Löschen durchgeführt werden?")};
    enum class Press { Save, Delete };
    enum class Again { Changes, Deletes, OpensTheFile };
    struct Case {
        const char* name;
        Press press;
        std::vector<QString> during;  // the question open while he acts
        Again again;
        const char* ortOnFile;  // nullptr: no such client
        bool fileKept;
        bool hisProgramGotTheFile;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"Speichern, changed again", Press::Save, changedQuestion, Again::Changes, "Steyr", true, false,
         {askStore, askStore}},
        {"Speichern, deleted", Press::Save, changedQuestion, Again::Deletes, nullptr, true, false, {askStore, gone}},
        {"Löschen, changed again", Press::Delete, changedQuestion, Again::Changes, "Steyr", true, false,
         {deleteQuestion, askDelete, askDelete}},
        {"Löschen, deleted", Press::Delete, changedQuestion, Again::Deletes, nullptr, true, false,
         {deleteQuestion, askDelete, gone}},
        {"Löschen, his program opens the file under the change question", Press::Delete, changedQuestion,
         Again::OpensTheFile, nullptr, false, false, {deleteQuestion, askDelete}},
        {"Löschen, his program opens the file under the delete question", Press::Delete, ownDeleteQuestion,
         Again::OpensTheFile, "Ried", true, true, {deleteQuestion, inUse}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(folder.path())) fs::remove_all(entry.path());
        seed();
        std::ofstream(folder / "Tarv002.mdb") << "Lohndaten";
        CMandantDlg dialog;
        ASSERT_TRUE(start(dialog, 1));
        choose(dialog, "Bauer KG, Wels");
        typeInto(dialog, "ortEdit", "Traun");
        execute("UPDATE Mandanten SET Ort = 'Ried' WHERE Id = 2");

        platform::ui::CompanionLock hisProgram;
        platform::ui::CompanionLock::Taken his = platform::ui::CompanionLock::Taken::Failed;
        platform::ui::testing::AnsweredMessageBoxes boxes;
        if (c.press == Press::Delete) boxes.queueAnswer("&Ja");
        boxes.queueAnswer("&Ja");
        for (int n = 0; n < 3; ++n) boxes.queueAnswer("&Nein");
        platform::ui::testing::WhileBoxIsOpen meanwhile(c.during, [&] {
            switch (c.again) {
            case Again::Changes: execute("UPDATE Mandanten SET Ort = 'Steyr' WHERE Id = 2"); break;
            case Again::Deletes: execute("DELETE FROM Mandanten WHERE Id = 2"); break;
            case Again::OpensTheFile: his = hisProgram.share(folder / "Tarv002.mdb"); break;
            }
        });
        click(dialog, c.press == Press::Save ? "speichernButton" : "loeschenButton");
        EXPECT_TRUE(meanwhile.ran());
        EXPECT_EQ(boxes.texts(), c.texts);
        if (c.again == Again::OpensTheFile) {
            EXPECT_EQ(his == platform::ui::CompanionLock::Taken::Held, c.hisProgramGotTheFile);
        }

        CDb db;
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        platform::dao::Statement ort = db.GetDatabase().prepare("SELECT Ort FROM Mandanten WHERE Id = 2");
        if (c.ortOnFile != nullptr) {
            ASSERT_TRUE(ort.step());
            EXPECT_EQ(ort.columnText(0), c.ortOnFile);
        } else {
            EXPECT_FALSE(ort.step());
        }
        EXPECT_EQ(fs::exists(folder / "Tarv002.mdb"), c.fileKept);
        EXPECT_EQ(clients().size(), c.ortOnFile != nullptr ? 3u : 2u) << "no other client touched";
        if (dialog.isVisible()) dialog.reject();
    }
}
