#pragma once

#include <array>
#include <span>
#include <string_view>

#include "payroll_app/core/calc/CalcLegalTables.h"

// Social-insurance percentages: one array per family and period group, indexed by the row of
// GetSVSymbolIndex (21 rows up to 200312, 38 for 2004-2007, 42 for 2008-2015, 46 from 2016).
// Employee arrays and four employer period groups are the rates as the payroll has always used
// them; the other employer arrays are composed from the employer components further down.
namespace calc_legal {

// --- Rate arrays as the payroll has always used them ---

// employee, current pay, 199601 to 199701
inline constexpr double kDN199601[] = {
    /* 0*/ 17.65, 0, 18.2, 18.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 0, 10.25, 17.15, 17.95, 17.95, 17.4, 17.7, 18.2,
    /*16*/ 0, 18.2, 6.9, 0, 3.75,
};
// employee, current pay, 199707
inline constexpr double kDN199707[] = {
    /* 0*/ 17.65, 0, 18.2, 18.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 17.2, 10.25, 17.15, 17.95, 17.95, 17.4, 17.7, 18.2,
    /*16*/ 0, 18.2, 6.9, 0, 3.75,
};
// employee, current pay, 199801 to 200301
inline constexpr double kDN199801[] = {
    /* 0*/ 17.65, 0, 18.2, 18.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 17.2, 10.25, 17.15, 17.95, 17.95, 17.4, 17.7, 18.2,
    /*16*/ 0, 18.2, 6.9, 10.25, 3.75,
};
// employee, special payments, 199601 to 199605
inline constexpr double kDNSZ199601[] = {
    /* 0*/ 16.65, 0, 17.2, 17.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 0, 10.25, 16.65, 17.2, 17.2, 16.65, 17.2, 17.2,
    /*16*/ 0, 0, 6.4, 0, 3.75,
};
// employee, special payments, 199701 to 199707
inline constexpr double kDNSZ199701[] = {
    /* 0*/ 16.65, 0, 17.2, 17.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 17.2, 10.25, 16.65, 17.2, 17.2, 16.65, 17.2, 17.2,
    /*16*/ 0, 17.2, 6.4, 0, 3.75,
};
// employee, special payments, 199801 to 200301
inline constexpr double kDNSZ199801[] = {
    /* 0*/ 16.65, 0, 17.2, 17.9, 10.25, 10.25, 14.2, 17.2,
    /* 8*/ 17.2, 10.25, 16.65, 17.2, 17.2, 16.65, 17.2, 17.2,
    /*16*/ 0, 17.2, 6.4, 10.25, 3.75,
};
// employee, current pay, 200401 to 200407
inline constexpr double kDN200401[] = {
    /* 0*/ 17.95, 14.95, 14.95, 14.95, 0, 18.15, 18.85, 15.15,
    /* 8*/ 15.15, 15.15, 15.15, 17.65, 10.25, 10.25, 10.25, 14.15,
    /*16*/ 17.15, 17.15, 10.25, 17.45, 17.75, 17.75, 17.7, 17.65,
    /*24*/ 18.15, 0, 0, 0, 18.15, 7.2, 4.35, 0,
    /*32*/ 15.85, 15.85, 17.45, 14.75, 14.75, 14.75,
};
// employee, current pay, 200501 to 200707
inline constexpr double kDN200501[] = {
    /* 0*/ 18, 15, 15, 15, 0, 18.2, 18.9, 15.2,
    /* 8*/ 15.2, 15.2, 14.7, 17.7, 10.25, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17.5, 17.8, 17.8, 17.75, 17.7,
    /*24*/ 18.2, 0, 0, 0, 18.2, 7.25, 4.95, 0,
    /*32*/ 15.9, 15.9, 17.5, 14.8, 14.8, 14.8,
};
// employee, current pay, 200801 to 201501
inline constexpr double kDN200801[] = {
    /* 0*/ 18.07, 15.07, 15.07, 15.07, 0, 18.2, 18.9, 15.2,
    /* 8*/ 15.2, 15.2, 14.7, 17.7, 10.25, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17.57, 17.87, 17.87, 17.82, 17.7,
    /*24*/ 18.2, 0, 0, 0, 18.2, 7.32, 5.1, 0,
    /*32*/ 15.9, 15.9, 17.57, 14.87, 14.87, 14.87, 18.07, 18.2,
    /*40*/ 18.9, 17.87,
};
// employee, current pay, 201601 to 202301
inline constexpr double kDN201601[] = {
    /* 0*/ 18.12, 15.12, 15.12, 15.12, 0, 18.12, 18.82, 15.12,
    /* 8*/ 15.12, 15.12, 14.62, 17.62, 13.12, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17.62, 17.87, 17.87, 17.87, 17.62,
    /*24*/ 18.12, 0, 0, 0, 18.12, 7.37, 5.1, 0,
    /*32*/ 15.82, 15.82, 17.62, 14.87, 14.87, 14.87, 18.12, 18.12,
    /*40*/ 18.82, 17.87, 13.82, 10.95, 14.9, 17.9,
};
// employee, current pay, from 202401: the 2016 array with unemployment 0.05 lower where the row pays it
inline constexpr double kDN202401[] = {
    /* 0*/ 18.07, 15.12, 15.12, 15.12, 0, 18.07, 18.77, 15.12,
    /* 8*/ 15.12, 15.12, 14.62, 17.57, 13.07, 10.25, 10.25, 14.2,
    /*16*/ 17.15, 17.15, 10.25, 17.57, 17.82, 17.82, 17.82, 17.57,
    /*24*/ 18.07, 0, 0, 0, 18.07, 7.32, 5.1, 0,
    /*32*/ 15.82, 15.82, 17.57, 14.87, 14.87, 14.87, 18.07, 18.07,
    /*40*/ 18.77, 17.82, 13.77, 10.95, 14.9, 17.85,
};
// employee, special payments, from 202401: as above
inline constexpr double kDNSZ202401[] = {
    /* 0*/ 17.07, 14.12, 14.12, 14.12, 0, 17.07, 17.77, 14.12,
    /* 8*/ 14.12, 14.12, 0, 0, 13.07, 10.25, 10.25, 14.2,
    /*16*/ 17.15, 17.15, 10.25, 17.07, 17.07, 17.07, 17.07, 17.07,
    /*24*/ 17.07, 0, 0, 0, 17.07, 6.82, 5.1, 0,
    /*32*/ 14.82, 14.82, 17.07, 14.12, 14.12, 14.12, 17.07, 17.07,
    /*40*/ 17.77, 17.07, 13.77, 10.95, 14.9, 17.85,
};
// employee, special payments, 200401 to 200407
inline constexpr double kDNSZ200401[] = {
    /* 0*/ 16.95, 13.95, 13.95, 13.95, 0, 17.15, 17.85, 14.15,
    /* 8*/ 14.15, 14.15, 0, 0, 10.25, 10.25, 10.25, 14.15,
    /*16*/ 17.15, 17.15, 10.25, 16.95, 17, 17, 16.95, 17.15,
    /*24*/ 17.15, 0, 0, 0, 17.15, 6.7, 4.35, 0,
    /*32*/ 14.85, 14.85, 16.95, 14, 14, 14,
};
// employee, special payments, 200501 to 200707
inline constexpr double kDNSZ200501[] = {
    /* 0*/ 17, 14, 14, 14, 0, 17.2, 17.9, 14.2,
    /* 8*/ 14.2, 14.2, 0, 0, 10.25, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17, 17.05, 17.05, 17, 17.2,
    /*24*/ 17.2, 0, 0, 0, 17.2, 6.75, 4.95, 0,
    /*32*/ 14.9, 14.9, 17, 14.05, 14.05, 14.05,
};
// employee, special payments, 200801 to 201501
inline constexpr double kDNSZ200801[] = {
    /* 0*/ 17.07, 14.07, 14.07, 14.07, 0, 17.2, 17.9, 14.2,
    /* 8*/ 14.2, 14.2, 0, 0, 10.25, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17.07, 17.12, 17.12, 17.07, 17.2,
    /*24*/ 17.2, 0, 0, 0, 17.2, 6.82, 5.1, 0,
    /*32*/ 14.9, 14.9, 17.07, 14.12, 14.12, 14.12, 17.07, 17.2,
    /*40*/ 17.9, 17.12,
};
// employee, special payments, 201601 to 202301
inline constexpr double kDNSZ201601[] = {
    /* 0*/ 17.12, 14.12, 14.12, 14.12, 0, 17.12, 17.82, 14.12,
    /* 8*/ 14.12, 14.12, 0, 0, 13.12, 10.25, 10.25, 14.2,
    /*16*/ 17.2, 17.2, 10.25, 17.12, 17.12, 17.12, 17.12, 17.12,
    /*24*/ 17.12, 0, 0, 0, 17.12, 6.87, 5.1, 0,
    /*32*/ 14.82, 14.82, 17.12, 14.12, 14.12, 14.12, 17.12, 17.12,
    /*40*/ 17.82, 17.12, 13.82, 10.95, 14.9, 17.9,
};
// employer, current pay, 199601 to 199605
inline constexpr double kDG199601[] = {
    /* 0*/ 21.55, 0, 24.4, 25.1, 24.15, 24.15, 20.2, 23.9,
    /* 8*/ 0, 24.15, 20.85, 21.6, 21.6, 21.05, 24.4, 26.4,
    /*16*/ 1.4, 24.4, 9, 0, 0,
};
// employer, special payments, 199601 to 199605
inline constexpr double kDGSZ199601[] = {
    /* 0*/ 21.05, 0, 23.9, 24.6, 24.15, 24.15, 20.2, 23.9,
    /* 8*/ 0, 24.15, 20.35, 21.6, 21.6, 21.05, 23.9, 25.9,
    /*16*/ 1.4, 0, 8.6, 0, 0,
};
// employer, current pay, 200301
inline constexpr double kDG200301[] = {
    /* 0*/ 21.65, 17.8, 21.8, 22.5, 12.55, 12.55, 16.2, 19.2,
    /* 8*/ 19.2, 12.55, 20.95, 21.6, 21.6, 21.15, 21.8, 23.8,
    /*16*/ 1.4, 21.8, 9.1, 12.55, 0,
};
// employer, special payments, 200301
inline constexpr double kDGSZ200301[] = {
    /* 0*/ 21.15, 17.8, 21.3, 22, 12.55, 12.55, 16.2, 19.2,
    /* 8*/ 19.2, 12.55, 20.45, 21.6, 21.6, 21.15, 21.3, 23.8,
    /*16*/ 1.4, 21.3, 8.6, 12.55, 0,
};
// employer, current pay, new business, 200301
inline constexpr double kDGNeuFoeg200301[] = {
    /* 0*/ 19.75, 16.4, 19.9, 20.6, 12.55, 12.55, 16.2, 19.2,
    /* 8*/ 19.2, 12.55, 19.05, 20.2, 20.2, 19.75, 19.9, 21.9,
    /*16*/ 0, 19.9, 7.2, 12.55, 0,
};
// employer, special payments, new business, 200301
inline constexpr double kDGSZNeuFoeg200301[] = {
    /* 0*/ 19.75, 16.4, 19.9, 20.6, 12.55, 12.55, 16.2, 19.2,
    /* 8*/ 19.2, 12.55, 19.05, 20.2, 20.2, 19.75, 19.9, 22.4,
    /*16*/ 0, 19.9, 7.2, 12.55, 0,
};
// employer, current pay, 200801 to 201401
inline constexpr double kDG200801[] = {
    /* 0*/ 21.83, 18.83, 18.28, 16.88, 17.8, 21.7, 22.4, 18.7,
    /* 8*/ 18.15, 16.75, 16.25, 21.2, 12.55, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 21.83, 21.28, 21.28, 21.33, 21.7,
    /*24*/ 23.7, 1.4, 0, 0, 21.7, 9.28, 0, 16.4,
    /*32*/ 19.4, 17.45, 21.28, 18.28, 17.73, 16.33, 20.43, 20.3,
    /*40*/ 21, 19.88,
};
// employer, special payments, 200801 to 201401
inline constexpr double kDGSZ200801[] = {
    /* 0*/ 21.33, 18.33, 17.78, 16.38, 17.8, 21.2, 21.9, 18.2,
    /* 8*/ 17.65, 16.25, 0, 0, 12.55, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 21.33, 21.28, 21.28, 21.33, 21.2,
    /*24*/ 23.2, 1.4, 0, 0, 21.2, 8.78, 0, 16.4,
    /*32*/ 18.9, 16.95, 20.78, 18.28, 17.73, 16.33, 19.93, 19.8,
    /*40*/ 20.5, 19.88,
};
// employer, current pay, 201601 to 201801
inline constexpr double kDG201601[] = {
    /* 0*/ 21.48, 18.48, 18.13, 16.83, 17.7, 21.48, 22.18, 18.48,
    /* 8*/ 18.13, 16.83, 16.33, 20.98, 15.43, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 21.48, 20.98, 20.98, 20.98, 21.48,
    /*24*/ 23.18, 1.3, 0, 0, 21.48, 8.93, 0, 16.4,
    /*32*/ 19.18, 17.53, 21.13, 17.98, 17.63, 16.33, 20.18, 20.18,
    /*40*/ 20.88, 19.68, 16.13, 13.25, 16.95, 19.95,
};
// employer, special payments, 201601 to 201801
inline constexpr double kDGSZ201601[] = {
    /* 0*/ 20.98, 17.98, 17.63, 16.33, 17.7, 20.98, 21.68, 17.98,
    /* 8*/ 17.63, 16.33, 0, 0, 15.43, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 20.98, 20.98, 20.98, 20.98, 20.98,
    /*24*/ 22.68, 1.3, 0, 0, 20.98, 8.43, 0, 16.4,
    /*32*/ 18.68, 17.03, 20.63, 17.98, 17.63, 16.33, 19.68, 19.68,
    /*40*/ 20.38, 19.68, 16.13, 13.25, 16.95, 19.95,
};
// employer, current pay, new business, 201601 to 201801
inline constexpr double kDGNeuFoeg201601[] = {
    /* 0*/ 19.68, 16.68, 16.33, 16.33, 16.4, 19.68, 20.38, 16.68,
    /* 8*/ 16.33, 16.33, 16.33, 19.68, 15.43, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 19.68, 19.68, 19.68, 19.68, 19.68,
    /*24*/ 21.38, 0, 0, 0, 19.68, 7.13, 0, 16.4,
    /*32*/ 17.38, 17.03, 19.33, 16.78, 16.33, 16.33, 19.68, 19.68,
    /*40*/ 20.38, 19.68, 16.13, 13.25, 16.95, 19.95,
};
// employer, special payments, new business, 201601 to 201801
inline constexpr double kDGSZNeuFoeg201601[] = {
    /* 0*/ 19.68, 16.68, 16.33, 16.33, 16.4, 19.68, 20.38, 16.68,
    /* 8*/ 16.33, 16.33, 0, 0, 15.43, 12.55, 12.55, 16.25,
    /*16*/ 19.25, 19.25, 12.55, 19.68, 19.68, 19.68, 19.68, 19.68,
    /*24*/ 21.38, 0, 0, 0, 19.68, 7.13, 0, 16.4,
    /*32*/ 17.38, 17.03, 19.33, 16.68, 16.33, 16.33, 19.68, 19.68,
    /*40*/ 20.38, 19.68, 16.13, 13.25, 16.95, 19.95,
};

// --- Period groups ---

enum class SvRateFamily { DN, DNSZ, DG, DGSZ, DGNeuFoeg, DGSZNeuFoeg };

// One array of a family: it holds from `from` until the next group starts.
struct SvRateGroup {
    int from;
    int rows;
    std::span<const double> rates;  // empty: composed from the employer components
    std::string_view source;
};

inline constexpr SvRateGroup kDNGruppen[] = {
    {199601, 21, kDN199601, "employee shares 1996: health 3.4 (blue-collar 3.95), pension 10.25, unemployment 3, "
                            "chamber levy 0.5, housing 0.5 (ASVG § 51, AMPFG § 2, AKG 1992 § 61)"},
    {199707, 21, kDN199707, "as 1996, with the fourth apprentice year (code 90)"},
    {199801, 21, kDN199801, "as 07/1997, with apprentices entering from 1.7.1998 (code 51)"},
    {200401, 38, kDN200401, "employee shares 2004: unified health rate 7.3 % plus 0.1 % employee-only (3.7, blue-collar 3.9)"},
    {200501, 38, kDN200501, "employee shares 2005: health 7.5 % (3.75, blue-collar 3.95)"},
    {200801, 42, kDN200801, "employee shares 2008: health 7.65 % (3.82, blue-collar 3.95)"},
    {201601, 46, kDN201601, "employee shares 2016: health 3.87; apprentices entering from 2016 (ASVG § 57a)"},
    {202401, 46, kDN202401, "[M] employee shares 2024: unemployment 2.95 (apprentices 1.15), AMPFG § 2 (ÖGK 2024-2026)"},
};

inline constexpr SvRateGroup kDNSZGruppen[] = {
    {199601, 21, kDNSZ199601, "employee shares on special payments 1996: no chamber levy or housing contribution"},
    {199701, 21, kDNSZ199701, "as 1996, with domestic helpers (code 180) and the fourth apprentice year"},
    {199801, 21, kDNSZ199801, "as 1997, with apprentices entering from 1.7.1998"},
    {200401, 38, kDNSZ200401, "employee shares on special payments 2004"},
    {200501, 38, kDNSZ200501, "employee shares on special payments 2005"},
    {200801, 42, kDNSZ200801, "employee shares on special payments 2008"},
    {201601, 46, kDNSZ201601, "employee shares on special payments 2016"},
    {202401, 46, kDNSZ202401, "[M/O] employee shares on special payments 2024: unemployment 2.95 (apprentices 1.15) (M: ÖGK); no chamber levy or "
                             "housing contribution on them (O)"},
};

// The employer families share their period groups; special payments carry no housing contribution.
inline constexpr SvRateGroup kDGGruppen[] = {
    {199601, 21, kDG199601, "employer shares 1996 as the payroll has always used them"},
    {199701, 21, {}, "composed: blue-collar health 3.7, continued-pay fund 2.1"},
    {199707, 21, {}, "composed: no health contributions in the first two apprentice years"},
    {199801, 21, {}, "composed: employer levy for marginal employment"},
    {199804, 21, {}, "composed: no component changed from 01/1998"},
    {200010, 21, {}, "composed: continued-pay fund abolished from 1.10.2000"},
    {200101, 21, {}, "composed: white-collar health 3.5"},
    {200210, 21, {}, "composed: apprentices free of accident insurance and the IESG surcharge"},
    {200301, 21, kDG200301, "employer shares 2003 as the payroll has always used them"},
    {200401, 38, {}, "composed: unified health rate 2004"},
    {200501, 38, {}, "composed: health 7.5 % from 2005"},
    {200801, 42, kDG200801, "employer shares 2008 to 06/2014 as the payroll has always used them"},
    {201407, 42, {}, "composed: accident insurance 1.3 % from 1.7.2014"},
    {201501, 42, {}, "composed: IESG surcharge 0.45 %"},
    {201601, 46, kDG201601, "employer shares 2016-2018 as the payroll has always used them"},
    {201901, 46, {}, "[M/P] composed: accident insurance 1.2 % from 2019"},
    {202001, 46, {}, "[J] composed: IESG surcharge 0.2 % from 2020"},
    {202201, 46, {}, "[M] composed: IESG surcharge 0.1 % from 2022"},
    {202301, 46, {}, "[M/P] composed: accident insurance 1.1 % from 2023"},
    {202401, 46, {}, "[M] composed: unemployment 2.95 %, marginal-employment levy 19.4 % from 2024"},
};

inline constexpr SvRateGroup kDGSZGruppen[] = {
    {199601, 21, kDGSZ199601, "employer shares on special payments 1996 as the payroll has always used them"},
    {199701, 21, {}, "composed: blue-collar health 3.7, continued-pay fund 2.1"},
    {199707, 21, {}, "composed: no health contributions in the first two apprentice years"},
    {199801, 21, {}, "composed: employer levy for marginal employment"},
    {199804, 21, {}, "composed: no component changed from 01/1998"},
    {200010, 21, {}, "composed: continued-pay fund abolished from 1.10.2000"},
    {200101, 21, {}, "composed: white-collar health 3.5"},
    {200210, 21, {}, "composed: apprentices free of accident insurance and the IESG surcharge"},
    {200301, 21, kDGSZ200301, "employer shares on special payments 2003 as the payroll has always used them"},
    {200401, 38, {}, "composed: unified health rate 2004"},
    {200501, 38, {}, "composed: health 7.5 % from 2005"},
    {200801, 42, kDGSZ200801, "employer shares on special payments 2008 to 06/2014 as the payroll has always used them"},
    {201407, 42, {}, "composed: accident insurance 1.3 % from 1.7.2014"},
    {201501, 42, {}, "composed: IESG surcharge 0.45 %"},
    {201601, 46, kDGSZ201601, "employer shares on special payments 2016-2018 as the payroll has always used them"},
    {201901, 46, {}, "[M/P] composed: accident insurance 1.2 % from 2019"},
    {202001, 46, {}, "[J] composed: IESG surcharge 0.2 % from 2020"},
    {202201, 46, {}, "[M] composed: IESG surcharge 0.1 % from 2022"},
    {202301, 46, {}, "[M/P] composed: accident insurance 1.1 % from 2023"},
    {202401, 46, {}, "[M] composed: unemployment 2.95 %, marginal-employment levy 19.4 % from 2024"},
};

// Months of a new business (NeuFöG): until 1999 the payroll used the plain arrays.
inline constexpr SvRateGroup kDGNeuFoegGruppen[] = {
    {199601, 21, kDG199601, "before the new-business promotion: the plain 1996 array"},
    {199701, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199707, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199801, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199804, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {200001, 21, {}, "composed: accident insurance and housing contribution exempt"},
    {200010, 21, {}, "composed: continued-pay fund abolished from 1.10.2000"},
    {200101, 21, {}, "composed: white-collar health 3.5"},
    {200210, 21, {}, "composed: apprentices free of accident insurance and the IESG surcharge"},
    {200301, 21, kDGNeuFoeg200301, "new-business employer shares 2003 as the payroll has always used them"},
    {200401, 38, {}, "composed: unified health rate 2004"},
    {200501, 38, {}, "composed: health 7.5 % from 2005"},
    {200801, 38, {}, "composed: 2008 rates in the 38 rows the payroll kept until 06/2008"},
    {200807, 42, {}, "composed: 2008 rates; the accident-insurance cut of 07/2014 does not touch exempt months"},
    {201501, 42, {}, "composed: IESG surcharge 0.45 %"},
    {201601, 46, kDGNeuFoeg201601, "new-business employer shares 2016-2018 as the payroll has always used them"},
    {201901, 46, {}, "[M/P] composed: accident insurance 1.2 % from 2019"},
    {202001, 46, {}, "[J] composed: IESG surcharge 0.2 % from 2020"},
    {202201, 46, {}, "[M] composed: IESG surcharge 0.1 % from 2022"},
    {202301, 46, {}, "[M/P] composed: accident insurance 1.1 % from 2023"},
    {202401, 46, {}, "[M] composed: unemployment 2.95 %, marginal-employment levy 19.4 % from 2024"},
};

inline constexpr SvRateGroup kDGSZNeuFoegGruppen[] = {
    {199601, 21, kDGSZ199601, "before the new-business promotion: the plain 1996 array"},
    {199701, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199707, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199801, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {199804, 21, {}, "composed: before the new-business promotion, as the plain array"},
    {200001, 21, {}, "composed: accident insurance exempt"},
    {200010, 21, {}, "composed: continued-pay fund abolished from 1.10.2000"},
    {200101, 21, {}, "composed: white-collar health 3.5"},
    {200210, 21, {}, "composed: apprentices free of accident insurance and the IESG surcharge"},
    {200301, 21, kDGSZNeuFoeg200301, "new-business employer shares on special payments 2003 as the payroll has always used them"},
    {200401, 38, {}, "composed: unified health rate 2004"},
    {200501, 38, {}, "composed: health 7.5 % from 2005"},
    {200801, 42, {}, "composed: 2008 rates; the accident-insurance cut of 07/2014 does not touch exempt months"},
    {201501, 42, {}, "composed: IESG surcharge 0.45 %"},
    {201601, 46, kDGSZNeuFoeg201601, "new-business employer shares on special payments 2016-2018 as the payroll has always used them"},
    {201901, 46, {}, "[M/P] composed: accident insurance 1.2 % from 2019"},
    {202001, 46, {}, "[J] composed: IESG surcharge 0.2 % from 2020"},
    {202201, 46, {}, "[M] composed: IESG surcharge 0.1 % from 2022"},
    {202301, 46, {}, "[M/P] composed: accident insurance 1.1 % from 2023"},
    {202401, 46, {}, "[M] composed: unemployment 2.95 %, marginal-employment levy 19.4 % from 2024"},
};

struct SvRateFamilyTable {
    SvRateFamily family;
    std::string_view name;
    std::span<const SvRateGroup> groups;
    bool sonderzahlung;  // special payments: no housing contribution
    bool neuFoeg;        // months of a new business
};

inline constexpr SvRateFamilyTable kSvRateFamilies[] = {
    {SvRateFamily::DN, "DN", kDNGruppen, false, false},
    {SvRateFamily::DNSZ, "DN SZ", kDNSZGruppen, true, false},
    {SvRateFamily::DG, "DG", kDGGruppen, false, false},
    {SvRateFamily::DGSZ, "DG SZ", kDGSZGruppen, true, false},
    {SvRateFamily::DGNeuFoeg, "DG NeuFoeg", kDGNeuFoegGruppen, false, true},
    {SvRateFamily::DGSZNeuFoeg, "DG SZ NeuFoeg", kDGSZNeuFoegGruppen, true, true},
};

// --- Employer components ---
// Each employer array is a sum of these percentages, chosen per row by a recipe below. They
// reproduce the employer arrays the payroll has always used (but for a few cells its tests
// list); where no public figure was found the row says "authored" and how it was derived.

inline constexpr DatedValue kKvDgAngestellte[] = {
    {199601, 3.4, "ASVG § 51 (1) Z 1: white-collar health 6.8 %, half employer"},
    {200101, 3.5, "authored: white-collar health 6.9 %, the rise borne by the employer (3.4 employee share unchanged to 2003)"},
    {200401, 3.7, "ASVG § 51 (1) Z 1: unified health rate 7.3 % from 2004, white-collar 3.7 / 3.7 incl. 0.1 % employee-only"},
    {200501, 3.75, "ASVG § 51 (1) Z 1: health 7.5 % from 2005, 3.75 / 3.75"},
    {200801, 3.83, "ASVG § 51 (1) Z 1: health 7.65 % from 2008, employer 3.83"},
    {201601, 3.78, "ASVG § 51 (1) Z 1: health 7.65 %, employer 3.78 / employee 3.87"},
};

inline constexpr DatedValue kKvDgArbeiter[] = {
    {199601, 3.95, "authored: blue-collar health 7.9 %, half employer"},
    {199701, 3.7, "employer share 3.7 % before the 2000 labour-law reform (ASoK 4/2000, 147); change date authored"},
    {200010, 3.65, "authored: employer share of the 7.6 % blue-collar rate after the refund fund ended 1.10.2000"},
    {200401, 3.5, "ASVG § 51 (1) Z 1: unified health rate 2004, blue-collar 3.9 employee / 3.5 employer"},
    {200501, 3.55, "ASVG § 51 (1) Z 1: health 7.5 % from 2005, blue-collar 3.95 / 3.55"},
    {200801, 3.7, "ASVG § 51 (1) Z 1: health 7.65 % from 2008, blue-collar 3.95 / 3.7"},
    {201601, 3.78, "ASVG § 51 (1) Z 1: health 7.65 %, blue-collar aligned 3.87 / 3.78"},
};

// Agricultural and forestry workers (with the agricultural chamber levy): no continued-pay fund.
inline constexpr DatedValue kKvDgLandarbeiter[] = {
    {199601, 3.95, "authored: agricultural health 7.9 %, half employer"},
    {200401, 3.65, "authored: unified 7.4 % less the employee share 3.75"},
    {200501, 3.7, "authored: 7.5 % less the employee share 3.8"},
    {200801, 3.78, "authored: 7.65 % less the employee share 3.87"},
};

// Apprentices from their third year (before 2016 entries): the blue-collar share of the time.
inline constexpr DatedValue kKvDgLehrling[] = {
    {199601, 3.95, "authored: as the blue-collar employer share"},
    {199701, 3.7, "authored: as the blue-collar employer share"},
    {200010, 3.65, "authored: as the blue-collar employer share"},
    {200401, 3.5, "ASVG § 51 (1) Z 1: blue-collar share 2004"},
    {200501, 3.55, "ASVG § 51 (1) Z 1: blue-collar share 2005"},
    {200801, 3.7, "ASVG § 51 (1) Z 1: blue-collar share 2008, kept for apprentices who entered before 2016"},
};

// Apprentices in their first two years (entries before 2016).
inline constexpr DatedValue kKvDgLehrjahr12[] = {
    {199601, 7.9, "authored: both health shares borne by the employer in the first apprentice years (3.95 + 3.95)"},
    {199701, 7.65, "authored: both health shares borne by the employer (3.7 + 3.95)"},
    {199707, 0, "ASVG § 57a: no health contributions in the first two apprentice years (RV 697 BlgNR XX. GP, 1997)"},
};

inline constexpr DatedValue kKvDgLehrlingNeu[] = {
    {199601, 0, "did not exist before 2016"},
    {201601, 1.68, "ASVG § 57a: apprentices entering from 1.1.2016 pay health 3.35 %, employer 1.68 (AUVA)"},
};

inline constexpr DatedValue kPvDg[] = {
    {199601, 12.55, "ASVG § 51 (1) Z 3: pension insurance 22.8 %, employer 12.55"},
};

inline constexpr DatedValue kAvDg[] = {
    {199601, 3, "AMPFG § 2 (1): unemployment insurance 6 %, half employer"},
    {202401, 2.95, "[M] AMPFG § 2 (1): 5.9 % from 1.1.2024, half employer (ÖGK 2024-2026)"},
};

inline constexpr DatedValue kAvDgLehrlingNeu[] = {
    {199601, 0, "did not exist before 2016"},
    {201601, 1.2, "AMPFG § 2: apprentices entering from 2016, unemployment insurance 2.4 %, half employer"},
    {202401, 1.15, "[D] AMPFG § 2 cut by 0.1 point from 2024; apprentices' employee share 1.15 (ÖGK), employer as the employee"},
};

inline constexpr DatedValue kUvDg[] = {
    {199601, 1.4, "ASVG § 51 (1) Z 2: accident insurance 1.4 %, employer only"},
    {201407, 1.3, "ASVG § 51 (1) Z 2 as amended by BGBl. I Nr. 30/2014: 1.3 % from 1.7.2014"},
    {201901, 1.2, "[M/P] ASVG § 51 (1) Z 2: 1.2 % from 2019 (former Salzburg fund's table, M; nika.at, P)"},
    {202301, 1.1, "[M/P] ASVG § 51 (1) Z 2: 1.1 % from 2023 (lbg.at, P; ÖGK 2024/2025, M)"},
};

inline constexpr DatedValue kUvDgLehrling[] = {
    {199601, 1.4, "ASVG § 51 (1) Z 2: accident insurance 1.4 %"},
    {200210, 0, "authored: apprentices free of accident insurance with the apprentice contribution groups of 10/2002 (AUVA)"},
};

inline constexpr DatedValue kIesgDg[] = {
    {199601, 0.7, "IESG § 12: insolvency-fund surcharge 0.7 %"},
    {200801, 0.55, "IESG § 12: surcharge lowered to 0.55 % for 2008"},
    {201501, 0.45, "IESG § 12 as amended by BGBl. I Nr. 30/2014: surcharge 0.45 % from 2015"},
    {201601, 0.35, "IESG § 12: surcharge 0.35 % as the payroll uses it for 2016-2018"},
    {202001, 0.2, "[J] IESG § 12, BGBl II 2019/356: 0.2 % from 2020 (ARD)"},
    {202201, 0.1, "[M/P] IESG § 12: 0.1 % from 1.1.2022 (parliamentary question 359/J XXVIII. GP, M); 2026 (forum-media.at, P)"},
};

inline constexpr DatedValue kIesgDgLehrling[] = {
    {199601, 0.7, "IESG § 12: surcharge 0.7 % in the last apprentice year"},
    {200210, 0, "authored: apprentices free of the surcharge with the apprentice contribution groups of 10/2002"},
};

inline constexpr DatedValue kWfDg[] = {
    {199601, 0.5, "housing contribution 1 % (BGBl. Nr. 13/1952), half employer, not on special payments"},
};

// Blue-collar workers and apprentices.
inline constexpr DatedValue kEfzDg[] = {
    {199601, 2.3, "authored: continued-pay fund (EFZG), the rest of the 1996 blue-collar employer rate"},
    {199701, 2.1, "EFZG: continued-pay fund 2.1 % (ASoK 4/2000, 147); change date authored"},
    {200010, 0, "refund of continued pay abolished from 1.10.2000 (BGBl. I Nr. 44/2000)"},
};

inline constexpr DatedValue kSwDg[] = {
    {199601, 0.7, "BSchEG § 12: bad-weather contribution 1.4 %, half employer"},
};

inline constexpr DatedValue kNSchGDg[] = {
    {199601, 2, "NSchG Art. XI (3): night heavy work 2 %"},
    {201601, 1.7, "NSchG Art. XI (3): the part kept in the arrays from 2016; the rise from 2013 is added separately"},
};

inline constexpr DatedValue kDgaDg[] = {
    {199601, 0, "no flat levy for marginal employment before 1998"},
    {199801, 16.4, "ASVG § 53a: employer levy 16.4 % for marginal employment"},
    {202401, 19.4, "[M] ASVG § 53a: 19.4 % from 2024, with unemployment insurance (ÖGK 2024)"},
};

enum SvDgTeil : unsigned {
    kKvAngestellte = 1u << 0,
    kKvArbeiter = 1u << 1,
    kKvLandarbeiter = 1u << 2,
    kKvLehrling = 1u << 3,
    kKvLehrjahr12 = 1u << 4,
    kKvLehrlingNeu = 1u << 5,
    kPv = 1u << 6,
    kAv = 1u << 7,
    kAvLehrlingNeu = 1u << 8,
    kUv = 1u << 9,
    kUvLehrling = 1u << 10,
    kIesg = 1u << 11,
    kIesgLehrling = 1u << 12,
    kWf = 1u << 13,
    kEfz = 1u << 14,
    kSw = 1u << 15,
    kNSchG = 1u << 16,
    kDga = 1u << 17,
};

struct SvDgKomponente {
    unsigned teil;
    std::string_view name;
    std::span<const DatedValue> rates;
    bool aufSonderzahlungen;
    bool neuFoegFrei;  // NeuFöG § 1 Z 7 exempts it
};

inline constexpr SvDgKomponente kSvDgKomponenten[] = {
    {kKvAngestellte, "health, white-collar", kKvDgAngestellte, true, false},
    {kKvArbeiter, "health, blue-collar", kKvDgArbeiter, true, false},
    {kKvLandarbeiter, "health, agricultural", kKvDgLandarbeiter, true, false},
    {kKvLehrling, "health, apprentice from year 3", kKvDgLehrling, true, false},
    {kKvLehrjahr12, "health, apprentice years 1-2", kKvDgLehrjahr12, true, false},
    {kKvLehrlingNeu, "health, apprentice from 2016", kKvDgLehrlingNeu, true, false},
    {kPv, "pension", kPvDg, true, false},
    {kAv, "unemployment", kAvDg, true, false},
    {kAvLehrlingNeu, "unemployment, apprentice from 2016", kAvDgLehrlingNeu, true, false},
    {kUv, "accident", kUvDg, true, true},
    {kUvLehrling, "accident, apprentice", kUvDgLehrling, true, true},
    {kIesg, "insolvency fund", kIesgDg, true, false},
    {kIesgLehrling, "insolvency fund, apprentice", kIesgDgLehrling, true, false},
    {kWf, "housing", kWfDg, false, true},
    {kEfz, "continued-pay fund", kEfzDg, true, false},
    {kSw, "bad weather", kSwDg, true, false},
    {kNSchG, "night heavy work", kNSchGDg, true, false},
    {kDga, "marginal employment levy", kDgaDg, true, false},
};

// 1 from the first period in which the payroll applies the new-business exemptions.
inline constexpr DatedValue kNeuFoegBefreiung[] = {
    {199601, 0, "NeuFöG (BGBl. I Nr. 106/1999) in force from 1.5.1999; the payroll applies it from 2000"},
    {200001, 1, "NeuFöG § 1 Z 7: accident insurance and the employer's housing contribution exempt"},
};

// --- Recipes: which components make up a row ---

inline constexpr unsigned kAngestellter = kKvAngestellte | kPv | kAv | kUv | kIesg | kWf;
inline constexpr unsigned kArbeiter = kKvArbeiter | kPv | kAv | kUv | kIesg | kWf | kEfz;
inline constexpr unsigned kBauarbeiter = kArbeiter | kSw;
inline constexpr unsigned kLandarbeiter = kKvLandarbeiter | kPv | kAv | kUv | kIesg;
inline constexpr unsigned kAngestellterLKU = kKvAngestellte | kPv | kAv | kUv | kIesg;
inline constexpr unsigned kLehrjahr12 = kKvLehrjahr12 | kPv | kUvLehrling | kEfz;
inline constexpr unsigned kLehrjahr3 = kKvLehrling | kPv | kUvLehrling | kEfz;
inline constexpr unsigned kLetztesLehrjahr = kLehrjahr3 | kAv | kIesgLehrling;
inline constexpr unsigned kLehrlingNeu = kKvLehrlingNeu | kPv | kAvLehrlingNeu;
inline constexpr unsigned kGeringfuegig = kDga | kUv;
inline constexpr unsigned kKonzipient = kKvAngestellte | kAv | kUv | kIesg | kWf;  // pension with the bar
// Older workers: no unemployment share (AV), no insolvency surcharge (IE), no accident insurance (UV).
inline constexpr unsigned kOhneAV = ~unsigned{kAv};
inline constexpr unsigned kOhneAVIE = ~unsigned{kAv | kIesg};
inline constexpr unsigned kOhneAVIEUV = ~unsigned{kAv | kIesg | kUv};
inline constexpr unsigned kOhneUV = ~unsigned{kUv};

struct SvDgRezept {
    unsigned teile = 0;
    int ab = 0;                         // first rule period with a rate (the symbol's start)
    bool ohneSonderzahlungen = false;   // the payroll keeps no special-payment rate for it
};

// Rule periods up to 200312, by row.
inline constexpr SvDgRezept kSvDgRezepteAlt[21] = {
    {kAngestellter},                // 0
    {kGeringfuegig, 199801},        // 10
    {kArbeiter},                    // 20
    {kBauarbeiter},                 // 40
    {kLehrjahr12},                  // 50, 550
    {kLehrjahr12},                  // 60, 560
    {kLehrjahr3},                   // 70, 570
    {kLetztesLehrjahr},             // 80, 580
    {kLetztesLehrjahr, 199707},     // 90, 590
    {kLehrjahr12},                  // 100
    {kAngestellter & ~kIesg},       // 110: executives outside the insolvency fund
    {kLandarbeiter},                // 120
    {kLandarbeiter},                // 130
    {kAngestellterLKU},             // 140
    {kArbeiter},                    // 150
    {kArbeiter | kNSchG},           // 160
    {kUv},                          // 170
    {kArbeiter},                    // 180
    {kKonzipient},                  // 190
    {kLehrjahr12, 199801},          // 51, 551
    {},                             // 200: pensioners
};

// Rule periods from 200401, by row.
inline constexpr SvDgRezept kSvDgRezepteNeu[46] = {
    {kAngestellter},                        // 0
    {kAngestellter & kOhneAV},              // 1
    {kAngestellter & kOhneAVIE},            // 2
    {kAngestellter & kOhneAVIEUV},          // 3, 5
    {kGeringfuegig},                        // 10
    {kArbeiter},                            // 20
    {kBauarbeiter},                         // 40
    {kArbeiter & kOhneAV},                  // 41
    {kArbeiter & kOhneAVIE},                // 42
    {kArbeiter & kOhneAVIEUV},              // 22, 43
    {kKvArbeiter | kPv, 0, true},           // 44: caretaker over 60
    {kArbeiter & ~kWf, 0, true},            // 45: caretaker, no housing contribution
    {kLehrlingNeu},                         // 50, 550 (before 2016: first year, pension only)
    {kLehrjahr12},                          // 51, 551
    {kLehrjahr12},                          // 60, 560
    {kLehrjahr3},                           // 70, 570
    {kLetztesLehrjahr},                     // 80, 580
    {kLetztesLehrjahr},                     // 90, 590
    {kLehrjahr12},                          // 100
    {kAngestellter},                        // 110
    {kLandarbeiter},                        // 120
    {kLandarbeiter},                        // 130
    {kAngestellterLKU},                     // 140
    {kArbeiter},                            // 150
    {kArbeiter | kNSchG},                   // 160
    {kUv},                                  // 169, 170
    {},                                     // 171
    {},                                     // 172
    {kArbeiter},                            // 180
    {kKonzipient},                          // 190
    {},                                     // 200: pensioners
    {kDga},                                 // 11
    {kBauarbeiter & kOhneAV},               // 46
    {kBauarbeiter & kOhneAVIEUV},           // 47, 49
    {kAngestellter & ~kIesg},               // 111
    {kLandarbeiter & kOhneAV},              // 121
    {kLandarbeiter & kOhneAVIE},            // 122
    {kLandarbeiter & kOhneAVIEUV},          // 123, 125
    {kAngestellter & kOhneUV},              // 4
    {kArbeiter & kOhneUV},                  // 21
    {kBauarbeiter & kOhneUV},               // 48
    {kLandarbeiter & kOhneUV},              // 124
    {kLehrlingNeu | kSw},                   // 52
    {kLehrjahr12 | kSw},                    // 61
    {kLehrjahr3 | kSw},                     // 71
    {kLetztesLehrjahr | kSw},               // 81, 91
};

// --- Fixed adjustments of the percentage operations ---

// Half the pension shares 10.25 and 12.55, for employees working on past the pension age.
inline constexpr double kPvBonusDN = 5.12;
inline constexpr double kPvBonusDG = 6.28;

// Night heavy work (row 24, code 160): the rise of 2013 comes on top of the arrays.
inline constexpr int kNachtschwerarbeitRow = 24;
inline constexpr DatedValue kNachtschwerarbeitZuschlag[] = {
    {199601, 0, "night heavy work as the arrays hold it"},
    {201301, 1.7, "NSchG Art. XI (3): contribution raised from 2013"},
    {202001, 2.1, "[J/M] NSchG Art. XI (3), BGBl II 2019/373: 3.8 % in all from 2020 (ARD 2019/6678, J; ÖGK 2024, M)"},
};

// Vienna's housing contribution from 2026: 0.75 % each for employee and employer instead of 0.5,
// on current pay, for employees insured or working in Vienna; the payroll takes the client's state.
inline constexpr int kWienBundesland = 9;
inline constexpr DatedValue kWohnbauZuschlagWien[] = {
    {199601, 0, "one housing rate of 0.5 % in every state before 2026"},
    {202601, 0.25, "[M/J] WBFG Wien: 0.75 % from 2026 (BVAEB, M; ARD 2026/6980 citing BMF 29.12.2025, J)"},
};

// A user symbol's flags UV and WF reduce its employer rate in new-business months.
inline constexpr int kNeuFoegUserAb = 200807;
inline constexpr double kNeuFoegUserUV = 1.4;  // accident insurance (ASVG § 51 (1) Z 2)
inline constexpr double kNeuFoegUserWF = 0.5;  // housing contribution, current pay only
// The exempted bases are kept for the recalculation record from this period on.
inline constexpr int kNeuFoegBemessungAb = 201201;

// --- Unemployment reduction for low incomes (AMPFG § 2a) ---

// Rows hold from a billing month: the thresholds of 2018 changed in July.
struct AVMinderungStufen {
    int from;
    double t1, t2, t3;
    std::string_view source;
};

inline constexpr AVMinderungStufen kAVMinderungStufen[] = {
    {199601, 0, 0, 0, "no reduction before 07/2008"},
    {200807, 1100, 1200, 1350, "AMPFG § 2a (BGBl. I Nr. 82/2008): from 1.7.2008"},
    {200901, 1128, 1230, 1384, "AMPFG § 2a, thresholds revalued for 2009"},
    {201001, 1155, 1260, 1417, "AMPFG § 2a, thresholds revalued for 2010"},
    {201101, 1179, 1286, 1447, "AMPFG § 2a, thresholds revalued for 2011"},
    {201201, 1186, 1294, 1456, "AMPFG § 2a, thresholds revalued for 2012"},
    {201301, 1219, 1330, 1497, "AMPFG § 2a, thresholds revalued for 2013"},
    {201401, 1246, 1359, 1530, "AMPFG § 2a, thresholds revalued for 2014"},
    {201501, 1280, 1396, 1571, "AMPFG § 2a, thresholds revalued for 2015"},
    {201601, 1311, 1430, 1609, "AMPFG § 2a, thresholds revalued for 2016"},
    {201701, 1342, 1464, 1648, "AMPFG § 2a, thresholds revalued for 2017"},
    {201801, 1381, 1506, 1696, "AMPFG § 2a, thresholds revalued for 2018"},
    {201807, 1648, 1798, 1948, "AMPFG § 2a, thresholds raised from 1.7.2018"},
    {201901, 1681, 1834, 1987, "[D] AMPFG § 2a, July 2018 thresholds x 1.020 for 2019 (the Aufwertungszahl)"},
    {202001, 1733, 1891, 2049, "[P] AMPFG § 2a, thresholds 2020 (cs-steuerberatung.at)"},
    {202101, 1790, 1953, 2117, "[M] AMPFG § 2a, thresholds 2021 (sozialversicherung.at)"},
    {202201, 1828, 1994, 2161, "[M] AMPFG § 2a, thresholds 2022 (ÖGK)"},
    {202301, 1885, 2056, 2228, "[P] AMPFG § 2a, thresholds 2023 (martinovic.eu)"},
    {202401, 1951, 2128, 2306, "[P/D] AMPFG § 2a, thresholds 2024 (steuerberater-innsbruck.info, P; x 1.063 = 2025 confirms, D)"},
    {202501, 2074, 2262, 2451, "[M] AMPFG § 2a, thresholds 2025 (ÖGK, BVAEB)"},
    {202601, 2225, 2427, 2630, "[M] AMPFG § 2a, thresholds 2026 (ÖGK, BVAEB)"},
};

// Percentage points off the employee's unemployment share up to t1, t2, t3.
struct AVMinderungPunkte {
    int from;
    std::array<double, 3> punkte;
    std::string_view source;
};

inline constexpr AVMinderungPunkte kAVMinderungPunkteGruppe1[] = {
    {199601, {3, 2, 1}, "AMPFG § 2a: the share of 3 % falls to 0, 1 and 2 %"},
    {202401, {2.95, 1.95, 0.95}, "[M/P] AMPFG § 2a: the share of 2.95 % from 2024 falls to 0, 1 and 2 % (2024: steuerberater-innsbruck.info, P; 2025 and 2026: ÖGK, M)"},
};

// Apprentices: from 2016 their share is 1.2 %, so the steps of 1 % and 2 % cut it less.
inline constexpr AVMinderungPunkte kAVMinderungPunkteGruppe2[] = {
    {199601, {3, 2, 1}, "AMPFG § 2a: the share of 3 % falls to 0, 1 and 2 %"},
    {201601, {1.2, 0.2, 0}, "AMPFG § 2a with the apprentice share of 1.2 % from 2016"},
    {202401, {1.15, 0.15, 0}, "[M/P] AMPFG § 2a with the apprentice share of 1.15 % from 2024: 0, 1 and 1.15 % (2024: steuerberater-innsbruck.info, P; 2025 and 2026: ÖGK, M)"},
};

inline constexpr int kAVMinderungGruppe1[] = {0,   4,   20,  21,  40,  45,  48,  80,  81,  90,  91,  110,
                                              111, 120, 124, 130, 140, 150, 160, 180, 190, 580, 590};
inline constexpr int kAVMinderungGruppe2[] = {50, 52, 550};
// User symbols with the flag AV count as group 1 from the start of the reduction.
inline constexpr int kAVMinderungAb = 200807;

}  // namespace calc_legal
