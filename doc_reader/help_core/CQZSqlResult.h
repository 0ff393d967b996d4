#pragma once

#include "doc_reader/help_core/CQZSqlColumnSet.h"

#include <cstddef>
#include <vector>

// The rows of one query, each kept as one byte buffer, and the columns that decode the current
// row. Built by CQZSqlDatabase::Execute and handed to the caller, who owns it.
//
// Row buffer: per column, in the order of the column set, a header and the value bytes. Header
// byte b0 with bit 7 set: NULL. Otherwise bits 5-6 of b0 give the header length minus one and the
// size is (b0 & 0x1F) followed by the further header bytes, lowest byte first after b0:
// sizes up to 31 take one byte, up to 8,191 two, up to 2,097,151 three, up to 2^29 - 1 four.
class CQZSqlResult {
public:
    static constexpr std::size_t kMaxValueSize = (std::size_t{1} << 29) - 1;

    CQZSqlResult() = default;
    CQZSqlResult(const CQZSqlResult&) = delete;
    CQZSqlResult& operator=(const CQZSqlResult&) = delete;

    // Appends a value of size bytes (a text counts its zero byte); false and nothing appended when
    // the size does not fit a header.
    static bool AppendValue(std::vector<char>& row, const char* bytes, std::size_t size);
    static void AppendNull(std::vector<char>& row);

    void AddRow(std::vector<char> row);

    // Counts the rows and, when there are any, decodes the first into the columns.
    void MoveFirst();
    bool IsEof() const;

    CQZSqlColumnSet& GetColumns() { return m_columns; }
    const CQZSqlColumnSet& GetColumns() const { return m_columns; }
    int GetRowCount() const { return m_rowCount; }
    int GetCurrentRow() const { return m_currentRow; }

private:
    void DecodeCurrentRow();

    std::vector<std::vector<char>> m_rows;
    CQZSqlColumnSet m_columns;
    int m_currentRow = -1;
    int m_rowCount = 0;
};
