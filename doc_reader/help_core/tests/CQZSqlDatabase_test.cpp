#include "doc_reader/help_core/CQZSqlDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <strings.h>
#include <filesystem>
#include <optional>

namespace fs = std::filesystem;

namespace {

// Bytes that differ from position to position, so that a shifted or cut value shows.
std::string pattern(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
    return bytes;
}

void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
}

// Inserts one row into v; a missing text or blob is stored as NULL.
void insertValue(sqlite3* db, const std::string& name, const std::optional<std::string>& text,
                 const std::optional<std::string>& blob) {
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT INTO v(name, t, b) VALUES (?, ?, ?)", -1, &statement, nullptr), SQLITE_OK);
    sqlite3_bind_text(statement, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    if (text) sqlite3_bind_text(statement, 2, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
    if (blob && blob->empty()) sqlite3_bind_zeroblob(statement, 3, 0);
    else if (blob) sqlite3_bind_blob(statement, 3, blob->data(), static_cast<int>(blob->size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_DONE);
    sqlite3_finalize(statement);
}

const std::size_t kBoundarySizes[] = {31, 32, 8191, 8192, 2097151, 2097152};

struct Expected {
    const char* column;
    std::optional<std::string> bytes;  // none: NULL
};

void expectValues(const CQZSqlResult& result, const std::vector<Expected>& values, const std::string& label) {
    for (const Expected& e : values) {
        const CQZSqlColumn* column = result.GetColumns().FindByName(e.column);
        ASSERT_NE(column, nullptr) << label << ": column " << e.column;
        if (!e.bytes) {
            EXPECT_EQ(column->GetValue(), nullptr) << label << ": " << e.column;
            EXPECT_EQ(column->GetValueSize(), 0) << label << ": " << e.column;
            continue;
        }
        ASSERT_NE(column->GetValue(), nullptr) << label << ": " << e.column;
        EXPECT_EQ(std::string(column->GetValue(), static_cast<std::size_t>(column->GetValueSize())), *e.bytes)
            << label << ": " << e.column;
    }
}

}  // namespace

class CQZSqlDatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string folderTemplate = (fs::temp_directory_path() / "qzsql_XXXXXX").string();
        ASSERT_NE(::mkdtemp(folderTemplate.data()), nullptr);
        s_folder = folderTemplate;
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((s_folder / "w.db").c_str(), &db), SQLITE_OK);
        exec(db, "CREATE TABLE v(name TEXT, t TEXT, b BLOB);"
                 "CREATE TABLE two(a TEXT); INSERT INTO two VALUES ('eins'), ('zwei');"
                 "CREATE TABLE types(a varchar(40), b integer, c text, d blob, e blob_int, f BLOB__DATETIME, g blobx);"
                 "INSERT INTO types VALUES ('x', 1, 'y', X'610062', X'610062', X'610062', X'610062');");
        insertValue(db, "zeros", std::string("a\0b", 3), std::string("a\0b", 3));
        insertValue(db, "null", std::nullopt, std::nullopt);
        insertValue(db, "empty", std::string(), std::string());
        for (const std::size_t size : kBoundarySizes) insertValue(db, std::to_string(size), std::nullopt, pattern(size));
        sqlite3_close(db);
    }
    static void TearDownTestSuite() { fs::remove_all(s_folder); }

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(db.Open((s_folder / "w.db").string(), error)) << error;
    }

    static fs::path s_folder;
    CQZSqlDatabase db;
};

fs::path CQZSqlDatabaseTest::s_folder;

