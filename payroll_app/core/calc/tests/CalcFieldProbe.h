#pragma once

// Test helpers that reach every field of a calculator through CalcFieldTable: fill all fields
// with values no calculation produces, and list which fields differ between two calculators.

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/calc/CalcFieldTable.h"

namespace calc_test {

// Settings a test sets, and at most one client symbol: Id 1, code 1001.
class FakeEnvironment : public CalcEnvironment {
public:
    explicit FakeEnvironment(CalcSettings settings = {}, std::optional<UserSvSymbol> userSymbol = std::nullopt)
        : settings_(std::move(settings)), userSymbol_(std::move(userSymbol)) {}
    CalcSettings Settings() const override { return settings_; }
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override { return id == 1 ? userSymbol_ : std::nullopt; }
    CalcSettings& settings() { return settings_; }
    std::optional<UserSvSymbol>& userSymbol() { return userSymbol_; }

private:
    CalcSettings settings_;
    std::optional<UserSvSymbol> userSymbol_;
};

// Vienna (state 9) for the DZ rate.
inline const FakeEnvironment& Wien() {
    static const FakeEnvironment env([] {
        CalcSettings settings;
        settings.Bundesland = 9;
        return settings;
    }());
    return env;
}

// A value for element i of the field at position k of the table, distinct per field and element.
inline void FillSentinel(CTarvCalc& calc) {
    const auto fields = CalcFieldTable::Fields();
    for (std::size_t k = 0; k < fields.size(); ++k) {
        const CalcField& field = fields[k];
        for (int i = 0; i < field.count; ++i) {
            const int n = static_cast<int>(k) * 20 + i;
            const CalcFieldPtr element = field.at(calc, i);
            if (auto* p = std::get_if<int*>(&element)) **p = 100000 + n;
            if (auto* p = std::get_if<double*>(&element)) **p = 0.5 + n;
            if (auto* p = std::get_if<std::uint8_t*>(&element)) **p = static_cast<std::uint8_t>(2 + n % 200);
            if (auto* p = std::get_if<std::string*>(&element)) **p = "sentinel " + std::string(field.name) + std::to_string(i);
            if (auto* p = std::get_if<VXDateTime*>(&element)) **p = VXDateTime(1980 + n % 30, 1 + i % 12, 1 + n % 28);
        }
    }
}

inline bool SameElement(const CTarvCalc& a, const CTarvCalc& b, const CalcField& field, int index) {
    const CalcFieldConstPtr x = field.constAt(a, index);
    const CalcFieldConstPtr y = field.constAt(b, index);
    return std::visit(
        [&y](const auto& px) {
            using P = std::decay_t<decltype(px)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return false;
            } else {
                return *px == *std::get<P>(y);
            }
        },
        x);
}

inline bool ElementIsZero(const CTarvCalc& calc, const CalcField& field, int index) {
    return std::visit(
        [](const auto& p) {
            using P = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<P, std::monostate>) {
                return false;
            } else {
                return *p == std::remove_cvref_t<decltype(*p)>{};
            }
        },
        field.constAt(calc, index));
}

// Names of the fields with at least one element that differs.
inline std::vector<std::string> ChangedFields(const CTarvCalc& before, const CTarvCalc& after) {
    std::vector<std::string> changed;
    for (const CalcField& field : CalcFieldTable::Fields()) {
        for (int i = 0; i < field.count; ++i) {
            if (!SameElement(before, after, field, i)) {
                changed.emplace_back(field.name);
                break;
            }
        }
    }
    return changed;
}

inline double ReadDouble(const CTarvCalc& calc, std::string_view name, int index = 0) {
    const CalcField* field = CalcFieldTable::Find(name);
    if (!field) return -987654321.0;
    const CalcFieldConstPtr element = field->constAt(calc, index);
    if (auto* p = std::get_if<const double*>(&element)) return **p;
    if (auto* p = std::get_if<const int*>(&element)) return **p;
    return -987654321.0;
}

inline void WriteDouble(CTarvCalc& calc, std::string_view name, double value) {
    const CalcField* field = CalcFieldTable::Find(name);
    if (!field) return;
    const CalcFieldPtr element = field->at(calc, 0);
    if (auto* p = std::get_if<double*>(&element)) **p = value;
}

}  // namespace calc_test
