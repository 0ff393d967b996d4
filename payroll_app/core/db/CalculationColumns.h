#pragma once

#include <cstdint>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/db/CAbrRs.h"

// The Berechnungsbasis columns that a stored month loads into, and stores from, the calculator
// field of the same name, as they are: the pay, overtime, additional-hours and benefit inputs.
// Shared by LoadCalcFromRecords and StoreCalculation, so that the two never drift apart.
namespace calculation_columns {

struct ShortColumn {
    std::int16_t CAbrRs::*column;
    int CTarvCalc::*field;
};
struct LongColumn {
    std::int32_t CAbrRs::*column;
    int CTarvCalc::*field;
};
struct DoubleColumn {
    double CAbrRs::*column;
    double CTarvCalc::*field;
};

inline constexpr ShortColumn kShorts[] = {
    {&CAbrRs::LStpflichtig, &CTarvCalc::LStpflichtig},
    {&CAbrRs::DBpflichtig, &CTarvCalc::DBpflichtig},
    {&CAbrRs::DZpflichtig, &CTarvCalc::DZpflichtig},
    {&CAbrRs::Kompflichtig, &CTarvCalc::Kompflichtig},
};

inline constexpr LongColumn kLongs[] = {
    {&CAbrRs::Ueberpauschale, &CTarvCalc::Ueberpauschale},
    {&CAbrRs::Ueberstundenfreiproc, &CTarvCalc::Ueberstundenfreiproc},
    {&CAbrRs::UeberstundenLStproc, &CTarvCalc::UeberstundenLStproc},
    {&CAbrRs::Mehrstundenproc1, &CTarvCalc::Mehrstundenproc1},
    {&CAbrRs::Mehrstundenproc2, &CTarvCalc::Mehrstundenproc2},
    {&CAbrRs::Mehrstundenproc3, &CTarvCalc::Mehrstundenproc3},
};

inline constexpr DoubleColumn kDoubles[] = {
    {&CAbrRs::Gewerkschaft, &CTarvCalc::Gewerkschaft},
    {&CAbrRs::Betriebsrat, &CTarvCalc::Betriebsrat},
    {&CAbrRs::Kollektivvertragslohn, &CTarvCalc::Kollektivvertragslohn},
    {&CAbrRs::Kollektivlohnzuschlag, &CTarvCalc::Kollektivlohnzuschlag},
    {&CAbrRs::TeilentgeltBezug, &CTarvCalc::TeilentgeltBezug},
    {&CAbrRs::TeilentgeltBezugsvfrei, &CTarvCalc::TeilentgeltBezugsvfrei},
    {&CAbrRs::TeilentgeltTage, &CTarvCalc::TeilentgeltTage},
    {&CAbrRs::Ueberstundenteiler, &CTarvCalc::Ueberstundenteiler},
    {&CAbrRs::Ueberstundengrundlohn, &CTarvCalc::Ueberstundengrundlohn},
    {&CAbrRs::Ueberstunden50, &CTarvCalc::Ueberstunden50},
    {&CAbrRs::Ueberstunden100, &CTarvCalc::Ueberstunden100},
    {&CAbrRs::Ueberstundenfrei, &CTarvCalc::Ueberstundenfrei},
    {&CAbrRs::UeberstundenLSt, &CTarvCalc::UeberstundenLSt},
    {&CAbrRs::Mehrstundenteiler, &CTarvCalc::Mehrstundenteiler},
    {&CAbrRs::Mehrstundengrundlohn, &CTarvCalc::Mehrstundengrundlohn},
    {&CAbrRs::Mehrstunden1, &CTarvCalc::Mehrstunden1},
    {&CAbrRs::Mehrstunden2, &CTarvCalc::Mehrstunden2},
    {&CAbrRs::Mehrstunden3, &CTarvCalc::Mehrstunden3},
    {&CAbrRs::Pensionsabfindung, &CTarvCalc::Pensionsabfindung},
    {&CAbrRs::Sozialplan, &CTarvCalc::Sozialplan},
    {&CAbrRs::KFZ, &CTarvCalc::KFZ},
    {&CAbrRs::Darlehen, &CTarvCalc::Darlehen},
    {&CAbrRs::Wohnung, &CTarvCalc::Wohnung},
    {&CAbrRs::SonstSachbezug, &CTarvCalc::SonstSachbezug},
    {&CAbrRs::Jahresviertel, &CTarvCalc::Jahresviertel},
};

// Rule periods from which a column is loaded, and the first period that keeps special-payment
// column 04 for the special-payment SV of the previous months instead of holiday-compensation data.
inline constexpr int kVergleichAb = 200101;
inline constexpr int kMVKasseAb = 200301;
inline constexpr int kAvBemessungAb = 200807;
inline constexpr int kBuakAb = 201201;
inline constexpr int kSZFixTab04Ab = 201301;
inline constexpr int kZukunftssicherungAbJahr = 2004;

}  // namespace calculation_columns
