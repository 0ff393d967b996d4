#pragma once

#include "platform/dao/TableDefinition.h"

#include <cstdint>
#include <string_view>

// DAO's field types and attributes, the values the tables' column lists are written in.
inline constexpr std::int16_t dbInteger = 3;  // 16-bit
inline constexpr std::int16_t dbLong = 4;     // 32-bit
inline constexpr std::int16_t dbDouble = 7;
inline constexpr std::int16_t dbText = 10;
inline constexpr std::int16_t dbMemo = 12;  // long text without a size
inline constexpr std::int32_t dbFixedField = 1;
inline constexpr std::int32_t dbVariableField = 2;
inline constexpr std::int32_t dbAutoIncrField = 16;

// One entry of a table's constant column list, which the start-up check walks up to the entry
// of kind -1.
struct FieldDesc {
    std::int32_t kind;  // 0: the column must exist and is created when missing; -1: end of list
    char name[50];
    std::int16_t type;  // dbInteger, dbLong, dbDouble or dbText
    std::int32_t size;  // longest text; 0 for numbers
    std::int32_t attributes;
    std::int32_t allowZeroLength;  // a text column accepts ""
};

// The column a DAO description asks for. Throws platform::dao::DatabaseError for a type the
// database layer does not hold.
platform::dao::ColumnDefinition columnFromDao(std::string_view name, int type, long size,
                                              long attributes, bool allowZeroLength);
platform::dao::ColumnDefinition columnFromDao(const FieldDesc& desc);
