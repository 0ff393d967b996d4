#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The tax-free bonuses a payroll pays (the Corona bonus of 2020 and 2021; from 2022 the
// Teuerungsprämie, Mitarbeiterprämie and the profit share): per kind, dated rows of what is free of wage tax in a year, and whether that part
// is also free of SV (with the BV fund) and of the employer levies DB, DZ and municipal tax. A row
// holds from its month (yyyymm) until the next one. A row with no tax-free amount says the kind did
// not exist then: its amount is ordinary current pay, taxed, insured and levied as any pay.
namespace calc_legal {

// The kinds as the input page lists them.
enum PraemieArt : int {
    kTeuerungspraemie = 0,     // EStG § 124b Z 408 lit. a
    kTeuerungspraemieKV = 1,   // lit. b: paid under a collective or company agreement (§ 68 (5) Z 1-7)
    kMitarbeiterpraemie = 2,   // the employee bonus of 2024 and 2025 (EStG § 124b)
    kGewinnbeteiligung = 3,    // EStG § 3 (1) Z 35
    kCoronapraemie = 4,        // EStG § 124b Z 350 lit. a, ASVG § 49 (3) Z 30
};
inline constexpr int kPraemienArten = 5;

// How SV takes the SV-liable part of a bonus: as current pay, or as a special payment (its own
// rate without the chamber and housing levies, within the annual maximum base the 13th and 14th
// share), or as a special payment unless it is paid every month, when it is current pay.
enum class PraemieSvArt : int { kLaufend = 0, kSonderzahlung = 1, kSonderzahlungAusserMonatlich = 2 };

struct PraemieRow {
    int from;            // yyyymm
    double grenze;       // tax-free a calendar year for this kind; 0: the kind does not exist
    double gemeinsam;    // tax-free a calendar year for every kind together
    bool svFrei;         // the tax-free part is free of SV and of the BV fund
    bool abgabenFrei;    // the tax-free part is free of DB, DZ and municipal tax
    std::string_view source;
    std::string_view mark;  // how sure: L law, M ministry/carrier, J journal, P portal, D derived, O own
    PraemieSvArt sv = PraemieSvArt::kLaufend;  // how SV takes the part it insures
    // The kind has its own yearly amount only: it neither takes from nor counts against the
    // amount the other kinds share.
    bool eigeneGrenze = false;
    // Paid in this row's months it counts against the previous calendar year's amount.
    bool zaehltZumVorjahr = false;
    // The employee SV on the tax-free part comes off the current pay's tax base, as the program
    // has always taken it; false where a source says it reduces no other taxable pay.
    bool svFreierTeilMindertLaufend = true;
};

inline constexpr PraemieRow kTeuerungspraemieRows[] = {
    {199601, 0, 0, false, false, "did not exist before 2022", "L"},
    {202201, 2000, 3000, true, true,
     "EStG § 124b Z 408 lit. a; with the profit share at most 3,000 (ARD 2022/6829, ARD 2022/6819; BMF Q&A 23.9.2022 in PV-Info)",
     "J"},
    {202401, 0, 0, false, false, "paid in 2022 and 2023 only (EStG § 124b Z 408)", "J"},
};

inline constexpr PraemieRow kTeuerungspraemieKVRows[] = {
    {199601, 0, 0, false, false, "did not exist before 2022", "L"},
    {202201, 1000, 3000, true, true,
     "EStG § 124b Z 408 lit. b: a further 1,000 when paid under § 68 (5) Z 1-7 (ARD 2022/6829)", "J"},
    {202401, 0, 0, false, false, "paid in 2022 and 2023 only (EStG § 124b Z 408)", "J"},
};

inline constexpr PraemieRow kMitarbeiterpraemieRows[] = {
    {199601, 0, 0, false, false, "did not exist before 2024", "P"},
    // Only under a collective or company agreement or one with all staff; DB/DZ/KommSt free as
    // the 2025 articles contrast "im Gegensatz zu den Vorjahren".
    {202401, 3000, 3000, true, true,
     "Mitarbeiterprämie 2024 (ihre-steuerberatung.at/mitarbeiterpraemie-im-kalenderjahr-2024; astoria.at 2025)", "P"},
    // SV takes it as a special payment when paid once or quarterly, as current pay when paid monthly.
    {202501, 1000, 3000, false, false,
     "Mitarbeiterprämie 2025: wage-tax free only, SV, BV and levies due (astoria.at, stbik.at, szabo.at); "
     "paid monthly current SV pay, once or quarterly a special payment (contax.at)",
     "P", PraemieSvArt::kSonderzahlungAusserMonatlich},
    {202601, 0, 0, false, false, "Mitarbeiterprämie 2026: none found", "P"},
};

inline constexpr PraemieRow kGewinnbeteiligungRows[] = {
    {199601, 0, 0, false, false, "did not exist before 2022", "J"},
    // ASVG § 49 (2) names "Gewinnanteile" among the special payments.
    {202201, 3000, 3000, false, false,
     "EStG § 3 (1) Z 35: wage-tax free only, SV and levies due; SV as a special payment (ASVG § 49 (2), "
     "VwGH 11.02.1997, 97/08/0016); the SV on the tax-free part reduces no other pay's tax base: \"Die Beiträge "
     "mindern jedoch nicht die Lohnsteuerbemessungsgrundlage anderer steuerpflichtiger Bezüge\" (BMF information "
     "of March 2022 as summarised at hgf.at/bmf-zur-steuerfreien-mitarbeitergewinnbeteiligung, P)",
     "J/O/P", PraemieSvArt::kSonderzahlung, false, false, false},
};

// Paid in addition because of the COVID-19 crisis: up to 3,000 a year free of wage tax, SV, BV,
// DB, DZ and municipal tax, outside the annual sixth; the bonus for 2021 could be paid until
// February 2022 and counts against 2021's 3,000, never against 2022's amount of the other kinds.
inline constexpr PraemieRow kCoronapraemieRows[] = {
    {199601, 0, 0, false, false, "did not exist before 2020 (EStG § 124b Z 350 lit. a)", "J/P"},
    {202001, 3000, 0, true, true,
     "EStG § 124b Z 350 lit. a, ASVG § 49 (3) Z 30: 3,000 a year, free of SV, BV, DB, DZ and KommSt, outside the "
     "sixth (BBInfo 2022/3; weka.at Corona-Prämie 2021; grazertreuhand.at)",
     "J/P", PraemieSvArt::kLaufend, true, false},
    {202201, 3000, 0, true, true,
     "the bonus for 2021 payable until February 2022, counted against 2021's 3,000 (BGBl I 238/2021; BBInfo 2022/3)",
     "J", PraemieSvArt::kLaufend, true, true},
    {202203, 0, 0, false, false, "payable until February 2022 only (BBInfo 2022/3)", "J"},
};

inline constexpr std::array<std::span<const PraemieRow>, kPraemienArten> kPraemieRows = {
    kTeuerungspraemieRows, kTeuerungspraemieKVRows, kMitarbeiterpraemieRows, kGewinnbeteiligungRows,
    kCoronapraemieRows};

// The row of a kind for a month (yyyymm); the first row before it.
constexpr const PraemieRow& PraemieRowAt(int art, int yearMonth) {
    const std::span<const PraemieRow> rows = kPraemieRows[static_cast<std::size_t>(art)];
    const PraemieRow* row = &rows.front();
    for (const PraemieRow& r : rows) {
        if (r.from > yearMonth) break;
        row = &r;
    }
    return *row;
}

}  // namespace calc_legal
