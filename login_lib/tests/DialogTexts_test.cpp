// Every dialog of the login library opened offscreen with long, real-looking client data: no
// label, button, list or field may be narrower than its text, and each fits a 1024x768 screen.

#include "login_lib/CAuswahl.h"
#include "login_lib/CFinanzamtDlg.h"
#include "login_lib/CLoginDlg.h"
#include "login_lib/CMandantDlg.h"
#include "login_lib/CRsMandant.h"
#include "login_lib/CUserDlg.h"
#include "login_lib/MandantRecord.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/testing/TextFitCheck.h"
#include "shared/db/CDb.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>

namespace fs = std::filesystem;

namespace {

class DialogTextsTest : public AdminDbTest {
protected:
    // A client with every field as long as a real one gets, a second one, two users, and the
    // tax-office list of the program folder.
    void seed() {
        PelmoraSettings::instance().SetInitialPassword("Geheim1");
        createTables();
        addClient("Muster Handelsgesellschaft m.b.H.", "Deutsch-Wagram", [](CRsMandant& rs) {
            rs.m_Mandant = "042";
            rs.m_Strasse = "Hütteldorfer Straße 123/4/15";
            rs.m_Plz = "2232";
            rs.m_Telefonnummer = "+43 2247 123 45 67-89";
            rs.m_DVRNR = "0123456";
            rs.m_Letztebetriebspruefung = 30818;
            rs.m_Auszahlungstext = "Überweisung auf das Konto bei der Bank Austria";
            rs.m_Finanzamt = "Finanzamt Bruck Eisenstadt Oberwart";
            rs.m_Finanzamtnummer = 38;
            rs.m_Steuernummer = 12345678;
            rs.m_Name2 = "Niederösterreichische Gebietskrankenkasse";
            rs.m_KKLeitzahl = "0123456789";
            rs.m_Name3 = "AT61 1904 3002 3457 3201";
            rs.m_MVLeitzahl = "0123456789";
        });
        addClient("Berger-Hinterleitner Transporte GmbH", "Hollabrunn");
        addUser("Hinterleit", "a1");
        const fs::path prog = folder / "prog";
        fs::create_directories(prog / "Param");
        std::ofstream(prog / "Param" / "fatab.txt") << "38;Finanzamt Bruck Eisenstadt Oberwart;Burgenland\n"
                                                       "69;Finanzamt Kirchdorf Perg Steyr;Oberösterreich\n"
                                                       "16;Finanzamt Baden Mödling;Niederösterreich\n"
                                                       "10;Finanzamt für Gebühren, Verkehrsteuern und Glücksspiel;Wien\n";
        PelmoraSettings::instance().SetProgPath(prog.string());
        setProfileDataPath(folder.path().string());
    }
};

struct DialogCase {
    const char* name;
    // Opens the dialog ready to be shown, or returns null when it could not.
    std::function<std::unique_ptr<QDialog>()> open;
};

}  // namespace

TEST_F(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    seed();
    CDb db;
    ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
    CRsMandant rs(db);
    ASSERT_TRUE(rs.OpenTable());
    MandantRecord record{};

    const DialogCase cases[] = {
        {"login", [&]() -> std::unique_ptr<QDialog> {
             auto dialog = std::make_unique<CLoginDlg>();
             dialog->m_strTitle = "Tarvenza";
             dialog->m_strDbFile = dbFile();
             dialog->m_pMandantRecord = &record;
             if (!dialog->OnInitDialog()) return nullptr;
             return dialog;
         }},
        {"users", [&]() -> std::unique_ptr<QDialog> {
             auto dialog = std::make_unique<CUserDlg>();
             dialog->m_strTitle = "Tarvenza";
             dialog->m_strDbFile = dbFile();
             if (!dialog->OnInitDialog()) return nullptr;
             return dialog;
         }},
        {"clients", [&]() -> std::unique_ptr<QDialog> {
             auto dialog = std::make_unique<CMandantDlg>();
             dialog->m_strTitle = "Tarvenza";
             dialog->m_strDbFile = dbFile();
             dialog->m_nCurrent = 1;
             dialog->m_bEditOnly = true;  // opens on the current client
             if (!dialog->OnInitDialog()) return nullptr;
             EXPECT_EQ(child<QLineEdit>(*dialog, "strasseEdit").text(), QStringLiteral("Hütteldorfer Straße 123/4/15"));
             return dialog;
         }},
        {"client picker", [&]() -> std::unique_ptr<QDialog> {
             auto dialog = std::make_unique<CAuswahl>(rs);
             dialog->OnInitDialog();
             return dialog;
         }},
        {"tax-office picker", []() -> std::unique_ptr<QDialog> {
             auto dialog = std::make_unique<CFinanzamtDlg>();
             dialog->OnInitDialog();
             return dialog;
         }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open();
        ASSERT_TRUE(dialog);
        activate(*dialog);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
        dialog->reject();
    }
    EXPECT_TRUE(messages.texts().empty());
}

// The tax-office list shows every office's name whole, without scrolling sideways.
TEST_F(DialogTextsTest, TheTaxOfficePickerShowsEveryNameWhole) {
    seed();
    CFinanzamtDlg dialog;
    dialog.OnInitDialog();
    activate(dialog);
    auto& list = child<QListWidget>(dialog, "finanzamtList");
    ASSERT_EQ(list.count(), 4);
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        EXPECT_LE(list.visualItemRect(item).left() + list.sizeHintForIndex(list.indexFromItem(item)).width(),
                  list.viewport()->width())
            << item->text().toStdString();
    }
    EXPECT_EQ(platform::testing::largerThanSmallScreen(dialog), "");
    dialog.reject();
}
