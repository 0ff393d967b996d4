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

struct CalcField {
    std::string_view name;
    CalcFieldType type;
    int count;  // 1 for a single value, else the number of entries
    CalcFieldPtr (*at)(CTarvCalc& calc, int index);
    CalcFieldConstPtr (*constAt)(const CTarvCalc& calc, int index);
};

// Every field of CTarvCalc by name, in declaration order, for the code that stores and loads
// calculators by column name. Names are matched exactly: some differ only in case
// (LStSvpflichtig and LStSVpflichtig are different fields).
class CalcFieldTable {
public:
    static std::span<const CalcField> Fields();
    static const CalcField* Find(std::string_view name);
};
