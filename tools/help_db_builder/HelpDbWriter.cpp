#include "tools/help_db_builder/HelpDbWriter.h"

#include "doc_reader/help_core/CQZHelpDb.h"

#include <sqlite3.h>
#include <zlib.h>

#include <climits>
#include <memory>
#include <stdexcept>

namespace {

using Statement = std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)>;

int checkedSize(std::string_view bytes) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) throw std::runtime_error("text too long to store");
    return static_cast<int>(bytes.size());
}

}  // namespace

HelpDbWriter::HelpDbWriter(const std::filesystem::path& path, bool withIndexTable) : m_path(path) {
    std::error_code error;
    std::filesystem::remove(path, error);
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw std::runtime_error(path.string() + ": " + message);
    }
    Exec("BEGIN");
    Exec("CREATE TABLE QZHTContents(Xml BLOB)");
    if (withIndexTable) Exec("CREATE TABLE QZHTIndex(Xml BLOB)");
    Exec("CREATE TABLE QZHTSource(Filename TEXT, Source BLOB)");
}

HelpDbWriter::~HelpDbWriter() { sqlite3_close(m_db); }

void HelpDbWriter::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(m_path.string() + ": " + text);
    }
}

std::string HelpDbWriter::Compress(std::string_view text) {
    uLongf size = compressBound(text.size());
    std::string compressed(size, '\0');
    if (compress(reinterpret_cast<Bytef*>(compressed.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                 text.size()) != Z_OK) {
        throw std::runtime_error("zlib could not compress a text");
    }
    compressed.resize(size);
    return compressed;
}

void HelpDbWriter::InsertXml(const char* table, std::string_view xml) {
    sqlite3_stmt* raw = nullptr;
    const std::string sql = std::string("INSERT INTO ") + table + "(Xml) VALUES (?)";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) {
        throw std::runtime_error(m_path.string() + ": " + sqlite3_errmsg(m_db));
    }
    const Statement statement(raw, &sqlite3_finalize);
    const std::string compressed = Compress(xml);
    sqlite3_bind_blob(raw, 1, compressed.data(), checkedSize(compressed), SQLITE_TRANSIENT);
    if (sqlite3_step(raw) != SQLITE_DONE) throw std::runtime_error(m_path.string() + ": " + sqlite3_errmsg(m_db));
}

void HelpDbWriter::WriteContents(std::string_view xml) { InsertXml("QZHTContents", xml); }

void HelpDbWriter::WriteIndex(std::string_view xml) { InsertXml("QZHTIndex", xml); }

void HelpDbWriter::WritePage(std::string_view pageName, std::string_view html) {
    WriteStoredPage(pageName, Compress(html));
}

void HelpDbWriter::WriteStoredPage(std::string_view pageName, const std::optional<std::string>& stored) {
    const std::string key = CQZHelpDb::MakePageKey(pageName);
    if (!m_keys.insert(key).second) {
        throw std::runtime_error("two pages share the page key " + key + ": " + std::string(pageName));
    }
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db, "INSERT INTO QZHTSource(Filename, Source) VALUES (?, ?)", -1, &raw, nullptr) !=
        SQLITE_OK) {
        throw std::runtime_error(m_path.string() + ": " + sqlite3_errmsg(m_db));
    }
    const Statement statement(raw, &sqlite3_finalize);
    sqlite3_bind_text(raw, 1, key.data(), checkedSize(key), SQLITE_TRANSIENT);
    if (!stored) {
        sqlite3_bind_null(raw, 2);
    } else if (stored->empty()) {
        sqlite3_bind_zeroblob(raw, 2, 0);  // a blob of zero bytes, not NULL
    } else {
        sqlite3_bind_blob(raw, 2, stored->data(), checkedSize(*stored), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(raw) != SQLITE_DONE) throw std::runtime_error(m_path.string() + ": " + sqlite3_errmsg(m_db));
}

void HelpDbWriter::Commit() { Exec("COMMIT"); }
