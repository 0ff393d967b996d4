#include "benefit_dialogs_lib/CStockOptionDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>

#include <gtest/gtest.h>

#include "benefit_dialogs_lib/tests/DorvaniTestSupport.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/CDateEdit.h"

using namespace dorvani_test;
using platform::ui::ScriptedMessages;

namespace {

constexpr int kGrantDate = 30117, kGranted = 30116, kGrantPrice = 30118;
constexpr int kAcquisitionDate = 30120, kAcquired = 30119, kAcquisitionPrice = 30121, kPricePaid = 30122;

const std::string kTooManyShares = "Es können nicht mehr Aktien erworben werden, wie eingeräumt wurden!";
const std::string kAcquiredBeforeGrant = "Ein Erwerb vor der Einräumung ist nicht möglich!";

// Retypes a date field and leaves it with Tab.
void EnterDate(QWidget& dialog, int id, const char* text) {
    auto& field = Control<CDateEdit>(dialog, id);
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, QString::fromUtf8(text));
    QTest::keyClick(&field, Qt::Key_Tab);
}

std::string Caption(QWidget& dialog) { return Control<QGroupBox>(dialog, 30002).title().toStdString(); }

}  // namespace

TEST(CStockOptionDlgTest, MoreSharesThanGrantedAreRefusedAndTheFieldGoesBack) {
    ScriptedMessages messages;
    CStockOptionDlg dialog(2006, false);
    ShowActive(dialog);
    Enter(dialog, kGranted, "100");
    Enter(dialog, kAcquired, "150");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kTooManyShares});
    EXPECT_EQ(Shown(dialog, kAcquired), "0");
    EXPECT_TRUE(Control<CNumEdit>(dialog, kAcquired).hasFocus());
    Enter(dialog, kAcquired, "80");
    Enter(dialog, kGranted, "50");
    EXPECT_EQ(messages.texts(), std::vector<std::string>(2, kTooManyShares));
    EXPECT_EQ(Shown(dialog, kGranted), "100");
    EXPECT_EQ(Shown(dialog, kAcquired), "80");
    EXPECT_TRUE(Control<CNumEdit>(dialog, kGranted).hasFocus());
}

TEST(CStockOptionDlgTest, AnAcquisitionBeforeTheGrantIsRefusedAndTheCaptionFollowsTheAcquisitionYear) {
    ScriptedMessages messages;
    CStockOptionDlg dialog(2006, false);
    ShowActive(dialog);
    EXPECT_EQ(Caption(dialog), "Beträge in ATS");
    EnterDate(dialog, kGrantDate, "01.03.2001");
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_EQ(Caption(dialog), "Beträge in ATS");
    EnterDate(dialog, kAcquisitionDate, "28.02.2001");
    EXPECT_EQ(messages.texts(), std::vector<std::string>{kAcquiredBeforeGrant});
    EXPECT_TRUE(Control<CDateEdit>(dialog, kAcquisitionDate).isEmpty());
    EXPECT_TRUE(Control<CDateEdit>(dialog, kAcquisitionDate).hasFocus());
    EnterDate(dialog, kAcquisitionDate, "31.12.2001");
    EXPECT_EQ(Caption(dialog), "Beträge in ATS");
    EnterDate(dialog, kAcquisitionDate, "02.01.2002");
    EXPECT_EQ(Caption(dialog), "Beträge in EURO");
    EnterDate(dialog, kGrantDate, "03.01.2002");
    EXPECT_EQ(messages.texts().size(), 2u);
    EXPECT_EQ(Control<CDateEdit>(dialog, kGrantDate).GetDate(), platform::DateTime(2001, 3, 1));
    EXPECT_EQ(Caption(dialog), "Beträge in EURO");
}