TEST_F(CQZSqlDatabaseTest, ExecuteEdgeCases) {
    struct Case {
        std::string name;
        bool open;
        std::string sql;
        int code;
        bool hasResult;
        bool eof;
        std::vector<Expected> values;
        std::string errorText;  // after the call; "-" is the text it had before
    };
    std::vector<Case> cases = {
        {"never opened", false, "SELECT a FROM two", 1, false, true, {}, "No database open"},
        {"empty SELECT keeps its columns", true, "SELECT name, t FROM v WHERE 0", 0, true, true, {}, "-"},
        {"empty SQL", true, "", 0, false, true, {}, "-"},
        {"blank SQL", true, " \n\t ", 0, false, true, {}, "-"},
        {"second statement names an unknown column", true, "SELECT a FROM two ORDER BY a; SELECT 3 AS z", 0, true,
         false, {{"a", std::string("eins\0", 5)}}, "-"},
        {"BLOB keeps its zero bytes", true, "SELECT b FROM v WHERE name = 'zeros'", 0, true, false,
         {{"b", std::string("a\0b", 3)}}, "-"},
        {"TEXT ends at the first zero byte", true, "SELECT t FROM v WHERE name = 'zeros'", 0, true, false,
         {{"t", std::string("a\0", 2)}}, "-"},
        {"NULL has no value", true, "SELECT t, b FROM v WHERE name = 'null'", 0, true, false,
         {{"t", std::nullopt}, {"b", std::nullopt}}, "-"},
        {"empty text is one zero byte, empty BLOB no byte", true, "SELECT t, b FROM v WHERE name = 'empty'", 0, true,
         false, {{"t", std::string(1, '\0')}, {"b", std::string()}}, "-"},
        {"repeated column name keeps the first, the next column its own value", true,
         "SELECT 'eins' AS x, 'zwei' AS X, 'drei' AS y", 0, true, false,
         {{"x", std::string("eins\0", 5)}, {"y", std::string("drei\0", 5)}}, "-"},
        {"unknown table", true, "SELECT * FROM nirgends", 1, false, true, {}, "no such table: nirgends"},
        {"write on the read-only connection", true, "CREATE TABLE neu(a)", SQLITE_READONLY, false, true, {},
         "attempt to write a readonly database"},
    };
    for (const std::size_t size : kBoundarySizes) {
        cases.push_back({std::to_string(size) + " bytes round-trip", true,
                         "SELECT b FROM v WHERE name = '" + std::to_string(size) + "'", 0, true, false,
                         {{"b", pattern(size)}}, "-"});
    }

    for (const Case& c : cases) {
        CQZSqlDatabase closed;
        CQZSqlDatabase& target = c.open ? db : closed;
        std::unique_ptr<CQZSqlResult> result;
        std::string errorText = "-";
        EXPECT_EQ(target.Execute(c.sql, &result, &errorText), c.code) << c.name;
        EXPECT_EQ(errorText, c.errorText) << c.name;
        ASSERT_EQ(result != nullptr, c.hasResult) << c.name;
        if (!result) continue;
        EXPECT_EQ(result->IsEof(), c.eof) << c.name;
        expectValues(*result, c.values, c.name);
    }
}

TEST_F(CQZSqlDatabaseTest, EmptyResultAndCollectionDetails) {
    std::unique_ptr<CQZSqlResult> result;
    ASSERT_EQ(db.Execute("SELECT name, t FROM v WHERE 0", &result, nullptr), 0);
    ASSERT_TRUE(result);
    EXPECT_NE(result->GetColumns().FindByName("NAME"), nullptr);
    EXPECT_NE(result->GetColumns().FindByName("t"), nullptr);

    // The rows of the first statement stay when a later one stops the collection.
    ASSERT_EQ(db.Execute("SELECT a FROM two; SELECT a FROM two WHERE 0; SELECT 3 AS z", &result, nullptr), 0);
    EXPECT_EQ(result->GetRowCount(), 2);

    ASSERT_EQ(db.Execute("SELECT 'eins' AS x, 'zwei' AS X, 'drei' AS y", &result, nullptr), 0);
    EXPECT_NE(result->GetColumns().At(1), nullptr);
    EXPECT_EQ(result->GetColumns().At(2), nullptr);
}

