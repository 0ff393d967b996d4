#pragma once

#include <span>

#include "payroll_app/shell/CommandRules.h"

// The command ids of the main window.
namespace cmd {
inline constexpr int FileNew = 57600;
inline constexpr int Save = 700;
inline constexpr int Print = 701;
inline constexpr int PrintSetup = 57606;
inline constexpr int ExportDienstgebermeldung = 32878;
inline constexpr int ExportLohnkonto = 32880;
inline constexpr int ExportStammdaten = 32887;
inline constexpr int Exit = 57665;
inline constexpr int Lohnberechnung = 32771;
inline constexpr int Schnellabrechnung = 32808;
inline constexpr int Jahresbrutto = 32842;
inline constexpr int Bruttonetto = 32796;
inline constexpr int Nettobrutto = 32797;
inline constexpr int Lohnsteuertabelle = 32817;
inline constexpr int Einkommensteuertabelle = 32861;
inline constexpr int KfzPrivatnutzung = 32852;
inline constexpr int Dienstwohnung = 32853;
inline constexpr int Zinsersparnis = 32854;
inline constexpr int Nebenkosten = 32867;
inline constexpr int StockOptions = 32871;
inline constexpr int Belastungsprozentsatz = 32823;
inline constexpr int Nachversteuerung = 32843;
inline constexpr int Jahreslohnkonto = 32957;
inline constexpr int Journal = 32886;
inline constexpr int ViewToolbar = 59392;
inline constexpr int ViewStatusBar = 59393;
inline constexpr int Beitragsnachweis = 32827;
inline constexpr int BeitragsgrundlagenAA = 32881;
inline constexpr int BeitragsgrundlagenGfg = 32884;
inline constexpr int DgaGesamt = 32828;
inline constexpr int Dienstgeberliste = 32833;
inline constexpr int DgaJahresliste = 32848;
inline constexpr int Dienstnehmerliste = 32822;
inline constexpr int Lohnkonto = 32816;
inline constexpr int L16 = 32820;
inline constexpr int PrintPayslips = 32836;
// Paying the month: the transfer file and the accounts it pays from and to.
inline constexpr int SepaUeberweisungen = 32950;
inline constexpr int Zahlungskonten = 32951;
// The client's month closed once paid and reported, and opened again.
inline constexpr int MonatAbschliessen = 32975;
inline constexpr int MonatOeffnen = 32976;
inline constexpr int Dienstnehmerverwaltung = 504;
inline constexpr int SvBeitragsgruppen = 32840;
inline constexpr int Mandantenverwaltung = 32825;
inline constexpr int Mandantenwechsel = 32806;
inline constexpr int Kennwortverwaltung = 32815;
inline constexpr int Datenreorganisation = 32831;
// The change log's rows, its check, and the removal of employees whose keeping period has ended.
inline constexpr int Aenderungsprotokoll = 32970;
inline constexpr int AenderungsprotokollPruefen = 32962;
inline constexpr int Aufbewahrungsfrist = 32971;
inline constexpr int Optionen = 32781;
inline constexpr int HelpTopics = 57667;
inline constexpr int About = 57664;
inline constexpr int Help = 57670;
inline constexpr int YearBox = 18;
inline constexpr int MonthBox = 19;
inline constexpr int ImportLohnzettel = 32892;
inline constexpr int OpenNachversteuerung = 32899;
inline constexpr int ImportExcel = 32896;
inline constexpr int LohnzettelNachberechnung = 32894;
inline constexpr int OemToAnsi = 32897;
inline constexpr int Copy = 57634;
inline constexpr int SaveAsText = 32906;
inline constexpr int SaveAsExcel = 32907;
inline constexpr int News = 513;
inline constexpr int ContextCopy = 32859;
}  // namespace cmd

struct MainCommand {
    int id;
    const char* text;  // the menu text; empty for commands without a menu entry
    CommandRule rule;
};

// Every command of the main window's menu bar, and F1.
std::span<const MainCommand> MainCommands();
const MainCommand* FindMainCommand(int id);
