#include "payroll_app/core/calc/CalcFieldTable.h"

#include <array>
#include <type_traits>
#include <unordered_map>

#include "payroll_app/core/calc/CTarvCalc.h"

namespace {

template <class T>
struct Shape {
    using Element = T;
    static constexpr int count = 1;
};

template <class T, std::size_t N>
struct Shape<std::array<T, N>> {
    using Element = T;
    static constexpr int count = static_cast<int>(N);
};

template <class T>
constexpr CalcFieldType TypeOf() {
    if constexpr (std::is_same_v<T, int>) return CalcFieldType::Int;
    else if constexpr (std::is_same_v<T, double>) return CalcFieldType::Double;
    else if constexpr (std::is_same_v<T, std::uint8_t>) return CalcFieldType::Flag8;
    else if constexpr (std::is_same_v<T, std::string>) return CalcFieldType::Text;
    else {
        static_assert(std::is_same_v<T, VXDateTime>);
        return CalcFieldType::Date;
    }
}

template <class T, std::size_t N>
CalcFieldPtr ArrayAt(std::array<T, N>& values, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < N) return &values[index];
    return std::monostate{};
}

template <class T, std::size_t N>
CalcFieldConstPtr ArrayConstAt(const std::array<T, N>& values, int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < N) return &values[index];
    return std::monostate{};
}

template <auto member>
CalcFieldPtr ArrayElement(CTarvCalc& calc, int index) {
    return ArrayAt(calc.*member, index);
}

template <auto member>
CalcFieldConstPtr ArrayConstElement(const CTarvCalc& calc, int index) {
    return ArrayConstAt(calc.*member, index);
}

template <auto member>
constexpr CalcField MakeField(std::string_view name) {
    return {name, TypeOf<typename Shape<std::remove_cvref_t<decltype(std::declval<CTarvCalc&>().*member)>>::Element>(),
            1, CalcScalarMember{member}};
}

template <auto member>
constexpr CalcField MakeArrayField(std::string_view name) {
    using Field = std::remove_cvref_t<decltype(std::declval<CTarvCalc&>().*member)>;
    return {name, TypeOf<typename Shape<Field>::Element>(), Shape<Field>::count, CalcScalarMember{},
            &ArrayElement<member>, &ArrayConstElement<member>};
}

constexpr CalcField kFields[] = {
#define TARV_CALC_FIELD(type, name, policy) MakeField<&CTarvCalc::name>(#name),
#define TARV_CALC_ARRAY(type, name, count, policy) MakeArrayField<&CTarvCalc::name>(#name),
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY
};

}  // namespace

CalcFieldPtr CalcField::at(CTarvCalc& calc, int index) const {
    if (arrayAt) return arrayAt(calc, index);
    if (index != 0) return std::monostate{};
    return std::visit([&calc](auto member) -> CalcFieldPtr { return &(calc.*member); }, scalar);
}

CalcFieldConstPtr CalcField::constAt(const CTarvCalc& calc, int index) const {
    if (arrayConstAt) return arrayConstAt(calc, index);
    if (index != 0) return std::monostate{};
    return std::visit([&calc](auto member) -> CalcFieldConstPtr { return &(calc.*member); }, scalar);
}

std::span<const CalcField> CalcFieldTable::Fields() { return kFields; }

const CalcField* CalcFieldTable::Find(std::string_view name) {
    static const std::unordered_map<std::string_view, const CalcField*> byName = [] {
        std::unordered_map<std::string_view, const CalcField*> map;
        for (const CalcField& field : kFields) map.emplace(field.name, &field);
        return map;
    }();
    const auto found = byName.find(name);
    return found == byName.end() ? nullptr : found->second;
}
