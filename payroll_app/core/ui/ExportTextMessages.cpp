#include "payroll_app/core/ui/ExportTextMessages.h"

#include "platform/ui/MessageBox.h"

void ShowUnwritableExportText(const platform::ExportTexts::Unwritable& text) {
    platform::ui::showMessage("Das Zeichen " + platform::namedCharacter(text.character) + " im Feld \"" + text.field +
                                  "\" von " + text.owner +
                                  " kann in die Datei nicht übernommen werden.\nEs wurde keine Datei erstellt.",
                              platform::ui::MB_OK | platform::ui::MB_ICONSTOP);
}

void ShowTransliteratedExportNames(const std::vector<std::string>& owners) {
    if (owners.empty()) return;
    std::string text =
        "Buchstaben, die der Zeichensatz der Datei nicht kennt, wurden durch ihren Grundbuchstaben ersetzt "
        "(z. B. \"č\" durch \"c\"):";
    for (const std::string& owner : owners) text += "\n" + owner;
    platform::ui::showMessage(text, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}
