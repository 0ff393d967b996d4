/*
 * Holds EmployeeRowReader to the record set CAdrRs: for the same table row both must give the same
 * employee and search name, however odd the stored values are. Each case is inserted into a
 * database in a temporary folder, read by the reader and then loaded through a second record set
 * as the expected result. No expected values are written down, so the record set's behaviour is
 * the rule. At the end the same rows are read once more in one call.
 */
#include "payroll_app/payroll_input/EmployeeRow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/EmployeeSettings.h"
#include "payroll_app/core/db/tests/RecordSetTestSupport.h"
#include "platform/testing/TempFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"

using platform::dao::Value;

namespace {

// Both defaults differ from the 20 and 0 of the stored row below, so a default can be told from a
// value that was read.
class FixedSettings : public EmployeeSettings {
public:
    int DefaultSvSymbol() const override { return 25; }
    int DefaultNeuFoeg() const override { return 1; }
};

// The reader works on rs, while the expected values come through other, which leaves rs untouched
// by the comparison.
class EmployeeRowReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(db.Open(folder / "Tarv001.mdb"));
        // Both sets get the same database and settings; with different defaults the comparison
        // would mean nothing.
        for (CAdrRs* set : {&rs, &other}) {
            set->SetDatabase(db);
            set->SetSettings(&settings);
        }
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    // Every row of the table as the record set reads it: Id and search name, then the value.
    EmployeeRowReader::Row AsTheSetReads(std::int64_t id) {
        // Opened on each call, after the row in question was inserted.
        EXPECT_TRUE(other.OpenTable());
        EXPECT_TRUE(other.FindById(static_cast<long>(id), false));
        return {EmployeeRowOf(other), other.Suchname};
    }

    // The order of these members matters: they are destroyed from the bottom up, so the record
    // sets go before the database and settings they were given, and the folder with the file goes
    // last.
    TempFolder folder;
    platform::ui::ScriptedMessages messages;
    FixedSettings settings;
    CDb db;
    CAdrRs rs;
    CAdrRs other;
};

