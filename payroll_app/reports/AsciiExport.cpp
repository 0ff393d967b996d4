#include "payroll_app/reports/AsciiExport.h"

#include <cstdio>

#include "payroll_app/core/calc/SvSymbolLookup.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "platform/text/ExportTexts.h"
#include "platform/text/SpreadsheetText.h"
#include "platform/ui/FileReplace.h"
#include "shared/AmountFormat.h"
#include "shared/Money.h"

namespace ascii_export {

const std::array<const char*, kFieldCount> kFieldItems = {
    "Anrede", "Titel", "Name", "Straße", "Nation", "Postleitzahl", "Ort", "Telefon", "Eintritt", "Austritt",
    "SV - Symbol", "SV - Nummer", "SV - Nummer Ehegatte", "Geschlecht", "Soziale Stellung", "Pendlerpauschale",
    "Alleinverdienerabsetzbetrag", "Alleinerzieherabsetzbetrag", "Pensionist", "LSt pflichtig", "DB pflichtig",
    "DZ pflichtig", "Kommunalsteuer pflichtig", "Überwiegend Nachtarbeit", "Landarbeiter Freibetrag"};

const std::array<const char*, kFieldCount> kFieldHeads = {
    "Anrede", "Titel", "Name", "Strasse", "Nation", "PLZ", "Ort", "Telefon", "Eintritt", "Austritt",
    "SV - Symbol", "SV - Nummer", "SV - Nummer Ehegatte", "Geschlecht", "Soziale Stellung", "Pendlerpauschale",
    "Alleinverdienerabsetzbetrag", "Alleinerzieherabsetzbetrag", "Pensionist", "LSt pflichtig", "DB pflichtig",
    "DZ pflichtig", "KSt pflichtig", "Überwiegend Nachtarbeit", "Landarbeiter Freibetrag"};

const std::array<const char*, 12> kMonthNames = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                                 "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

std::string FileName(char kind, int client, int year) {
    char name[32];
    std::snprintf(name, sizeof name, "%c%03d%04d.ASC", kind, client, year);
    return name;
}

std::string Field(std::string_view text, char separator) {
    // The files are opened in spreadsheets: a text such as a telephone number "+43 ..." would be
    // taken for a formula.
    return platform::spreadsheetCell(
        platform::exportField(text, platform::CodePage::Windows1252, std::string_view(&separator, 1)));
}

std::string MasterDataHeader(const std::vector<int>& fields, char separator) {
    std::string line = std::string("Dienstgeber") + separator;
    for (int f : fields) line += std::string(kFieldHeads[static_cast<std::size_t>(f)]) + separator;
    return line;
}

std::string MasterDataValue(int field, const CAdrRs& a, const CTarvCalc& calc) {
    const auto flag = [](int value) { return std::string(value != 0 ? "J" : "N"); };
    switch (field) {
    case 0: return a.Anrede;
    case 1: return a.Titel;
    case 2: return a.Name1;
    case 3: return a.Strasse;
    case 4: return a.Nation;
    case 5: return a.Plz;
    case 6: return a.Ort;
    case 7: return a.Telefon1;
    case 8: return a.Eintritt;
    case 9: return a.Ausgetreten == 1 ? a.Austritt : std::string();
    case 10: {
        std::string text;
        return GetSVSymbolText(text, a.Svsymbol, calc);
    }
    case 11: return a.Svnummer;
    case 12: return a.Svnummer2;
    case 13: return a.Geschlecht != 0 ? "w" : "m";
    case 14: return std::to_string(a.SozStellung + 1);
    case 15: return flag(a.Pendlerpauschale);
    case 16: return flag(a.Alleinverdiener);
    case 17: return flag(a.Alleinerzieher);
    case 18: return flag(a.Pensionist);
    case 19: return flag(a.Lohnsteuer);
    case 20: return flag(a.DBpflichtig);
    case 21: return flag(a.DZpflichtig);
    case 22: return flag(a.Kompflichtig);
    case 23: return flag(a.Nachtarbeit);
    case 24: return flag(a.Landarbeiter);
    default: return {};
    }
}

std::string MasterDataLine(const std::string& clientName, const std::vector<int>& fields, const CAdrRs& employee,
                           const CTarvCalc& calc, char separator) {
    std::string line = Field(clientName, separator) + separator;
    for (int f : fields) line += Field(MasterDataValue(f, employee, calc), separator) + separator;
    return line;
}

std::string AccountHeader(int fromMonth, int toMonth, char separator) {
    std::string line;
    for (const char* head : {"Jahr", "Firma", "Dienstnehmer", "SV-Nummer", "Bezeichnung", "Gesamt"}) {
        line += std::string(head) + separator;
    }
    for (int m = fromMonth; m <= toMonth; ++m) {
        if (m > fromMonth) line += separator;
        line += kMonthNames[static_cast<std::size_t>(m - 1)];
    }
    return line;
}

std::vector<std::string> AccountLines(int year, const std::string& employer, const Account& account, int fromMonth,
                                      int toMonth, char separator) {
    using payroll_account::kExportSoleEarnerRow;
    std::vector<std::string> lines;
    const std::string lead = std::to_string(year) + separator + Field(employer, separator) + separator +
                             Field(account.suchname, separator) + separator +
                             Field(account.insuranceNumber, separator) + separator;
    for (int row = 0; row < payroll_account::kExportRows; ++row) {
        const auto r = static_cast<std::size_t>(row);
        // Each month is a cent amount; the total adds whole cents, so months that cancel give 0,00.
        Money total;
        for (int m = fromMonth; m <= toMonth; ++m) {
            total += Money::FromAmount(account.months[static_cast<std::size_t>(m - 1)][r]);
        }
        std::string line = lead + payroll_account::ExportCaption(row, year) + separator +
                           (row == kExportSoleEarnerRow ? std::string() : FormatBetrag(total.Amount())) + separator;
        for (int m = fromMonth; m <= toMonth; ++m) {
            const double value = account.months[static_cast<std::size_t>(m - 1)][r];
            if (m > fromMonth) line += separator;
            line += row == kExportSoleEarnerRow ? (value != 0 ? "Ja" : "Nein") : FormatBetrag(value);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string FileText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += platform::fromUtf8(line, platform::CodePage::Windows1252);
        text += "\r\n";
    }
    return text;
}

bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    return platform::ui::replaceFileContents(file, FileText(lines));
}

}  // namespace ascii_export
