#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "shared/VXDateTime.h"

class CTarvCalc;

enum class CalcFieldType { Int, Double, Flag8, Text, Date };

// One element of a field: monostate when the index lies outside the field.
using CalcFieldPtr = std::variant<std::monostate, int*, double*, std::uint8_t*, std::string*, VXDateTime*>;
using CalcFieldConstPtr =
    std::variant<std::monostate, const int*, const double*, const std::uint8_t*, const std::string*, const VXDateTime*>;

// The member of a single-value field. Fields are reached through data rather than through a
// function per field: six hundred small functions made the table the slowest source to compile.
using CalcScalarMember = std::variant<int CTarvCalc::*, double CTarvCalc::*, std::uint8_t CTarvCalc::*,
                                      std::string CTarvCalc::*, VXDateTime CTarvCalc::*>;

struct CalcField {
    std::string_view name;
    CalcFieldType type;
    int count;  // 1 for a single value, else the number of entries
    CalcScalarMember scalar;  // the member when the field is a single value
    // The element of an array field; null for a single value.
    CalcFieldPtr (*arrayAt)(CTarvCalc& calc, int index) = nullptr;
    CalcFieldConstPtr (*arrayConstAt)(const CTarvCalc& calc, int index) = nullptr;

    CalcFieldPtr at(CTarvCalc& calc, int index) const;
    CalcFieldConstPtr constAt(const CTarvCalc& calc, int index) const;
};

// Every field of CTarvCalc by name, in declaration order, for the code that stores and loads
// calculators by column name. Names are matched exactly: some differ only in case
// (LStSvpflichtig and LStSVpflichtig are different fields).
class CalcFieldTable {
public:
    static std::span<const CalcField> Fields();
    static const CalcField* Find(std::string_view name);
};
