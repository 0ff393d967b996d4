#pragma once

#include <array>
#include <string_view>

// The levy shares inside the employee SV percentage (chamber levy, housing contribution,
// bad-weather levy) by SV-symbol row, and the flat-rate symbols with their base factor.
namespace calc_legal {

// The employee's levy share by row. One array of 126 values holds four blocks; a period reads
// at row + the offset of its block (the 2004-2011 block runs on into the one of 2012 for rows
// 38-45, as the payroll has always read it).
inline constexpr std::array<double, 126> kUmlagenAnteil = {
    // 0-20: 1998-2003, old row map
    1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0.5, 0.75, 0.75, 0.75, 0.5, 1, 0, 1, 0.5, 0, 0,
    // 21-58: 2004-2011, new row map
    1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 0.5, 0.75, 0.75, 0.75, 0.5, 1, 0, 1, 0, 1,
    0.5, 0, 0, 0, 0, 0, 0.75, 0.75, 0.75,
    // 59-104: from 2012, with the bad-weather levy of construction workers
    1, 1, 1, 1, 0, 1, 1.7, 1, 1, 1, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 0.5, 0.75, 0.75, 0.75, 0.5, 1, 0, 1, 0, 1,
    0.5, 0, 0, 0, 0, 0, 0.75, 0.75, 0.75, 1, 1, 1.7, 0.75, 0.7, 0.7, 0.7, 0.7,
    // 105-125: 1996-1997, old row map
    1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0.5, 0.75, 0.75, 0.75, 0.5, 1, 0, 1, 0.5, 0, 0};

struct UmlagenBlock {
    int from;
    int offset;
    std::string_view source;
};

// Code 0 (a year without rules) reads the newest block.
inline constexpr UmlagenBlock kUmlagenBlocks[] = {
    {199601, 105, "AKG § 61 chamber levy 0.5 %, WBFG housing contribution 0.5 %: authored from public rates"},
    {199801, 0, "authored from public rates (levy shares 1998-2003)"},
    {200401, 21, "authored from public rates (levy shares on the row map of 2004)"},
    {201201, 59, "BSchEG § 12 bad-weather levy 0.7 % for construction workers: authored from public rates"},
};

// Chamber levy (AKG § 61: 0.5 %, 0.75 % with the agricultural chamber), housing contribution
// (WBFG: 0.5 %) and bad-weather levy (BSchEG § 12: 0.7 %) of the part-time-before-retirement
// compensation, by row of the new map; authored from public rates.
inline constexpr std::array<double, 46> kUmlageKammer = {
    0.5, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5, 0,    0,    0,    0,   0,   0,   0,   0,   0.75, 0.75, 0.75,
    0,   0.5, 0,   0,   0, 0.5, 0,   0,   0,   0.5, 0.5, 0, 0.75, 0.75, 0.75, 0.5, 0.5, 0.5, 0.75, 0,   0,   0,   0};
inline constexpr std::array<double, 46> kUmlageWohnbau = {
    0.5, 0.5, 0.5, 0.5, 0, 0.5, 0.5, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5, 0, 0, 0,
    0.5, 0.5, 0,   0,   0, 0.5, 0.5, 0,   0,   0.5, 0.5, 0.5, 0, 0, 0, 0.5, 0.5, 0.5, 0, 0, 0, 0, 0};
inline constexpr std::array<double, 46> kUmlageSchlechtwetter = {
    0, 0, 0, 0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0,   0, 0, 0, 0.7, 0, 0, 0, 0, 0, 0, 0.7, 0, 0.7, 0.7, 0.7, 0.7};
// Rule periods that leave the bad-weather levy out of the levy percentage.
inline constexpr int kUmlageOhneSchlechtwetter[] = {200701, 200707, 200801};

// A user symbol's flags count from this rule period on.
inline constexpr int kUserUmlagenAb = 200807;
inline constexpr double kUserUmlageKU = 0.5;    // chamber levy (AKG § 61)
inline constexpr double kUserUmlageLKU = 0.75;  // agricultural chamber levy
inline constexpr double kUserUmlageWF = 0.5;    // housing contribution (WBFG)
inline constexpr double kUserUmlageSW = 0.7;    // bad-weather levy (BSchEG § 12)

// Flat-rate symbols: their current pay counts with a base factor for the special payments.
struct PauschalSymbol {
    int code;
    int from;  // first rule period
};
inline constexpr PauschalSymbol kPauschalSymbole[] = {{100, 199601}, {130, 199601}, {180, 199601},
                                                      {44, 200401},  {45, 200401}};
// ASVG § 54: a flat-rate base carries the special payments (2 of 12 months) as 17 %; authored
// from public rates.
inline constexpr double kPauschalFaktor = 1.17;

// The employer surcharge of a flat-rate symbol, a percentage of the plain base on top of the
// factored one: the last row of the code not after the rule period; no row gives 0.
struct PauschalZuschlag {
    int code;
    int from;
    double percent;
    std::string_view source;
};
inline constexpr PauschalZuschlag kPauschalZuschlaege[] = {
    {100, 199601, 2.3, "authored from public rates (apprentice flat rate, 1996)"},
    {100, 200010, 0, "authored from public rates (no surcharge from 10/2000)"},
    {130, 199601, 0.7, "authored from public rates (worker with LKU flat rate, 1996)"},
    {130, 200401, 0.75, "authored from public rates (LKU flat rate from 2004)"},
    {130, 200807, 0, "authored from public rates (no surcharge from 07/2008)"},
    {180, 199601, 3.5, "authored from public rates (flat rate 1996)"},
    {180, 200010, 0.5, "authored from public rates (flat rate from 10/2000)"},
};

// Flat-rate test by row: the codes 100, 130, 180 in the old map; 44, 45, 100, 130, 180 in the new.
inline constexpr int kPauschalRowsAltBis = 200301;
inline constexpr int kPauschalRowsAlt[] = {9, 12, 17};
inline constexpr int kPauschalRowsNeu[] = {10, 11, 18, 21, 28};

// --- e-card service fee ---

// Marginal employment, free-lance marginal and pensioners pay no fee (ASVG § 31c (2)).
inline constexpr int kECardFrei[] = {10, 11, 169, 170, 171, 172, 200};
inline constexpr int kECardAbJahr = 2005;
inline constexpr int kECardMonat = 11;      // the fee is due with November's pay
inline constexpr int kECardAbTag = 15;      // for employees insured on 15 November
inline constexpr int kECardEinmalAbJahr = 2013;  // from 2013 once a year at most

}  // namespace calc_legal
