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

template <class T>
T* ElementOf(T& value, int index) {
    return index == 0 ? &value : nullptr;
}

template <class T, std::size_t N>
T* ElementOf(std::array<T, N>& values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? &values[index] : nullptr;
}

template <class T>
const T* ElementOf(const T& value, int index) {
    return index == 0 ? &value : nullptr;
}

template <class T, std::size_t N>
const T* ElementOf(const std::array<T, N>& values, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? &values[index] : nullptr;
}

template <auto member>
CalcFieldPtr At(CTarvCalc& calc, int index) {
    if (auto* element = ElementOf(calc.*member, index)) return element;
    return std::monostate{};
}

template <auto member>
CalcFieldConstPtr ConstAt(const CTarvCalc& calc, int index) {
    if (const auto* element = ElementOf(calc.*member, index)) return element;
    return std::monostate{};
}

template <auto member>
constexpr CalcField MakeField(std::string_view name) {
    using Field = std::remove_cvref_t<decltype(std::declval<CTarvCalc&>().*member)>;
    return {name, TypeOf<typename Shape<Field>::Element>(), Shape<Field>::count, &At<member>, &ConstAt<member>};
}

constexpr CalcField kFields[] = {
#define TARV_CALC_FIELD(type, name, policy) MakeField<&CTarvCalc::name>(#name),
#define TARV_CALC_ARRAY(type, name, count, policy) MakeField<&CTarvCalc::name>(#name),
#include "payroll_app/core/calc/CTarvCalcFields.def"
#undef TARV_CALC_FIELD
#undef TARV_CALC_ARRAY
};

}  // namespace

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
