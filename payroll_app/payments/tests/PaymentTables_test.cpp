// The record of the transfer files keeps every amount whole: a large firm's month, or its levies,
// run past 21.474.836,47 EUR, the most a 32-bit count of cents holds.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "payroll_app/core/db/PaymentTables.h"
#include "payroll_app/shell/tests/EmployerContributionTestSupport.h"
#include "shared/db/CDb.h"

using namespace payments;

namespace {

class PaymentTablesTest : public EmployerContributionTest {};

TEST_F(PaymentTablesTest, AmountsBeyondThirtyTwoBitsOfCentsAreStoredAndReadWhole) {
    constexpr std::int64_t k2to31 = std::int64_t{1} << 31;
    struct Case {
        const char* name;
        std::int64_t net, authorities, line;
    } const cases[] = {
        {"just above 2^31 cents", k2to31, k2to31 + 1, k2to31 + 7},
        {"10,000 employees at 4.000,00 EUR", 10000LL * 400000, 10000LL * 190000, 400000},
        {"beyond 2^32 cents", (std::int64_t{1} << 32) + 99, (std::int64_t{1} << 33) + 1, (std::int64_t{1} << 32) + 5},
        {"a negative line beyond -2^31", 123, 456, -k2to31 - 3},
        {"near the largest amount the file can name", 99999999999999LL, 99999999999998LL, 99999999999997LL},
    };
    int month = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++month;
        TransferFileRecord r;
        r.year = 2026;
        r.month = month;
        r.made = "09.07.2026 10:15";
        r.user = "Mag. Wallner";
        r.messageId = "LOHN2026" + std::to_string(month);
        r.executionDate = "2026-07-10";
        r.netCents = c.net;
        r.authorityCents = c.authorities;
        r.hash = std::string(64, 'a');
        r.lines = {{17, c.line}, {AuthorityLineId(AccountRole::Krankenkasse), c.authorities}};
        ASSERT_GT(AddTransferFile(g_Db.GetDatabase(), r), 0);

        // Read back on a connection of its own, as another user sees the file.
        CDb other;
        other.SetPassword(kDbPassword);
        ASSERT_TRUE(other.Open(ClientDatabase()));
        const std::vector<TransferFileRecord> files = ReadTransferFiles(other.GetDatabase(), 2026, month);
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].netCents, c.net);
        EXPECT_EQ(files[0].authorityCents, c.authorities);
        ASSERT_EQ(files[0].lines.size(), 2u);
        EXPECT_EQ(files[0].lines[0].adrId, 17);
        EXPECT_EQ(files[0].lines[0].cents, c.line);
        EXPECT_EQ(files[0].lines[1].cents, c.authorities);
        // The record compares whole amounts: the same amount is no change, one cent is.
        EXPECT_FALSE(ChangedAfterTransfer(files, 17, c.line));
        EXPECT_TRUE(ChangedAfterTransfer(files, 17, c.line + 1));
        EXPECT_TRUE(other.Close(true));
    }
}

}  // namespace
