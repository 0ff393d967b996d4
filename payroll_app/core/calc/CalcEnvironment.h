#pragma once

#include <optional>
#include <string>
#include <vector>

// The user options the calculator reads (the program copies them from its settings object).
struct CalcSettings {
    int SvSymbol = 0;     // default SV symbol code
    int Lohnstufen = 0;   // wage-step option of the old schilling tables
    int Ueberteiler = 0;  // overtime divisor
    int Mehrteiler = 0;   // additional-hours divisor
    int Bundesland = 0;   // federal state of the DZ table; 0 = DZ rate entered by hand
    std::string DZ;       // the hand-entered DZ rate in percent as text ("0.53" or "0,53")
    int DBGesenkt = 0;    // the client agreed the lower DB rate of 2023-2024 for its staff
};

// A child for whom an employee claims the Familienbonus Plus (form E 30).
struct FamilienbonusKind {
    int geburtsdatum = 0;  // yyyymmdd
    int prozent = 100;     // 100, or 50 when shared with the other parent
    int von = 0;           // the first month of the claim, yyyymm
    int bis = 0;           // the last month of the claim, yyyymm; 0: open
};

// A client's own SV symbol (code 1000 + Id): the values the rate lookups read.
struct UserSvSymbol {
    std::string Text;
    double DNSV = 0;    // employee percentage on current pay
    double DNSVSZ = 0;  // employee percentage on special payments
    double DGSV = 0;    // employer percentage on current pay
    double DGSVSZ = 0;  // employer percentage on special payments
    int KU = 0;
    int WF = 0;
    int LKU = 0;
    int SW = 0;
    int AV = 0;
    int UV = 0;
};

// What the calculator needs from the program around it. The program implements it over its
// settings and the client's SV-symbol table; a calculator without one works with default
// CalcSettings and no user symbols.
class CalcEnvironment {
public:
    virtual ~CalcEnvironment() = default;
    virtual CalcSettings Settings() const = 0;
    // The user symbol with this Id (code - 1000), or nothing.
    virtual std::optional<UserSvSymbol> FindUserSvSymbol(int id) const = 0;
    // True where there are no user symbols at all (the dialogs library): their codes then read
    // the first row of the built-in rate tables instead of 0 %.
    virtual bool UserSvCodesReadFirstRow() const { return false; }
};
