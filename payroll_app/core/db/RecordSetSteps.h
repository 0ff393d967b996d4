#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

// What the table record sets do alike: their columns bound to members of the row buffer, the
// steps that move, add or edit a row and pass it through the set's own Exchange, and the steps
// of the start-up check of a table.

// One column and the buffer member it fills.
template <class Rs, class T>
struct ColumnMember {
    const char* column;
    T Rs::*member;
};

inline void ReadColumn(CRs& rs, CRs::ColumnRef column, std::int32_t& value) { rs.GetFieldLong(column, value); }
inline void ReadColumn(CRs& rs, CRs::ColumnRef column, std::int16_t& value) { rs.GetFieldShort(column, value); }
inline void ReadColumn(CRs& rs, CRs::ColumnRef column, double& value) { rs.GetFieldDouble(column, value); }
inline void ReadColumn(CRs& rs, CRs::ColumnRef column, std::string& value) { rs.GetFieldText(column, value); }

inline void WriteColumn(CRs& rs, CRs::ColumnRef column, std::int32_t value) { rs.SetFieldLong(column, value); }
inline void WriteColumn(CRs& rs, CRs::ColumnRef column, std::int16_t value) { rs.SetFieldShort(column, value); }
inline void WriteColumn(CRs& rs, CRs::ColumnRef column, double value) { rs.SetFieldDouble(column, value); }
inline void WriteColumn(CRs& rs, CRs::ColumnRef column, const std::string& value) { rs.SetFieldText(column, value); }

// The positions of a static column list (entries with .column) in the set's open table.
template <class Columns>
const std::vector<std::size_t>& PositionsOf(CRs& rs, const Columns& columns) {
    return rs.ColumnPositions(&columns, std::size(columns),
                              [&columns](std::size_t i) { return std::string_view(std::data(columns)[i].column); });
}

// One column of a row read in a run: from the row's values when there are (CurrentRowValues),
// else, and on a type mismatch, through the getter, which reports what went wrong.
template <class T>
void ReadColumnOfRow(CRs& rs, const platform::dao::Value* row, CRs::ColumnRef column, T& value) {
    if (row != nullptr && column.index != CRs::kNoColumn && CRs::TakeValue(row[column.index], value)) return;
    ReadColumn(rs, column, value);
}

// Any static list of entries with .column and .member will do.
template <class Rs, class Columns>
void ReadColumns(Rs& rs, const Columns& columns) {
    const std::vector<std::size_t>& at = PositionsOf(rs, columns);
    const platform::dao::Value* row = rs.CurrentRowValues();
    std::size_t i = 0;
    for (const auto& c : columns) ReadColumnOfRow(rs, row, {c.column, at[i++]}, rs.*c.member);
}

template <class Rs, class Columns>
void WriteColumns(Rs& rs, const Columns& columns) {
    const std::vector<std::size_t>& at = PositionsOf(rs, columns);
    std::size_t i = 0;
    for (const auto& c : columns) WriteColumn(rs, {c.column, at[i++]}, rs.*c.member);
}

// Numbers to 0, texts to "".
template <class Rs, class Columns>
void ClearColumns(Rs& rs, const Columns& columns) {
    for (const auto& c : columns) rs.*c.member = {};
}

// The buffer goes into a new row; the update shows its error unless told not to.
template <class Rs>
bool AddFromBuffer(Rs& rs, bool showError, bool showUpdateError = true) {
    if (!rs.DoAddNew(showError)) return false;
    rs.Exchange(Rs::kWrite);
    return rs.DoUpdate(showUpdateError);
}

// The buffer goes into the current row; the update shows its error unless told not to.
template <class Rs>
bool UpdateFromBuffer(Rs& rs, bool showError, bool showUpdateError = true) {
    if (!rs.DoEdit(showError)) return false;
    rs.Exchange(Rs::kWrite);
    return rs.DoUpdate(showUpdateError);
}

template <class Rs>
bool MoveFirstAndRead(Rs& rs, bool showError) {
    if (!rs.DoMoveFirst(showError)) return false;
    return rs.Exchange(Rs::kRead);
}

template <class Rs>
bool MoveNextAndRead(Rs& rs, bool showError) {
    if (!rs.DoMoveNext(showError)) return false;
    return rs.Exchange(Rs::kRead);
}

// The employee's row of a month; year and month compare as the short columns hold them.
template <class Rs>
bool FindPeriodAndRead(Rs& rs, std::int32_t adrId, int jahr, int monat, bool showError) {
    const FindCriteria period = {
        {"AdrId", platform::dao::Value(std::int64_t{adrId})},
        {"Jahr", platform::dao::Value(std::int64_t{static_cast<std::int16_t>(jahr)})},
        {"Monat", platform::dao::Value(std::int64_t{static_cast<std::int16_t>(monat)})},
    };
    if (!rs.DoFindFirst(period, showError)) return false;
    return rs.Exchange(Rs::kRead);
}

// Opens the table's definition for the check, to be made when missing: -1 it exists, 1 it is
// made at the close, 0 failed (the definition is closed again).
inline int OpenTableCheck(CRs& rs, const std::string& table) {
    const int opened = rs.OpenTableDef(table, false, true);
    if (opened == 0) rs.CloseTableDef(0);
    return opened;
}

inline bool HasIndex(CRs& rs, const std::string& name) {
    IndexInfo info;
    return rs.GetIndexInfo(name, info, false);
}

inline bool CreateIndexOf(CRs& rs, const std::string& name, std::vector<IndexInfo::Field> fields, bool primary,
                          bool unique) {
    IndexInfo info;
    CRs::ResetIndexInfo(info);
    info.name = name;
    info.fields = std::move(fields);
    info.primary = primary;
    info.unique = unique;
    return rs.CreateIndex(info);
}

// "Primary" over Id.
inline bool CreatePrimaryIndex(CRs& rs, bool unique = false) {
    return CreateIndexOf(rs, "Primary", {{"Id", false}}, true, unique);
}
