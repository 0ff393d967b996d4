#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "payroll_app/core/db/PaymentTables.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "platform/testing/TempFolder.h"

#include <variant>
#include <vector>

using platform::dao::Value;

namespace {

constexpr const char* kKey = "Transfer-Testschluessel";

}  // namespace

// A transfer line's amount is taken only as the program writes it: whole cents of at most one
// SEPA transfer, either sign. Any other (a damaged or crafted file) names the month's record as
// damaged, with the line, and nothing is summed from it; the sums of the lines the program
// writes stay exact.
TEST(TransferRecord, AnAmountTheProgramCannotHaveWrittenNamesTheMonthDamaged) {
    struct Case {
        const char* name;
        Value cents;
        bool taken;
    };
    const Case cases[] = {
        {"the largest transfer", Value(std::int64_t{99'999'999'999}), true},
        {"the largest transfer, negative", Value(std::int64_t{-99'999'999'999}), true},
        {"one cent more", Value(std::int64_t{100'000'000'000}), false},
        {"2^63 - 1", Value(std::numeric_limits<std::int64_t>::max()), false},
        {"-2^63", Value(std::numeric_limits<std::int64_t>::min()), false},
        {"1e30", Value(1e30), false},
        {"a fraction of a cent", Value(12.5), false},
        {"a text", Value(std::string("zwölf")), false},
        {"no value", Value(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        platform::dao::Database db;
        db.create(folder.path() / "Tarv001.mdb", kKey);
        payments::AddPaymentTables(db);
        payments::TransferFileRecord file;
        file.year = 2026;
        file.month = 3;
        file.made = "31.03.2026 10:00";
        file.user = "Huber";
        // Two lines of the same payee, so that his sum is formed from the line in question too.
        file.lines = {{7, 99'999'999'999}, {7, 1}};
        payments::AddTransferFile(db, file);
        platform::dao::Statement damage = db.prepare("UPDATE Ueberweisungszeilen SET Cent = ? WHERE Cent = 1");
        damage.bind(1, c.cents);
        damage.execute();
        ASSERT_EQ(db.changes(), 1);

        if (c.taken) {
            const std::vector<payments::TransferFileRecord> read = payments::ReadTransferFiles(db, 2026, 3);
            ASSERT_EQ(read.size(), 1u);
            const std::int64_t line = std::get<std::int64_t>(c.cents);
            EXPECT_EQ(payments::PaidByFiles(read).Of(7), 99'999'999'999 + (line > 0 ? line : 0));
            continue;
        }
        try {
            payments::ReadTransferFiles(db, 2026, 3);
            ADD_FAILURE() << "read as if whole";
        } catch (const platform::dao::DatabaseError& error) {
            EXPECT_EQ(error.description(), payments::DamagedTransferRecordText(2026, 3, 2));
            EXPECT_NE(error.description().find("Überweisungsdateien März 2026 ist beschädigt"), std::string::npos);
            EXPECT_NE(error.description().find("Zeile 2"), std::string::npos);
        }
        // Another month's record is read as before.
        EXPECT_TRUE(payments::ReadTransferFiles(db, 2026, 4).empty());
    }
}
