#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/tests/CalcFieldProbe.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CalculationRecords.h"
#include "payroll_app/core/db/tests/ClientFileRecordSets.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/NumericHelpers.h"
#include "shared/db/CDb.h"

// Test support for storing and loading months: a checked client database with the record sets
// the program keeps open, a program calculator for the period, and Vienna as the federal state.

inline const calc_test::FakeEnvironment& Vienna() { return calc_test::Wien(); }

// A full month of the employee, the program's period `program` set to it, as the calculation
// window starts one.
inline CTarvCalc StartMonth(CTarvCalc& program, std::int32_t adrId, int year, int month) {
    program.SetAbrechnungsjahr(year);
    program.SetAbrechnungsmonat(month);
    program.SetAbrechnungsvontag(1);
    program.SetAbrechnungsbistag(DaysOfMonth(month, year));
    CTarvCalc c(&Vienna());
    c.AdrId = adrId;
    c.SetAbrechnungsjahr(year);
    c.SetAbrechnungsmonat(month);
    c.SetAbrechnungsvontag(1);
    c.SetAbrechnungsbistag(DaysOfMonth(month, year));
    c.SetZeitraum(year, month, 1, DaysOfMonth(month, year));
    // Without a commuter allowance the window shows no distance band and no table choice.
    c.Kilometer = -1;
    c.Zumutbar = 0;
    c.Bezugstext = "Gehalt";
    c.Sonderzahlungstext = "Sonderzahlung";
    return c;
}

// Every row of a table in Id order, every column by name.
inline std::vector<ValueRow> TableRows(CDb& db, const std::string& table) {
    auto select = db.GetDatabase().prepare("SELECT * FROM " + table + " ORDER BY Id");
    std::vector<ValueRow> rows;
    while (select.step()) {
        ValueRow row;
        for (int i = 0; i < select.columnCount(); ++i) row[select.columnName(i)] = select.columnValue(i);
        rows.push_back(std::move(row));
    }
    return rows;
}

// The four tables a store writes, as they stand.
struct StoredTables {
    std::vector<ValueRow> basis, result, severance, recalculation;
    bool operator==(const StoredTables&) const = default;
};

inline std::string Describe(const platform::dao::Value& value) {
    if (std::holds_alternative<std::monostate>(value)) return "Null";
    if (const auto* n = std::get_if<std::int64_t>(&value)) return std::to_string(*n);
    if (const auto* d = std::get_if<double>(&value)) return std::to_string(*d);
    return "\"" + std::get<std::string>(value) + "\"";
}

// "Table row n: column a -> b" for every difference, "Table: n rows -> m rows" when rows came or went.
inline std::vector<std::string> Changes(const StoredTables& before, const StoredTables& after) {
    std::vector<std::string> changes;
    const auto compare = [&](const char* table, const std::vector<ValueRow>& a, const std::vector<ValueRow>& b) {
        if (a.size() != b.size()) {
            changes.push_back(std::string(table) + ": " + std::to_string(a.size()) + " rows -> " +
                              std::to_string(b.size()) + " rows");
            return;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            for (const auto& [column, value] : a[i]) {
                const auto other = b[i].find(column);
                const platform::dao::Value now = other == b[i].end() ? platform::dao::Value{} : other->second;
                if (now != value) {
                    changes.push_back(std::string(table) + " row " + std::to_string(i + 1) + ": " + column + " " +
                                      Describe(value) + " -> " + Describe(now));
                }
            }
        }
    };
    compare("Berechnungsbasis", before.basis, after.basis);
    compare("Berechnungsergebnis", before.result, after.result);
    compare("Abfertigung", before.severance, after.severance);
    compare("Aufrollung", before.recalculation, after.recalculation);
    return changes;
}

// The folder of a test's client file and the answers its boxes are given, made before the file's
// connection and gone after it.
struct CalculationTestFolder {
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
};

class CalculationTest : public ::testing::Test, protected CalculationTestFolder, protected ClientFileRecordSets {
protected:
    CalculationTest() : ClientFileRecordSets(&Vienna()) {}

    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        for (CRs* set : std::initializer_list<CRs*>{&abr, &erg, &abf, &auf, &adr}) set->SetDatabase(db);
        ASSERT_TRUE(abr.CheckTable() && abr.OpenTable());
        ASSERT_TRUE(erg.CheckTable() && erg.OpenTable());
        ASSERT_TRUE(abf.CheckTable() && abf.OpenTable());
        ASSERT_TRUE(auf.CheckTable() && auf.OpenTable());
        ASSERT_TRUE(adr.CheckTable() && adr.OpenTable());
    }

    // A new employee's master-data row; its Id.
    std::int32_t AddEmployee(const std::string& name, int landarbeiter = 0) {
        adr.ResetFields();
        adr.Suchname = name;
        adr.Name1 = name;
        adr.Landarbeiter = static_cast<std::int16_t>(landarbeiter);
        EXPECT_TRUE(adr.AddRecord(true));
        EXPECT_TRUE(adr.DoRequery(true));
        // By the row added, not by its name: the name column holds 40 characters.
        return static_cast<std::int32_t>(db.GetDatabase().lastInsertId());
    }

    // A full month of the employee, the program's period set to it, as the calculation window
    // starts one.
    CTarvCalc MakeMonth(std::int32_t adrId, int year, int month) { return StartMonth(program, adrId, year, month); }

    StoredTables Tables() {
        return {TableRows(db, CAbrRs::kTableName), TableRows(db, CErgRs::kTableName),
                TableRows(db, CAbfRs::kTableName), TableRows(db, CAufRs::kTableName)};
    }
};
