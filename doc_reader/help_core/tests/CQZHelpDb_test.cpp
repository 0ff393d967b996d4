#include "doc_reader/help_core/CQZHelpDb.h"

#include "doc_reader/help_core/tests/HelpDbFolder.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <optional>

using platform::ui::ScriptedMessages;

namespace {

int pageCount(const std::filesystem::path& database) {
    sqlite3* db = nullptr;
    int count = -1;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM QZHTSource", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return count;
}

// The sample database's bytes with one byte changed in the middle of the document stored in
// the first row of `table` (the contents or the index).
std::string sampleWithOneByteChanged(const std::string& table) {
    HelpDbFolder folder;
    folder.install(HelpDbFolder::sampleDatabase());
    sqlite3* db = nullptr;
    if (sqlite3_open(folder.databasePath().c_str(), &db) == SQLITE_OK) {
        std::string stored;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, ("SELECT Xml FROM " + table + " LIMIT 1").c_str(), -1, &statement, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            stored.assign(static_cast<const char*>(sqlite3_column_blob(statement, 0)),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
        }
        sqlite3_finalize(statement);
        if (!stored.empty()) {
            stored[stored.size() / 2] = static_cast<char>(stored[stored.size() / 2] ^ 0x10);
            const std::string update = "UPDATE " + table + " SET Xml = ? WHERE rowid = (SELECT min(rowid) FROM " + table + ")";
            if (sqlite3_prepare_v2(db, update.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
                sqlite3_bind_blob(statement, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
                sqlite3_step(statement);
            }
            sqlite3_finalize(statement);
        }
    }
    sqlite3_close(db);
    std::ifstream in(folder.databasePath(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(CQZHelpDb, MakePageKey) {
    struct Case {
        const char* name;  // Windows-1252
        const char* key;
    };
    const Case cases[] = {
        {" \xDC" "ber uns.htm ", "auebersunsphtm"},
        {"\xDC" "ber uns.htm", "auebersunsphtm"},
        {"Lohn-Steuer_2008.html", "alohnbsteueru2008phtml"},
        {"\xC4\xD6\xDC", "aaeoeue"},
        {"\xE4\xF6\xFC", "aaeoeue"},
        {"\xDF", "asz"},
        {"\xC9.htm", "a\xE9phtm"},
        {"\xE9.htm", "a\xE9phtm"},
        {"Lohn\tsteuer.htm", "alohn\tsteuerphtm"},
        {"\t\r\n Seite.htm\v\f", "aseitephtm"},
        {"", "a"},
    };
    for (const Case& c : cases) EXPECT_EQ(CQZHelpDb::MakePageKey(c.name), c.key) << c.name;
}

TEST(CQZHelpDb, MissingDatabaseIsReportedEachTime) {
    HelpDbFolder folder;
    ScriptedMessages messages;
    CQZHelpDb first;
    EXPECT_FALSE(first.Open(true));
    CQZHelpDb second;
    EXPECT_FALSE(second.Open(true));
    const std::string expected = "Database: " + folder.databasePath().string() + " does not exist.?";
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{expected, expected}));
    EXPECT_EQ(messages.shown()[0].style, platform::ui::MB_ICONSTOP);
    EXPECT_EQ(first.GetDatabasePath(), folder.databasePath().string());
    EXPECT_EQ(first.GetDataFolder(), (folder.root() / "lmx").string());

    CQZHelpDb quiet;
    EXPECT_FALSE(quiet.Open(false));
    EXPECT_EQ(messages.shown().size(), 2u);
}

TEST(CQZHelpDb, UnopenableDatabaseShowsSqlitesText) {
    HelpDbFolder folder;
    std::filesystem::create_directory(folder.databasePath());
    ScriptedMessages messages;
    CQZHelpDb db;
    EXPECT_FALSE(db.Open(true));
    EXPECT_FALSE(db.GetErrorText().empty());
    EXPECT_EQ(messages.texts(), std::vector<std::string>{db.GetErrorText()});
    EXPECT_EQ(messages.shown().at(0).style, platform::ui::MB_ICONSTOP);
}

TEST(CQZHelpDb, DamagedFilesFailWithoutHarm) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"random bytes", std::string("\x8F\x01\xFEZ\x00\x13qzht\xC4\x7F", 12) + std::string(3000, '\xA5')},
        {"empty file", std::string()},
        {"SQLite header, then nothing", std::string("SQLite format 3\0", 16)},
    };
    for (const Case& c : cases) {
        HelpDbFolder folder;
        folder.writeDatabaseBytes(c.bytes);
        ScriptedMessages messages;
        CQZHelpDb db;
        EXPECT_FALSE(db.Open(true)) << c.name;
        std::string text = "vorher";
        EXPECT_FALSE(db.ReadContentsXml(text)) << c.name;
        EXPECT_FALSE(db.ReadPage("Heil.htm", text)) << c.name;
        EXPECT_EQ(text, "vorher") << c.name;
    }
}

TEST(CQZHelpDb, MissingTableFailsWithoutMessage) {
    HelpDbFolder folder;
    folder.install("missing_index_table.lmx");
    ScriptedMessages messages;
    CQZHelpDb db;
    EXPECT_FALSE(db.Open(true));
    EXPECT_TRUE(messages.texts().empty());
    EXPECT_TRUE(db.HasTable(CQZHelpDb::Contents));
    EXPECT_FALSE(db.HasTable(CQZHelpDb::Index));
    EXPECT_TRUE(db.HasTable(CQZHelpDb::Source));
    EXPECT_FALSE(db.HasTable(4));
    std::string xml = "vorher";
    EXPECT_FALSE(db.ReadIndexXml(xml));
    EXPECT_EQ(xml, "vorher");
}

// What each fixture gives back: a read's result and text (none: the text stays as it was).
TEST(CQZHelpDb, ReadsFromFixtures) {
    enum Read { ContentsXml, IndexXml, Page };
    struct Case {
        const char* label;
        const char* fixture;
        Read read;
        const char* page;  // Windows-1252
        bool ok;
        std::optional<std::string> textStart;
    };
    const Case cases[] = {
        {"empty contents table", "empty_contents.lmx", ContentsXml, "", false, std::nullopt},
        {"index beside an empty contents table", "empty_contents.lmx", IndexXml, "", true, "<?xml"},
        {"NULL Source", "null_source.lmx", Page, "Null.htm", true, ""},
        {"zero-byte Source", "null_source.lmx", Page, "Leer.htm", true, ""},
        {"page found with blanks around its name", "null_source.lmx", Page, "  Heil.htm ", true, "<html>"},
        {"unknown page", "null_source.lmx", Page, "Gibt es nicht.htm", false, std::nullopt},
        {"intact page beside damaged ones", "broken_zlib_page.lmx", Page, "Heil.htm", true, "<html>"},
        {"cut zlib stream", "broken_zlib_page.lmx", Page, "Abgeschnitten.htm", false, std::nullopt},
        {"altered zlib check", "broken_zlib_page.lmx", Page, "Verf\xE4lscht.htm", false, std::nullopt},
        {"page stored without zlib", "broken_zlib_page.lmx", Page, "Kein zlib.htm", false, std::nullopt},
        {"large index", "index_10000.lmx", IndexXml, "", true, "<?xml"},
    };
    for (const Case& c : cases) {
        HelpDbFolder folder;
        ASSERT_NO_FATAL_FAILURE(folder.install(c.fixture));
        ScriptedMessages messages;
        CQZHelpDb db;
        EXPECT_TRUE(db.Open(true)) << c.label;
        EXPECT_TRUE(db.HasTable(CQZHelpDb::Contents)) << c.label;
        std::string text = "vorher";
        bool ok = false;
        switch (c.read) {
        case ContentsXml: ok = db.ReadContentsXml(text); break;
        case IndexXml: ok = db.ReadIndexXml(text); break;
        case Page: ok = db.ReadPage(c.page, text); break;
        }
        EXPECT_EQ(ok, c.ok) << c.label;
        if (c.textStart) {
            EXPECT_EQ(text.substr(0, c.textStart->size()), *c.textStart) << c.label;
            if (c.textStart->empty()) {
                EXPECT_TRUE(text.empty()) << c.label;
            }
        } else {
            EXPECT_EQ(text, "vorher") << c.label;
        }
        EXPECT_TRUE(messages.texts().empty()) << c.label;
    }
}

TEST(CQZHelpDb, PageNamesCannotInjectSql) {
    HelpDbFolder folder;
    ASSERT_NO_FATAL_FAILURE(folder.install(HelpDbFolder::sampleDatabase()));
    const int pagesBefore = pageCount(folder.databasePath());
    ASSERT_GT(pagesBefore, 0);
    const char* const names[] = {
        "x\"\tor\t\"1\"=\"1",
        "x\";delete\tfrom\tqzhtsource;select\t\"",
    };
    for (const char* name : names) {
        CQZHelpDb db;
        ASSERT_TRUE(db.Open(true));
        std::string html = "vorher";
        EXPECT_FALSE(db.ReadPage(name, html)) << name;
        EXPECT_EQ(html, "vorher") << name;
    }
    EXPECT_EQ(pageCount(folder.databasePath()), pagesBefore);
}

TEST(CQZHelpDb, ProgramFolderIsTheExecutablesFolder) {
    const std::string folder = CQZHelpDb::GetProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(folder) / "lumarex_help_core_test"));
}

