#include "payroll_app/shell/MainCommands.h"

#include <algorithm>
#include <array>

namespace {

using R = CommandRule;

constexpr std::array kCommands = {
    MainCommand{cmd::FileNew, "&Neu\tStrg+N", R::R5},
    MainCommand{cmd::Save, "&Speichern\tStrg+S", R::Save},
    MainCommand{cmd::Print, "&Drucken", R::Print},
    MainCommand{cmd::PrintSetup, "D&ruckereinrichtung...", R::Framework},
    MainCommand{cmd::ExportDienstgebermeldung, "Dienstgebermeldung (L16)...", R::R1},
    MainCommand{cmd::ExportLohnkonto, "Lohnkonto...", R::R1},
    MainCommand{cmd::ExportStammdaten, "Dienstnehmerstammdaten...", R::R1},
    MainCommand{cmd::Exit, "&Beenden", R::Framework},
    MainCommand{cmd::Lohnberechnung, "&Lohn/Gehaltsberechnung...", R::CalcWindow},
    MainCommand{cmd::Schnellabrechnung, "&Schnellabrechnung aller Dienstnehmer...", R::R2},
    MainCommand{cmd::MonatAbschliessen, "&Monat abschließen...", R::R2},
    MainCommand{cmd::MonatOeffnen, "Monat &wieder öffnen...", R::R2},
    MainCommand{cmd::Jahresbrutto, "Jahresbrutto/Jahresnetto...", R::AnnualView},
    MainCommand{cmd::Bruttonetto, "&Bruttonettoberechnung", R::GrossToNet},
    MainCommand{cmd::Nettobrutto, "&Nettobruttoberechnung", R::NetToGross},
    MainCommand{cmd::Lohnsteuertabelle, "L&ohnsteuertabelle...", R::R0},
    MainCommand{cmd::Einkommensteuertabelle, "&Einkommensteuertabelle...", R::R0},
    MainCommand{cmd::KfzPrivatnutzung, "KFZ - Privatnutzung...", R::R0},
    MainCommand{cmd::Dienstwohnung, "Dienstwohnung...", R::R0},
    MainCommand{cmd::Zinsersparnis, "Zinsersparnis Darlehen...", R::R0},
    MainCommand{cmd::Nebenkosten, "Lohn- &Gehaltsnebenkosten...", R::R0},
    MainCommand{cmd::StockOptions, "Stock &Options...", R::R0},
    MainCommand{cmd::Belastungsprozentsatz, "Belastungs&prozentsatz...", R::R0},
    MainCommand{cmd::Nachversteuerung, "&Nachversteuerung...", R::R0},
    MainCommand{cmd::Jahreslohnkonto, "&Jahreslohnkontoerstellung....", R::R1},
    MainCommand{cmd::Journal, "&Berechnungsjournal", R::R3},
    MainCommand{cmd::ViewToolbar, "Symbolleiste", R::ToolbarView},
    MainCommand{cmd::ViewStatusBar, "Statuszeile", R::StatusBarView},
    MainCommand{cmd::Beitragsnachweis, "Beitrags&nachweisung...", R::R3R2},
    MainCommand{cmd::BeitragsgrundlagenAA, "&Arbeiter und Angestellte", R::R3R2},
    MainCommand{cmd::BeitragsgrundlagenGfg, "&Geringfügige", R::R3R2},
    MainCommand{cmd::DgaGesamt, "&Dienstgeberabgaben gesamt...", R::R2},
    MainCommand{cmd::Dienstgeberliste, "Dienstgeber&abgabenliste...", R::R3},
    MainCommand{cmd::DgaJahresliste, "Dienstgeberabgaben - &Jahresliste...", R::R3},
    MainCommand{cmd::Dienstnehmerliste, "Dienst&nehmerliste...", R::R3R2},
    MainCommand{cmd::Lohnkonto, "Lohn/Gehalts&konto...", R::R3},
    MainCommand{cmd::L16, "&Vorlage  Jahreslohnzettel L16...", R::R3R2},
    MainCommand{cmd::PrintPayslips, "&Lohn/Gehaltberechnung...", R::R2},
    MainCommand{cmd::SepaUeberweisungen, "&SEPA-Überweisungen...", R::R2},
    MainCommand{cmd::Zahlungskonten, "&Zahlungskonten...", R::R2},
    MainCommand{cmd::Dienstnehmerverwaltung, "&Dienstnehmerverwaltung...", R::R2},
    MainCommand{cmd::SvBeitragsgruppen, "&Anwender SV-Beitragsgruppen...", R::R2},
    MainCommand{cmd::Mandantenverwaltung, "&Mandantenverwaltung...", R::R2},
    MainCommand{cmd::Mandantenwechsel, "Mandanten&wechsel...", R::R2},
    MainCommand{cmd::Kennwortverwaltung, "&Kennwortverwaltung...", R::R2},
    MainCommand{cmd::Datenreorganisation, "&Datenreorganisation...", R::R2},
    MainCommand{cmd::Aenderungsprotokoll, "Ä&nderungsprotokoll...", R::R2},
    MainCommand{cmd::AenderungsprotokollPruefen, "Änderungsprotokoll &prüfen", R::R2},
    MainCommand{cmd::Aufbewahrungsfrist, "Auf&bewahrungsfrist...", R::R2},
    MainCommand{cmd::Optionen, "&Optionen...", R::R2},
    MainCommand{cmd::HelpTopics, "&Hilfethemen", R::R0},
    MainCommand{cmd::About, "Inf&o über Tarvenza...", R::R0},
    MainCommand{cmd::Help, "", R::R0},
    MainCommand{cmd::ImportLohnzettel, "&Lohnzetteldatei...", R::WageSlipOpen},
    MainCommand{cmd::OpenNachversteuerung, "&Nachversteuerung...", R::WageSlipOpen},
    MainCommand{cmd::ImportExcel, "Exceldatei...", R::R4},
    MainCommand{cmd::LohnzettelNachberechnung, "Lohn&zettel - Nachberechnung...", R::R4},
    MainCommand{cmd::OemToAnsi, "Von &OEM nach Ansi konvertieren", R::R4},
    MainCommand{cmd::Copy, "&Kopieren", R::R4},
    MainCommand{cmd::SaveAsText, "&Textdatei...", R::R4},
    MainCommand{cmd::SaveAsExcel, "Exceldatei...", R::R4},
    MainCommand{cmd::News, "&Neu in dieser Version...", R::R0},
};

}  // namespace

std::span<const MainCommand> MainCommands() { return kCommands; }

const MainCommand* FindMainCommand(int id) {
    const auto found = std::find_if(kCommands.begin(), kCommands.end(), [id](const MainCommand& c) { return c.id == id; });
    return found == kCommands.end() ? nullptr : &*found;
}