TEST(CStockOptionDlgTest, TheReportOnTheClipboard) {
    ScriptedMessages messages;
    CStockOptionDlg dialog(2006, false);
    ShowActive(dialog);
    EnterDate(dialog, kGrantDate, "01.01.2002");
    Enter(dialog, kGranted, "4000");
    Enter(dialog, kGrantPrice, "10");
    EnterDate(dialog, kAcquisitionDate, "31.12.2006");
    Enter(dialog, kAcquired, "4000");
    Enter(dialog, kAcquisitionPrice, "25");
    Enter(dialog, kPricePaid, "12");
    EXPECT_TRUE(messages.texts().empty());
    QApplication::clipboard()->clear();
    Click(dialog, DorvaniDialog::kCopyButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
              "Stock Options - ab dem 01.01.2001\n\n"
              "Beträge in EURO\n\n"
              "\tEinräumung\tErwerb\n"
              "Datum\t1.1.2002\t31.12.2006\n"
              "Anzahl\t4.000\t4.000\n"
              "Börsenkurs\t10,00\t25,00\n"
              "Kaufpreis\t\t12,00\n\n"
              "\tBegünstigter Rahmen\tNicht begünstigt\n"
              "Anzahl\t3.640\t360\n"
              "Wert\t36.400,00\t3.600,00\n\n"
              "Beteiligungsdauer in Jahren\t4\n"
              "Dauer in Prozent\t40,00%\n"
              "Wert bei Einräumung\t40.000,00\n\n"
              "Vorteil pro Aktie\t13,00\n"
              "Anzahl\t3.640\n"
              "Gesamtvorteil\t47.320,00\n\n"
              "Wertsteigerung pro Aktie\t15,00\n"
              "Gesamtwertsteigerung\t54.600,00\n"
              "Ermäßigung (steuerfrei)\t18.928,00\n"
              "Begünstigung\t28.392,00\n"
              "zu versteuern bis\t31.12.2009\n\n"
              "gem. § 67 Abs 10 zu versteuern\n"
              "Wertsteigerung\t4.680,00\n"
              "Vorteil\t0,00\n"
              "Bei Erwerb zu versteuern\t4.680,00");
}

TEST(CStockOptionDlgTest, NothingIsComputedBeforeTheFirstChange) {
    CStockOptionDlg dialog(2006, false);
    EXPECT_EQ(Shown(dialog, 30131), "0,00");
    EXPECT_EQ(Shown(dialog, 30124), "0");
    EXPECT_EQ(Control<QLabel>(dialog, 30133).text().toStdString(), "");
}

// A grant from 1 April 2009 has no tax-free part: the whole advantage is taxed at acquisition,
// and a line says why; a grant of 31 March 2009 keeps the relief.
TEST(CStockOptionDlgTest, AGrantFromApril2009IsTaxedWholeWithALineSayingWhy) {
    const struct {
        const char* grant;
        const char* acquisition;
        const char* reduction;
        const char* taxed;
        bool note;
    } cases[] = {
        {"01.06.2020", "01.06.2023", "0,00", "15.000,00", true},
        {"01.04.2009", "01.04.2012", "0,00", "15.000,00", true},
        {"31.03.2009", "30.03.2012", "3.000,00", "0,00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.grant);
        ScriptedMessages messages;
        CStockOptionDlg dialog(2023, false);
        ShowActive(dialog);
        EnterDate(dialog, kGrantDate, c.grant);
        Enter(dialog, kGranted, "1000");
        Enter(dialog, kGrantPrice, "10");
        EnterDate(dialog, kAcquisitionDate, c.acquisition);
        Enter(dialog, kAcquired, "1000");
        Enter(dialog, kAcquisitionPrice, "25");
        Enter(dialog, kPricePaid, "10");
        EXPECT_TRUE(messages.texts().empty());
        EXPECT_EQ(Shown(dialog, 30134), c.reduction);
        EXPECT_EQ(Shown(dialog, 30131), c.taxed);
        const std::string note = Control<QLabel>(dialog, 30141).text().toStdString();
        EXPECT_EQ(note, c.note ? "Einräumung ab 01.04.2009: keine Begünstigung nach § 3 Abs 1 Z 15 lit c EStG "
                                 "(§ 124b Z 151 EStG), der gesamte Vorteil ist bei Erwerb zu versteuern"
                               : "");
    }
}
