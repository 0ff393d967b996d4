#include "tax_engine/CQELObject.h"

#include <algorithm>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "tax_engine/DatedTable.h"

namespace {

constexpr unsigned kFirstYear = 1996;
constexpr unsigned kLastYear = calc_legal::kLastRuleYear;
// From 2019 the engine takes its periods and legal values from the payroll calculator's dated
// tables, so that the two cannot drift apart; up to 2018 it keeps its own, as it always has.
constexpr unsigned kFirstSharedYear = 2019;
constexpr int kFirstSharedPeriod = 201901;

// The months from which a period's legal values hold (yyyymm) up to 2018. Every covered year
// has a code starting in January, so the last code not after a month lies in that month's year.
constexpr unsigned kPeriodCodes[] = {
    199601, 199701, 199707, 199801, 199804, 199807, 199901, 200001, 200010, 200101, 200201,
    200210, 200301, 200401, 200501, 200601, 200701, 200707, 200801, 200807, 200901, 200909,
    201001, 201101, 201201, 201206, 201301, 201401, 201407, 201501, 201601, 201701, 201801};

struct AllowanceRow {
    int from;
    double avab;
    double sonderausgabenpauschale;
    double einschleifgrenze;
    double allgAbsetzbetrag;
    double pensionistenAbsetzbetrag;
    double verkehrsabsetzbetrag;
    double werbungskostenpauschale;
    double arbeitnehmerabsetzbetrag;
    double szFreibetrag;
    double szFreigrenze;
    double kommunalsteuerSatz;
    double mvKasseSatz;
    const char* source;
};

// Allowances and limits by period code; schilling up to 200101, euro from 200201. Code 0 (a
// year outside the table) reads the first row.
constexpr AllowanceRow kAllowances[] = {
    {199601, 5000, 0, 7400, 0, 0, 4000, 1800, 1500, 8500, 23000, 3.0, 0,
     "EStG 1988 §§ 16 (3), 33 (4)-(5), 67 (1) in the 1996 version, KommStG 1993 § 9; the engine's initial "
     "row: no general credit and no flat special expenses"},
    {199701, 5000, 819, 9400, 8840, 0, 4000, 1800, 1500, 8500, 23000, 3.0, 0,
     "EStG 1988 § 33 (3) general credit 8840 ATS and phase-in limit 9400 ATS, § 18 (2) flat special "
     "expenses 819 ATS (Strukturanpassungsgesetz 1996, from 1997)"},
    {200001, 5000, 819, 9400, 12200, 5500, 4000, 1800, 1500, 8500, 23000, 3.0, 0,
     "Steuerreformgesetz 2000: general credit 12200 ATS, pensioner credit 5500 ATS"},
    {200101, 5000, 819, 9400, 12200, 5500, 4000, 1800, 750, 8500, 23000, 3.0, 0,
     "Budgetbegleitgesetz 2001: employee credit 750 ATS"},
    {200201, 364, 60, 0, 887, 400, 291, 132, 54, 620, 1680, 3.0, 0,
     "euro amounts of EStG 1988 §§ 16, 18, 33, 67 from 2002"},
    {200301, 364, 60, 0, 887, 400, 291, 132, 54, 620, 1680, 3.0, 1.53,
     "BMSVG § 6 (1): staff-provision fund 1.53 % from 2003"},
    {200401, 364, 60, 0, 1264, 400, 291, 132, 54, 620, 1900, 3.0, 1.53,
     "Budgetbegleitgesetz 2003: general credit 1264; EStG 1988 § 67 (1) exemption limit 1900"},
    // From 2005 the formulas carry their own euro constants and read none of the tax columns,
    // which return to the initial row; the special-payment amounts and the fund rate stay law.
    {200501, 5000, 0, 7400, 0, 0, 4000, 1800, 1500, 620, 2000, 3.0, 1.53,
     "EStG 1988 § 67 (1) 620 and exemption limit 2000 from 2005; BMSVG § 6 (1) 1.53 %"},
    {200901, 5000, 0, 7400, 0, 0, 4000, 1800, 1500, 620, 2100, 3.0, 1.53,
     "Steuerreformgesetz 2009: EStG 1988 § 67 (1) exemption limit 2100"},
};

}  // namespace

CQELObject::~CQELObject() = default;

long CQELObject::GetMaxjahr() { return kLastYear; }

bool CQELObject::KnowsYear(long year) { return year <= static_cast<long>(kLastYear); }

