// The record of the transfer files keeps every amount whole: a large firm's month, or its levies,
// run past 21.474.836,47 EUR, the most a 32-bit count of cents holds.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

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
        // A line is one transfer: at most what a SEPA transfer carries; the file's sums go beyond.
        {"the largest amount a transfer carries", 99999999999999LL, 99999999999LL, 99999999998LL},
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

// What the month's files paid, read from their records: a file records only its transfers, the
// tax office's by its parts; a file recorded before that names every payee of the month with his
// amount then, and only a positive amount there was paid.
TEST_F(PaymentTablesTest, WhatTheMonthsFilesPaidIsReadFromNewAndOldRecords) {
    const std::int32_t taxOffice = AuthorityLineId(AccountRole::Finanzamt);
    const std::int32_t municipality = AuthorityLineId(AccountRole::Gemeinde);
    const auto file = [](std::vector<TransferLine> lines) {
        TransferFileRecord r;
        r.lines = std::move(lines);
        return r;
    };
    struct Case {
        const char* name;
        std::vector<TransferFileRecord> files;
        std::int32_t lineId;
        std::int64_t paid;
        std::optional<std::int64_t> owedNow;
        bool changed;
    } const cases[] = {
        {"no file", {}, 17, 0, 250000, false},
        {"one file paid him", {file({{17, 250000}})}, 17, 250000, 250000, false},
        {"two files paid him", {file({{17, 250000}}), file({{17, 10000}})}, 17, 260000, 260000, false},
        {"stored again after the files", {file({{17, 250000}}), file({{17, 10000}})}, 17, 260000, 250000, true},
        {"deleted after the file", {file({{17, 250000}})}, 17, 250000, std::nullopt, true},
        {"left out of the file", {file({{18, 99000}})}, 17, 0, 250000, false},
        {"the tax office by its parts",
         {file({{TaxPartLineId(0), 50000}, {TaxPartLineId(1), 9000}, {TaxPartLineId(2), 700}})},
         taxOffice,
         59700,
         59700,
         false},
        {"an old file's whole tax office amount", {file({{taxOffice, 59700}})}, taxOffice, 59700, 59700, false},
        {"an old file's unpaid refund", {file({{municipality, -1200}})}, municipality, 0, -1200, false},
        {"an old file's unpaid refund, owed since", {file({{municipality, -1200}})}, municipality, 0, 3000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PaidByFiles paid(c.files);
        EXPECT_EQ(paid.Of(c.lineId), c.paid);
        EXPECT_EQ(paid.Changed(c.lineId, c.owedNow), c.changed);
        EXPECT_EQ(ChangedAfterTransfer(c.files, c.lineId, c.owedNow), c.changed);
    }
    const PaidByFiles parts({file({{TaxPartLineId(0), 50000}, {TaxPartLineId(1), 9000}}),
                             file({{TaxPartLineId(0), -300}, {TaxPartLineId(2), 700}})});
    ASSERT_TRUE(parts.TaxParts().has_value());
    EXPECT_EQ(*parts.TaxParts(), (std::array<std::int64_t, kTaxParts>{49700, 9000, 700}));
    EXPECT_FALSE(PaidByFiles({file({{taxOffice, 59700}})}).TaxParts().has_value()) << "an old file names no parts";
}

}  // namespace
