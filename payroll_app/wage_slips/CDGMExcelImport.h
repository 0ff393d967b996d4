#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CDGMImportView;
class CFPSpreadBaseWnd;

// Transfers the amounts of a loaded spreadsheet into the import grid: each sheet row is matched
// to one slip row by insurance number and, when a days column is assigned, by days; rows without
// a unique match are skipped. Columns are sheet letters counted from 1 (0: not assigned).
class CDGMExcelImport {
public:
    // The amounts in transfer order: addition 1, addition 2, benefit, company car, official flat.
    static constexpr int kAmounts = 5;

    struct Match {
        bool found = false;
        int count = 0;
        int firstRow = 0;
    };

    // The data rows of an import grid by their key columns, case-folded, made once per transfer:
    // a lookup for each sheet row instead of a walk over every slip.
    class RowIndex {
    public:
        // keyColumn2 0: lookups by the first key only.
        RowIndex(const CFPSpreadBaseWnd& importGrid, int keyColumn1, int keyColumn2);
        // The rows whose key columns equal the keys, ignoring case; an empty key2 leaves the
        // second column out.
        Match FindImportRow(const std::string& key1, const std::string& key2) const;

    private:
        // Distinct keys (a first and a second key) with their count and first row: open
        // addressing over one block of slots, each slot holding the folded keys themselves when
        // they are short, as insurance numbers and days are. A transfer makes one and throws it
        // away: it allocates one block, not one per key, and a lookup reads one slot.
        class Table {
        public:
            void reserve(std::size_t keys);
            // Counts `rows` more rows under the keys, the first of them `firstRow`.
            void add(std::string_view key1, std::string_view key2, int rows, int firstRow);
            Match find(std::string_view key1, std::string_view key2) const;
            // Every first key of `both`, with the rows of all its second keys.
            void addFirstKeysOf(const Table& both);

        private:
            static constexpr std::size_t kInline = 16;
            // Half a cache line, so that a lookup reads one.
            struct alignas(32) Slot {
                int count = 0;  // 0: the slot is free
                int firstRow = 0;
                std::uint32_t size1 = 0;
                std::uint32_t size2 = 0;
                // Both keys when they are kInline bytes or fewer together; else the offset of
                // their bytes in spilled_.
                std::array<char, kInline> bytes{};
            };
            std::string_view keysOf(const Slot& slot) const;

            std::size_t used_ = 0;
            std::vector<Slot> slots_;
            std::string spilled_;  // keys too long for their slot, back to back
        };

        bool twoKeys_ = false;
        Table byBothKeys_;
        // By the first key alone; with two key columns made from byBothKeys_ only when a lookup
        // leaves the second key out, which a sheet with a days column rarely does.
        mutable Table byKey1_;
        mutable bool key1Made_ = false;
    };

    virtual ~CDGMExcelImport() = default;

    void Transfer();
    // Column 17 follows its formula; the totals of columns 8 to 16 over all data rows, hidden too.
    void UpdateTotals();

    const CFPSpreadBaseWnd* m_pSource = nullptr;
    CDGMImportView* m_pTarget = nullptr;
    int m_nVersNrColumn = 0;
    int m_nTageColumn = 0;
    std::array<int, kAmounts> m_nAmountColumns{};
    std::array<bool, kAmounts> m_bAdd{};
};