std::string CQELObject::OhneRegelnText(long year) {
    return "Für das Jahr " + std::to_string(year) + " sind keine gesetzlichen Werte hinterlegt; Tarvenza rechnet bis " +
           std::to_string(kLastYear) + ". Die Steuer wird nicht berechnet.";
}

bool CQELObject::Initialize(eAPPCODE, unsigned year, unsigned month) {
    AVABAkt = 0.0;
    PensionistenAbsetzbetragAkt = 0.0;
    WerbungskostenpauschaleAkt = 0.0;
    SonderausgabenpauschaleAkt = 0.0;
    VerkehrsabsetzbetragAkt = 0.0;
    ArbeitnehmerabsetzbetragAkt = 0.0;
    KommunalsteuerSatzAkt = 0.0;
    MVKasseSatzAkt = 0.0;
    Jahresbemessung = 0.0;
    LStBemessungAkt = 0.0;
    Einkommensteuer = false;
    Pensionsbezug = false;
    AVAB = false;
    Jahr = static_cast<std::int32_t>(year);
    Monat = static_cast<std::int32_t>(month);
    Tage = 30;
    LStTage = 0;
    SVJahrMonat = static_cast<std::uint32_t>(GetSVJahrMonat(year, month));
    initFreibetraegefromFile(SVJahrMonat);
    return year <= kLastYear;
}

unsigned long CQELObject::GetSVJahrMonat(unsigned year, unsigned month) {
    SVJahrMonat = 0;
    if (year < kFirstYear || year > kLastYear) return 0;
    if (year >= kFirstSharedYear) {
        const int monat = static_cast<int>(std::clamp(month, 1u, 12u));
        SVJahrMonat = static_cast<std::uint32_t>(calc_legal::RulePeriodOf(static_cast<int>(year), monat));
        return SVJahrMonat;
    }
    const unsigned yearMonth = year * 100 + std::clamp(month, 1u, 12u);
    for (unsigned code : kPeriodCodes) {
        if (code > yearMonth) break;
        SVJahrMonat = code;
    }
    return SVJahrMonat;
}

bool CQELObject::initFreibetraegefromFile(unsigned long code) {
    const AllowanceRow& row = RowForPeriod(kAllowances, static_cast<int>(code));
    AVABBetrag = row.avab;
    Sonderausgabenpauschale = row.sonderausgabenpauschale;
    Einschleifgrenze = row.einschleifgrenze;
    AllgAbsetzbetrag = row.allgAbsetzbetrag;
    PensionistenAbsetzbetrag = row.pensionistenAbsetzbetrag;
    Verkehrsabsetzbetrag = row.verkehrsabsetzbetrag;
    Werbungskostenpauschale = row.werbungskostenpauschale;
    Arbeitnehmerabsetzbetrag = row.arbeitnehmerabsetzbetrag;
    LStSZFreibetrag = row.szFreibetrag;
    LStSZFreigrenze = row.szFreigrenze;
    KommunalsteuerSatz = row.kommunalsteuerSatz;
    MVKasseSatz = row.mvKasseSatz;
    if (static_cast<int>(code) >= kFirstSharedPeriod) {
        // The tax columns hold again what the formula from 2019 deducts: the calculator's values.
        const int period = static_cast<int>(code);
        using calc_legal::ValueAt;
        AVABBetrag = ValueAt(calc_legal::kAlleinverdienerabsetzbetrag, period);
        Sonderausgabenpauschale = ValueAt(calc_legal::kSonderausgabenpauschale, period);
        Einschleifgrenze = ValueAt(calc_legal::kPauschalabzug, period);
        AllgAbsetzbetrag = 0.0;  // no general tax credit since 2005; the tariff has it built in
        PensionistenAbsetzbetrag = ValueAt(calc_legal::kPensionistenabsetzbetrag, period);
        Verkehrsabsetzbetrag = ValueAt(calc_legal::kVerkehrsabsetzbetrag, period);
        Werbungskostenpauschale = ValueAt(calc_legal::kWerbungskostenpauschale, period);
        Arbeitnehmerabsetzbetrag = ValueAt(calc_legal::kArbeitnehmerabsetzbetrag, period);
        LStSZFreibetrag = ValueAt(calc_legal::kSZFreibetrag, period);
        LStSZFreigrenze = ValueAt(calc_legal::kSZFreigrenze, period);
        KommunalsteuerSatz = ValueAt(calc_legal::kKommStProzent, period);
        MVKasseSatz = ValueAt(calc_legal::kMVProzent, period);
    }
    return true;
}
