#include "payroll_app/core/calc/CalcFieldTable.h"

#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcLegalTables.h"

TEST(CalcFieldTable, NamesAreUniqueAndMatchedExactly) {
    std::set<std::string_view> names;
    for (const CalcField& field : CalcFieldTable::Fields()) {
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_EQ(CalcFieldTable::Find(field.name), &field);
    }
    // Fields whose names differ only in case are different fields.
    ASSERT_NE(CalcFieldTable::Find("LStSvpflichtig"), nullptr);
    ASSERT_NE(CalcFieldTable::Find("LStSVpflichtig"), nullptr);
    EXPECT_EQ(CalcFieldTable::Find("LStSvpflichtig")->count, 10);
    EXPECT_EQ(CalcFieldTable::Find("LStSVpflichtig")->count, 1);
    EXPECT_NE(CalcFieldTable::Find("UeberstundenFreiBetrag"), CalcFieldTable::Find("UeberstundenfreiBetrag"));
    EXPECT_EQ(CalcFieldTable::Find("lstsvpflichtig"), nullptr);
    EXPECT_EQ(CalcFieldTable::Find(""), nullptr);
}

TEST(CalcFieldTable, TypesShapesAndDeclarationOrder) {
    struct Case {
        std::string_view name;
        CalcFieldType type;
        int count;
    };
    const Case cases[] = {
        {"ZeitraumVontag", CalcFieldType::Int, 1},      {"Bezug", CalcFieldType::Double, 1},
        {"MVKasse", CalcFieldType::Flag8, 1},           {"OhneUeberstundenIteration", CalcFieldType::Flag8, 1},
        {"Sonderzahlungstext", CalcFieldType::Text, 1}, {"DZFirma", CalcFieldType::Text, 10},
        {"UAUEAusDatum", CalcFieldType::Date, 1},       {"JVMonat", CalcFieldType::Int, 12},
        {"SechstelWerte4", CalcFieldType::Double, 12},  {"AVMinderungBemessung", CalcFieldType::Double, 5},
        {"AVMinderungErsatz", CalcFieldType::Double, 6}, {"SonstAbzuege", CalcFieldType::Double, 10},
    };
    for (const Case& c : cases) {
        const CalcField* field = CalcFieldTable::Find(c.name);
        ASSERT_NE(field, nullptr) << c.name;
        EXPECT_EQ(field->type, c.type) << c.name;
        EXPECT_EQ(field->count, c.count) << c.name;
    }
    const auto fields = CalcFieldTable::Fields();
    EXPECT_EQ(fields.front().name, "ZeitraumVontag");
    EXPECT_EQ(fields[1].name, "ZeitraumBistag");
    EXPECT_EQ(fields.back().name, "PVUebernahme");
}

TEST(CalcFieldTable, ElementsReachTheFieldAndStopAtItsEnd) {
    CTarvCalc calc;
    const CalcField* lines = CalcFieldTable::Find("LStSvpflichtig");
    ASSERT_NE(lines, nullptr);
    *std::get<double*>(lines->at(calc, 3)) = 42.5;
    EXPECT_EQ(calc.LStSvpflichtig[3], 42.5);
    EXPECT_EQ(*std::get<const double*>(lines->constAt(calc, 3)), 42.5);
    for (const int outside : {-1, 10, 1000}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(lines->at(calc, outside))) << outside;
        EXPECT_TRUE(std::holds_alternative<std::monostate>(lines->constAt(calc, outside))) << outside;
    }
    const CalcField* text = CalcFieldTable::Find("Bezugstext");
    ASSERT_NE(text, nullptr);
    *std::get<std::string*>(text->at(calc, 0)) = "Gehalt";
    EXPECT_EQ(calc.Bezugstext, "Gehalt");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(text->at(calc, 1)));
}

TEST(CalcFieldTable, EveryLegalTableLoadsANumberField) {
    for (const calc_legal::NamedTable& table : calc_legal::kConstantTables) {
        const CalcField* field = CalcFieldTable::Find(table.field);
        ASSERT_NE(field, nullptr) << table.field;
        EXPECT_TRUE(field->type == CalcFieldType::Double || field->type == CalcFieldType::Int) << table.field;
        EXPECT_EQ(field->count, 1) << table.field;
    }
}
