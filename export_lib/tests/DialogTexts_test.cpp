// Every dialog of the converter opened offscreen with long, real-looking descriptions and paths:
// no label, button, list or field may be narrower than its text, and each fits a 1024x768 screen.

#include <QDialog>
#include <QMessageBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "export_lib/CExportDlg.h"
#include "export_lib/CFehlerprotokollDlg.h"
#include "export_lib/CFeldbeschreibungDlg.h"
#include "export_lib/LoadFeldbeschreibungen.h"
#include "export_lib/QuembraMessages.h"
#include "export_lib/tests/DialogDriver.h"
#include "export_lib/tests/TempFolder.h"
#include "platform/grid/FileChooser.h"
#include "platform/testing/TextFitCheck.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/WidgetMessagePresenter.h"

namespace quembra {
namespace {

using testing::pick;
using testing::TempFolder;
using testing::typeInto;

// A wage-account layout: texts, amounts with decimals, a computed and a constant field.
const std::string kLayout =
    "1;0;30;0;0;0.;0;0;;Familienname und Vorname;\r\n"
    "2;1;11;2;3;1.5;1;2;;Bruttobezug laufend;\r\n"
    "3;0;30;0;0;0.;0;0;;Straße und Hausnummer;\r\n"
    "0;4;12;2;0;0.;0;0;+2|-2;Summe Sozialversicherung Dienstnehmer;\r\n";

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QDialog>(const TempFolder&)> open;
    std::function<void(QDialog&)> fill;  // puts the dialog into the state to look at
};

}  // namespace

TEST(DialogTextsTest, EveryDialogShowsItsTextsWhole) {
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    platform::grid::ScriptedFileChooser chooser;
    const auto layout = folder.write("Lohnkonto Muster Handelsgesellschaft.dgm", kLayout);
    const auto log = folder.write("Lohnkonto.err",
                                  "1;2;12a;Die \xFC" "bergebene Zahl enth\xE4lt alphanumerische Zeichen!\r\n");

    const auto editor = [&](int kind) {
        return DialogCase{"description editor", [](const TempFolder&) {
                              auto dialog = std::make_unique<CFeldbeschreibungDlg>();
                              dialog->OnInitDialog();
                              return std::unique_ptr<QDialog>(std::move(dialog));
                          },
                          [kind](QDialog& d) {
                              pick(d, "kindList", kind);
                              typeInto(d, "beschreibungEdit", QStringLiteral("Summe Sozialversicherung"));
                          }};
    };
    std::vector<DialogCase> cases = {
        {"export", [&](const TempFolder&) {
             auto dialog = std::make_unique<CExportDlg>();
             EXPECT_GT(LoadFeldbeschreibungen(layout, dialog->Konverter().Fields), 0);
             dialog->OnInitDialog();
             return std::unique_ptr<QDialog>(std::move(dialog));
         }, [&](QDialog& d) {
             const auto input = folder.write("Lohnkonten 2018.txt", "Berger-Hinterleitner;121000,00\r\n");
             chooser.queueAnswer(input.string());
             testing::click(d, "inputButton");
             typeInto(d, "outputEdit", QString::fromStdString((folder / "Lohnkonten 2018.csv").string()));
         }},
        {"error log", [&](const TempFolder&) {
             auto dialog = std::make_unique<CFehlerprotokollDlg>();
             dialog->m_strLogPath = log;
             dialog->OnInitDialog();
             return std::unique_ptr<QDialog>(std::move(dialog));
         }, [](QDialog&) {}},
        editor(0), editor(1), editor(2), editor(3), editor(4), editor(5), editor(6),
    };
    // The converter's message boxes as the program shows them when no host takes them, each
    // with a long path and large counts.
    for (int id = MsgDateiNichtGeoeffnet; id <= MsgFeldZuLang; ++id) {
        cases.push_back({"message box", [id](const TempFolder&) -> std::unique_ptr<QDialog> {
                             platform::ui::MessageRequest request;
                             request.text = formatMessage(
                                 id, "/home/lohnbuero/Export/Lohnkonten Muster Handelsgesellschaft 2018.txt", "123456");
                             request.caption = std::string(kMessageTitle);
                             request.style = platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION;
                             return std::unique_ptr<QDialog>(
                                 platform::ui::WidgetMessagePresenter("Quembra").build(request, nullptr).release());
                         },
                         [](QDialog&) {}});
    }
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QDialog> dialog = c.open(folder);
        SCOPED_TRACE(dialog->windowTitle().toStdString());
        dialog->show();
        c.fill(*dialog);
        EXPECT_EQ(platform::testing::describe(platform::testing::cutTexts(*dialog)), "");
        EXPECT_LE(dialog->width(), 1000);
        EXPECT_LE(dialog->height(), 720);
    }
}

}  // namespace quembra
