#pragma once

// The set-up the calculator tests share: months as the payroll screens set them up, the
// environments they run in, inputs and expected results named by field, and the months that
// touch most steps of the monthly run.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/calc/CalcFieldTable.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "shared/NumericHelpers.h"

namespace calc_test {

// Half a cent either way: an amount is right when it rounds to the expected cent.
inline constexpr double kCent = 0.005;

// A whole month of a period with the given SV symbol, as the payroll screens set it up.
inline CTarvCalc MakeMonth(int year, int month, int code = 0, const CalcEnvironment* env = nullptr) {
    CTarvCalc calc(env);
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.SetAbrechnungsbistag(DaysOfMonth(month, year));
    calc.SvSymbol = code;
    return calc;
}

// The same month of a stored employee (AdrId set, so that early 2004 keeps its own rules), with
// the period stored as the monthly screens store it.
inline CTarvCalc MakeEmployeeMonth(int year, int month, int code = 0, const CalcEnvironment* env = nullptr) {
    CTarvCalc calc(env);
    calc.AdrId = 1;
    calc.SetAbrechnungsjahr(year);
    calc.SetAbrechnungsmonat(month);
    calc.SetAbrechnungsbistag(DaysOfMonth(month, year));
    calc.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    calc.SvSymbol = code;
    return calc;
}

// A client symbol (Id 1, code 1001) with round percentages, so that the SV of a case is plain.
inline FakeEnvironment RoundRateSymbol(double dn, double dnSz, int av) {
    UserSvSymbol symbol;
    symbol.DNSV = dn;
    symbol.DNSVSZ = dnSz;
    symbol.AV = av;
    return FakeEnvironment({}, symbol);
}

// --- Fields by the names the storing code uses ---

struct FieldValue {
    FieldValue(std::string_view fieldName, double fieldValue) : name(fieldName), value(fieldValue) {}
    // Counts, flags and codes of the int fields.
    FieldValue(std::string_view fieldName, int fieldValue) : name(fieldName), value(fieldValue) {}

    std::string_view name;
    double value;
};
using Fields = std::vector<FieldValue>;

// The int or double element 0 of a field; a name the calculator does not know, or a field of
// another type, fails the test.
inline std::optional<double> FieldAsDouble(const CTarvCalc& calc, std::string_view name) {
    const CalcField* field = CalcFieldTable::Find(name);
    if (!field) {
        ADD_FAILURE() << "no field " << name;
        return std::nullopt;
    }
    const CalcFieldConstPtr element = field->constAt(calc, 0);
    if (auto* p = std::get_if<const double*>(&element)) return **p;
    if (auto* p = std::get_if<const int*>(&element)) return **p;
    ADD_FAILURE() << name << " holds no number";
    return std::nullopt;
}

// Writes each value into its field. An unknown name, a field of another type or a fraction for
// an int field fails the test.
inline void SetFields(CTarvCalc& calc, const Fields& fields) {
    for (const auto& [name, value] : fields) {
        const CalcField* field = CalcFieldTable::Find(name);
        if (!field) {
            ADD_FAILURE() << "no field " << name;
            continue;
        }
        const CalcFieldPtr element = field->at(calc, 0);
        if (auto* p = std::get_if<double*>(&element)) {
            **p = value;
        } else if (auto* q = std::get_if<int*>(&element);
                   q && value == std::trunc(value) && std::abs(value) <= std::numeric_limits<int>::max()) {
            **q = static_cast<int>(value);
        } else {
            ADD_FAILURE() << name << " takes no " << value;
        }
    }
}

// A month as MakeMonth sets it up, with the inputs entered.
inline CTarvCalc MonthWith(int year, int month, const Fields& inputs, int code = 0,
                           const CalcEnvironment* env = nullptr) {
    CTarvCalc calc = MakeMonth(year, month, code, env);
    SetFields(calc, inputs);
    return calc;
}

// Each field against its expected value, within the tolerance.
inline void ExpectFields(const CTarvCalc& calc, const Fields& expected, double tolerance = kCent) {
    for (const auto& [name, value] : expected) {
        if (const std::optional<double> actual = FieldAsDouble(calc, name)) {
            EXPECT_NEAR(*actual, value, tolerance) << name;
        }
    }
}

// --- Months that touch most steps of the monthly run ---

// A month of a case: the period, the SV symbol and what the screens enter.
struct MonthCase {
    const char* name;
    int year, month, code;
    std::function<void(CTarvCalc&)> setUp;
};

// Overtime, additional hours, benefits in kind, the commuter allowance of the distance band and
// the U-Bahn levy.
inline void EnterOvertimeCommuterAndUBahn(CTarvCalc& c, int band) {
    c.Bezug = 2200;
    c.Ueberstunden50 = 12;
    c.Ueberstunden100 = 3;
    c.Mehrstunden1 = 4;
    c.Mehrstundenproc1 = 25;
    c.Pendlerpauschale = 1;
    c.Kilometer = band;
    c.KilometerPendlereuro = 30;
    c.UBahn = 1;
    c.SetLohnart(3, 0, 150);
}

// A month that ends on the 20th, with notice and holiday compensation reaching beyond it, for a
// fund member since 2010.
inline void EnterCompensationBeyondTheMonth(CTarvCalc& c) {
    c.SetAbrechnungsbistag(20);
    c.Bezug = 1200;
    c.KueentSVBemessung = 1500;
    c.KueentTage = 40;
    c.ErsatzBrutto1Bezug = 600;
    c.ErsatzSVTage = 12;
    c.MVKasse = 1;
    c.MVAbTag = 1;
    c.MVAbMonat = 1;
    c.MVAbJahr = 2010;
}

}  // namespace calc_test
