#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "payroll_app/core/ProgramGlobals.h"
#include "payroll_app/shell/CAboutDlg.h"
#include "payroll_app/shell/CNewsDlg.h"
#include "payroll_app/shell/CTarvenzaApp.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/Help.h"

namespace fs = std::filesystem;

TEST(CAboutDlg, ShowsTheVersionTheClientAndTheUserAndF1OpensItsTopic) {
    const MandantRecord saved = g_CurrentMandant;
    const std::string savedHelp = g_strHelpFile;
    // The record holds Windows-1252 bytes: "Müller & Söhne OG" and "Jürgen".
    std::strcpy(g_CurrentMandant.Name1, "M\xFCller & S\xF6hne OG");
    std::strcpy(g_CurrentMandant.User, "J\xFCrgen");
    g_strHelpFile = "/opt/tarvenza/Tarvenz.chm";

    CAboutDlg dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Tarvenza - Information");
    EXPECT_EQ(dialog.findChild<QLabel*>("versionText")->text().toStdString(), "2026.12");
    EXPECT_EQ(dialog.findChild<QLabel*>("mandantText")->text().toStdString(), "Müller & Söhne OG");
    EXPECT_EQ(dialog.findChild<QLabel*>("userText")->text().toStdString(), "Jürgen");

    platform::ui::HelpRecorder help;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_F1);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].file, fs::path("/opt/tarvenza/Tarvenz.chm"));
    EXPECT_EQ(help.requests()[0].topicId, 260);

    g_CurrentMandant = saved;
    g_strHelpFile = savedHelp;
}

TEST(CNewsDlg, ShowsTheFileLineByLineOrSaysWhyNot) {
    TempFolder folder;
    const fs::path missing = folder / "fehlt.txt";
    const struct {
        const char* name;
        fs::path file;
        std::string expected;
    } cases[] = {
        {"two lines with CR LF", folder.write("zwei.txt", "Erste Zeile\r\nZweite Zeile: Lohnverrechnung\r\n"),
         "Erste Zeile\nZweite Zeile: Lohnverrechnung\n"},
        {"last line without line end, umlauts", folder.write("umlaute.txt", "Jänner\nÄnderung"),
         "Jänner\nÄnderung\n"},
        {"missing file", missing, "Datei: <" + missing.string() + "> - nicht gefunden!"},
        {"empty file", folder.write("leer.txt", ""),
         "Datei: <" + (folder / "leer.txt").string() + "> - konnte nicht gelesen werden!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CNewsDlg dialog(c.file);
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Neu in dieser Version");
        EXPECT_EQ(dialog.text().toStdString(), c.expected);
    }
}

TEST(CNewsDlg, TheShippedNewsLieWhereTheProgramLooks) {
    CTarvenzaApp app;
    app.SetProgramFile(fs::path(std::getenv("TARV_BIN_DIR")) / "tarvenza");
    CNewsDlg dialog(app.GetNewsFile());
    EXPECT_TRUE(dialog.text().startsWith("Tarvenza 2026.12 - Neu in dieser Version\n")) << dialog.text().toStdString();
}