// A row as the program writes it, and rows another release or another program left: empty
// columns, an older row format, numbers of another kind, a date that is none.
TEST_F(EmployeeRowReaderTest, ReadsEveryRowAsTheRecordSetReadsIt) {
    struct Case {
        const char* name;
        ValueRow row;
    };
    const ValueRow stored = {
        {"Suchname", Value(std::string("Huber"))},   {"Version", Value(std::int64_t{13})},
        {"Svsymbol", Value(std::int64_t{20})},       {"NeuFoeg", Value(std::int64_t{0})},
        {"Eintritt", Value(std::string("01.02.2010"))}, {"Austritt", Value(std::string("15.06.2026"))},
        {"Ausgetreten", Value(std::int64_t{1})},     {"MVAb", Value(std::string("01.01.2008"))},
        {"Unterbrechungdatum", Value(std::string("03.04.2026"))}, {"Unterbrechung", Value(std::int64_t{1})},
        {"Bezug", Value(2345.67)},                   {"Kinder", Value(std::int64_t{2})},
        {"Alleinverdiener", Value(std::int64_t{1})}, {"Lohnsteuer", Value(std::int64_t{0})},
        {"Strasse", Value(std::string("Hauptstraße 1"))}, {"Plz", Value(std::string("1010"))},
        {"Ort", Value(std::string("Wien"))},         {"AlterspensionPV", Value(std::int64_t{1})},
        {"AlterspensionVon", Value(std::string("01.03.2026"))}, {"FruehererAustritt", Value(std::string("31.12.2020"))},
        {"Pendlerpauschale", Value(std::int64_t{1})}, {"Kilometer", Value(std::int64_t{3})},
        {"Stunden", Value(38.5)},                    {"eCardAnzahl", Value(std::int64_t{1})},
    };
    // Works on a copy, so each case differs from the stored row in the named columns only.
    const auto with = [&stored](ValueRow changes) {
        ValueRow row = stored;
        for (auto& [column, value] : changes) row[column] = value;
        return row;
    };
    // A default-made Value stands for an empty column.
    const Value null{};
    // The values are chosen to part different conversions: 2.6 becomes 3 when rounded and 2 when
    // cut off, and 31.02.2010 looks like a date but is none.
    const std::vector<Case> cases = {
        {"as stored", stored},
        {"empty columns", with({{"Lohnsteuer", null}, {"Oeffentlich", null}, {"Unterbrechnungsgrund", null},
                                {"Bezug", null}, {"Eintritt", null}, {"AlterspensionVon", null}, {"Ort", null},
                                {"MVAb", null}, {"Kinder", null}})},
        {"empty SV symbol", with({{"Svsymbol", null}})},
        {"empty new-business flag", with({{"NeuFoeg", null}})},
        {"older row format", with({{"Version", Value(std::int64_t{4})}, {"Lohnsteuer", Value(std::int64_t{0})},
                                   {"DBpflichtig", Value(std::int64_t{1})}, {"Kinder", Value(std::int64_t{2})}})},
        {"no row format", with({{"Version", null}})},
        {"fractions in whole columns", with({{"Kinder", Value(2.6)}, {"Svsymbol", Value(20.4)}})},
        {"whole numbers in amounts", with({{"Bezug", Value(std::int64_t{2000})}})},
        {"numbers in texts", with({{"Strasse", Value(std::int64_t{42})}, {"Eintritt", Value(20100201.0)}})},
        {"dates that are none", with({{"Eintritt", Value(std::string("31.02.2010"))},
                                      {"Austritt", Value(std::string(""))}})},
    };
    EmployeeRowReader reader(rs);
    std::vector<long> ids;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::int64_t id = InsertValues(db, "Adressen", c.row);
        ids.push_back(static_cast<long>(id));
        const std::optional<EmployeeRowReader::Row> read = reader.Read(static_cast<long>(id));
        // Ends the whole test, as the lines below need the row.
        ASSERT_TRUE(read.has_value());
        const EmployeeRowReader::Row expected = AsTheSetReads(id);
        EXPECT_EQ(read->searchName, expected.searchName);
        // The whole employee is compared; the message prints only some of the fields, so a failure
        // with equal pairs lies in another one.
        EXPECT_TRUE(read->employee == expected.employee)
            << "Svsymbol " << read->employee.Svsymbol << " / " << expected.employee.Svsymbol << ", Kinder "
            << read->employee.Kinder << " / " << expected.employee.Kinder << ", Lohnsteuer "
            << read->employee.Lohnsteuer << " / " << expected.employee.Lohnsteuer << ", Bezug "
            << read->employee.Bezug << " / " << expected.employee.Bezug << ", Eintritt '" << read->employee.Eintritt
            << "' / '" << expected.employee.Eintritt << "'";
    }
    EXPECT_FALSE(reader.Read(999999).has_value()) << "no such row";

    // Read together, in an order that is not theirs and with an Id no row has among them: each in
    // its place, as read alone.
    std::vector<long> together(ids.rbegin(), ids.rend());
    // The unknown Id goes to index 3, between existing ones, so a reader that skipped it would
    // move the later rows out of place.
    together.insert(together.begin() + 3, 999999);
    const std::vector<std::optional<EmployeeRowReader::Row>> rows = reader.ReadMany(together);
    ASSERT_EQ(rows.size(), together.size());
    for (std::size_t k = 0; k < together.size(); ++k) {
        SCOPED_TRACE(together[k]);
        if (together[k] == 999999) {
            EXPECT_FALSE(rows[k].has_value());
            continue;
        }
        ASSERT_TRUE(rows[k].has_value());
        const EmployeeRowReader::Row expected = AsTheSetReads(together[k]);
        EXPECT_EQ(rows[k]->searchName, expected.searchName);
        EXPECT_TRUE(rows[k]->employee == expected.employee);
        // Ties the result to the Id asked for at this position, independently of the record set.
        EXPECT_EQ(rows[k]->employee.Id, together[k]);
    }
    // Not even the odd rows may bring up a message box, whichever way they are read.
    EXPECT_TRUE(messages.texts().empty());
}

}  // namespace
