#include "doc_reader/help_core/CQZSqlResult.h"

#include <limits>

namespace {

constexpr unsigned char kNullMark = 0x80;

}  // namespace

bool CQZSqlResult::AppendValue(std::vector<char>& row, const char* bytes, std::size_t size) {
    if (size > kMaxValueSize) return false;
    const auto byteAt = [size](int shift) { return static_cast<char>((size >> shift) & 0xFF); };
    if (size <= 0x1F) {
        row.push_back(static_cast<char>(size));
    } else if (size <= 0x1FFF) {
        row.push_back(static_cast<char>(0x20 | (size >> 8)));
        row.push_back(byteAt(0));
    } else if (size <= 0x1FFFFF) {
        row.push_back(static_cast<char>(0x40 | (size >> 16)));
        row.push_back(byteAt(0));
        row.push_back(byteAt(8));
    } else {
        row.push_back(static_cast<char>(0x60 | (size >> 24)));
        row.push_back(byteAt(0));
        row.push_back(byteAt(8));
        row.push_back(byteAt(16));
    }
    row.insert(row.end(), bytes, bytes + size);
    return true;
}

void CQZSqlResult::AppendNull(std::vector<char>& row) { row.push_back(static_cast<char>(kNullMark)); }

void CQZSqlResult::AddRow(std::vector<char> row) {
    // The row table grows in steps of 100 rows.
    if (m_rows.size() + 1 >= m_rows.capacity()) m_rows.reserve(m_rows.capacity() + 100);
    m_rows.push_back(std::move(row));
}

void CQZSqlResult::MoveFirst() {
    const std::size_t limit = static_cast<std::size_t>(std::numeric_limits<int>::max());
    m_rowCount = static_cast<int>(m_rows.size() < limit ? m_rows.size() : limit);
    if (m_rowCount > 0 && m_currentRow != 0) {
        m_currentRow = 0;
        DecodeCurrentRow();
    }
}

bool CQZSqlResult::IsEof() const { return m_rowCount == 0 || m_currentRow >= m_rowCount; }

void CQZSqlResult::DecodeCurrentRow() {
    if (m_currentRow < 0 || m_currentRow >= m_rowCount) return;
    const std::vector<char>& row = m_rows[static_cast<std::size_t>(m_currentRow)];
    const auto byteAt = [&row](std::size_t i) { return static_cast<unsigned char>(row[i]); };
    std::size_t pos = 0;
    for (std::size_t i = 0; i < m_columns.GetCount(); ++i) {
        CQZSqlColumn* column = m_columns.At(i);
        // A buffer that ends early leaves the remaining columns without a value.
        if (pos >= row.size()) {
            column->SetValue(nullptr, 0);
            continue;
        }
        const unsigned char b0 = byteAt(pos);
        if (b0 & kNullMark) {
            column->SetValue(nullptr, 0);
            ++pos;
            continue;
        }
        const std::size_t headerLength = static_cast<std::size_t>(b0 >> 5) + 1;
        if (row.size() - pos < headerLength) {
            column->SetValue(nullptr, 0);
            pos = row.size();
            continue;
        }
        std::size_t size = 0;
        for (std::size_t k = headerLength - 1; k >= 1; --k) size = (size << 8) | byteAt(pos + k);
        size |= static_cast<std::size_t>(b0 & 0x1F) << (8 * (headerLength - 1));
        pos += headerLength;
        if (row.size() - pos < size) {
            column->SetValue(nullptr, 0);
            pos = row.size();
            continue;
        }
        column->SetValue(row.data() + pos, static_cast<int>(size));
        pos += size;
    }
}
