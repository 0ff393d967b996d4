#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <string>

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
        QHash<QString, Match> byKey1_;
        QHash<QString, Match> byBothKeys_;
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