TEST(CQZHelpDb, ShowMessageFillsTheArgumentIn) {
    ScriptedMessages messages;
    CQZHelpDb::ShowMessage("Database: %s does not exist.?", "/a/%d/b", platform::ui::MB_ICONSTOP);
    CQZHelpDb::ShowMessage("Keine %s Datei", "", platform::ui::MB_OK);
    EXPECT_EQ(messages.texts(), (std::vector<std::string>{"Database: /a/%d/b does not exist.?", "Keine %s Datei"}));
}

// A file that is no database, or a damaged one, is told once with SQLite's own text, whichever
// of the reader's parts comes upon it first: the contents, the index, a page; the parts after it
// fail without telling it again. A contents or index document whose stored bytes are damaged
// (the database itself sound) is told in the same way: without it the panes stay empty and the
// start page blank, untold.
TEST(CQZHelpDb, ADamagedDatabaseIsToldOnceWithTheDatabasesText) {
    std::string sample;
    {
        std::ifstream in(HelpDbFolder::sampleDatabase(), std::ios::binary);
        sample.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ASSERT_GT(sample.size(), 4096u);
    std::string random(8192, '\0');
    unsigned state = 12345;
    for (char& c : random) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    struct Case {
        const char* name;
        std::string bytes;
        const char* told;
    };
    const Case cases[] = {
        {"half a database", sample.substr(0, sample.size() / 2), "database disk image is malformed"},
        {"an empty file", std::string(), "file is not a database"},
        {"random bytes", random, "file is not a database"},
        {"the contents document with one byte changed", sampleWithOneByteChanged("QZHTContents"),
         "database disk image is malformed"},
        {"the index document with one byte changed", sampleWithOneByteChanged("QZHTIndex"),
         "database disk image is malformed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HelpDbFolder folder;
        folder.writeDatabaseBytes(c.bytes);
        ScriptedMessages messages;
        std::string text;
        for (int round = 0; round < 2; ++round) {
            CQZHelpDb contents;
            if (contents.Open(true)) contents.ReadContentsXml(text);
            CQZHelpDb index;
            if (index.Open(true)) index.ReadIndexXml(text);
            CQZHelpDb view;
            if (view.Open(true)) {
                for (const char* page : {"Start.htm", "Heil.htm", "index.htm"}) view.ReadPage(page, text);
            }
        }
        EXPECT_EQ(messages.texts(), std::vector<std::string>{c.told});
        for (const auto& shown : messages.shown()) EXPECT_EQ(shown.style, platform::ui::MB_ICONSTOP);
    }
}
