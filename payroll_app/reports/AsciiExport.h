#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "payroll_app/reports/PayrollAccountValues.h"

class CAdrRs;
class CTarvCalc;

// The delimited text files of the master-data and payroll-account exports: names, records and
// the writing as Windows-1252 with CR LF. No widgets.
namespace ascii_export {

inline constexpr int kFieldCount = 25;
extern const std::array<const char*, kFieldCount> kFieldItems;  // the field list's entries
extern const std::array<const char*, kFieldCount> kFieldHeads;  // the header words
extern const std::array<const char*, 12> kMonthNames;           // "Januar" ... "Dezember"

// "D%03d%04d.ASC" / "K%03d%04d.ASC".
std::string FileName(char kind, int client, int year);
// A field as written (platform::exportField): nothing invisible, letters the code page lacks as
// their base letters, and the separator, CR and LF as blanks, so that every record keeps its fields.
std::string Field(std::string_view text, char separator);

// The master-data file's lines (without line ends).
std::string MasterDataHeader(const std::vector<int>& fields, char separator);
std::string MasterDataValue(int field, const CAdrRs& employee, const CTarvCalc& calc);
std::string MasterDataLine(const std::string& clientName, const std::vector<int>& fields, const CAdrRs& employee,
                           const CTarvCalc& calc, char separator);

// One employee's payroll account over the months from..to (1-12).
struct Account {
    std::string suchname, insuranceNumber;
    std::array<std::array<double, payroll_account::kExportRows>, 12> months{};  // by month - 1
};
std::string AccountHeader(int fromMonth, int toMonth, char separator);
std::vector<std::string> AccountLines(int year, const std::string& employer, const Account& account, int fromMonth,
                                      int toMonth, char separator);

// The file's text: the lines, each ended by CR LF, in Windows-1252. Their texts are fields as Field
// gives them, checked through ExportTexts first, and the program's own words: nothing changes them.
std::string FileText(const std::vector<std::string>& lines);
// Replaces the file with the lines as FileText gives them; a file that was there stays as it was
// when the new one cannot be written whole. False then.
bool WriteLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace ascii_export
