#include "shared/db/FieldDesc.h"

#include "platform/dao/DatabaseError.h"

#include <cstring>
#include <string>

using platform::dao::ColumnDefinition;
using platform::dao::ColumnType;

namespace {
constexpr int kTypeMismatch = 20;  // the engine's code for a value of the wrong type
}

ColumnDefinition columnFromDao(std::string_view name, int type, long size, long attributes,
                               bool allowZeroLength) {
    ColumnDefinition column;
    column.name = std::string(name);
    switch (type) {
    case dbInteger: column.type = ColumnType::Integer16; break;
    case dbLong: column.type = ColumnType::Integer32; break;
    case dbDouble: column.type = ColumnType::Double; break;
    case dbText:
        column.type = ColumnType::Text;
        column.size = static_cast<int>(size);
        break;
    case dbMemo:
        column.type = ColumnType::Text;
        column.size = 0;
        break;
    default:
        throw platform::dao::DatabaseError(
            kTypeMismatch, "Der Feldtyp wird nicht unterstützt.",
            "Feld " + column.name + ", Typ " + std::to_string(type));
    }
    column.autoIncrement = (attributes & dbAutoIncrField) != 0;
    column.allowZeroLength = allowZeroLength;
    return column;
}

ColumnDefinition columnFromDao(const FieldDesc& desc) {
    const std::string_view name(desc.name, strnlen(desc.name, sizeof desc.name));
    return columnFromDao(name, desc.type, desc.size, desc.attributes, desc.allowZeroLength != 0);
}