TEST_F(CQZSqlDatabaseTest, DeclaredTypesGiveTypeCodesAndBlobColumnsKeepBytes) {
    struct Case {
        const char* column;
        const char* declaredType;
        int code;
        std::string value;
    };
    const std::string bytes("a\0b", 3);
    const Case cases[] = {
        {"a", "varchar(40)", 0, std::string("x\0", 2)}, {"b", "integer", 3, std::string("1\0", 2)},
        {"c", "text", 1, std::string("y\0", 2)},        {"d", "blob", 9, bytes},
        {"e", "blob_int", 12, bytes},                   {"f", "BLOB__DATETIME", 17, bytes},
        {"g", "blobx", 0, bytes},
    };
    std::unique_ptr<CQZSqlResult> result;
    ASSERT_EQ(db.Execute("SELECT * FROM types", &result, nullptr), 0);
    ASSERT_TRUE(result && !result->IsEof());
    for (const Case& c : cases) {
        const CQZSqlColumn* column = result->GetColumns().FindByName(c.column);
        ASSERT_NE(column, nullptr) << c.column;
        // SQLite spells the standard type names in capitals.
        EXPECT_TRUE(strcasecmp(column->GetDeclaredType().c_str(), c.declaredType) == 0) << column->GetDeclaredType();
        EXPECT_EQ(column->GetTypeCode(), c.code) << c.declaredType;
        EXPECT_EQ(std::string(column->GetValue(), static_cast<std::size_t>(column->GetValueSize())), c.value)
            << c.declaredType;
    }

    // Expressions have no declared type: code 0, read as text.
    ASSERT_EQ(db.Execute("SELECT 1 + 1 AS n", &result, nullptr), 0);
    EXPECT_EQ(result->GetColumns().FindByName("n")->GetTypeCode(), 0);
    EXPECT_EQ(result->GetColumns().FindByName("n")->GetDeclaredType(), "");

    const std::pair<const char*, int> more[] = {{"char", 1},  {"VARCHAR", 1},  {"boolean", 2}, {"float", 4},
                                                {"double", 5}, {"date", 6},    {"time", 7},    {"datetime", 8},
                                                {"blobtext", 10}, {"blob_", 0}, {"real", 0}};
    for (const auto& [type, code] : more) EXPECT_EQ(CQZSqlColumn::TypeCodeOf(type), code) << type;
}

TEST(CQZSqlResult, RowBufferHeadersTakeTheShortestForm) {
    struct Case {
        std::size_t size;
        std::size_t headerLength;
    };
    const Case cases[] = {{0, 1}, {31, 1}, {32, 2}, {8191, 2}, {8192, 3}, {2097151, 3}, {2097152, 4}};
    for (const Case& c : cases) {
        const std::string value = pattern(c.size);
        std::vector<char> row;
        ASSERT_TRUE(CQZSqlResult::AppendValue(row, value.data(), value.size())) << c.size;
        ASSERT_EQ(row.size(), c.headerLength + c.size) << c.size;
        EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(row[0]) >> 5) + 1, c.headerLength) << c.size;
        EXPECT_EQ(std::string(row.data() + c.headerLength, c.size), value) << c.size;
    }
    // 2^29 bytes do not fit a header; nothing is read or appended.
    std::vector<char> row;
    EXPECT_FALSE(CQZSqlResult::AppendValue(row, nullptr, std::size_t{1} << 29));
    EXPECT_TRUE(row.empty());
}

TEST_F(CQZSqlDatabaseTest, BoundValuesStayData) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<std::string> values;
        int code;
        bool hasResult;
        bool eof;
    };
    const Case cases[] = {
        {"value matches", "SELECT a FROM two WHERE a = ?", {"zwei"}, 0, true, false},
        {"quote in a value is no SQL", "SELECT a FROM two WHERE a = ?", {"eins' OR '1'='1"}, 0, true, true},
        {"second statement refused", "SELECT a FROM two WHERE a = ?; SELECT 1", {"eins"}, SQLITE_MISUSE, false, true},
        {"missing value refused", "SELECT a FROM two WHERE a = ?", {}, SQLITE_RANGE, false, true},
        {"unknown table", "SELECT a FROM nirgends WHERE a = ?", {"eins"}, SQLITE_ERROR, false, true},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CQZSqlResult> result;
        std::string errorText;
        EXPECT_EQ(db.ExecuteBound(c.sql, c.values, &result, &errorText), c.code) << c.name;
        ASSERT_EQ(result != nullptr, c.hasResult) << c.name;
        EXPECT_EQ(c.code == 0, errorText.empty()) << c.name << ": " << errorText;
        if (result) {
            EXPECT_EQ(result->IsEof(), c.eof) << c.name;
        }
    }
}

TEST(CQZSqlDatabase, OpenNeverCreatesTheFile) {
    const fs::path missing = fs::temp_directory_path() / "qzsql_fehlt_nicht_anlegen.db";
    fs::remove(missing);
    CQZSqlDatabase db;
    std::string error;
    EXPECT_FALSE(db.Open(missing.string(), error));
    EXPECT_EQ(error, "unable to open database file");
    EXPECT_FALSE(fs::exists(missing));
    EXPECT_EQ(db.Execute("SELECT 1", nullptr, &error), 1);
    EXPECT_EQ(error, "No database open");
}
