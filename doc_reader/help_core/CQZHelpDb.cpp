/*
 * Finds the help database under the program folder and hands out its contents, index and single
 * pages as unpacked text. Open comes first: it sets the path and the message flag that later
 * damage reports rely on, and checks that the three tables answer a query. Each read then takes
 * the same path: a query, its result code to ReportDamage, and the row to ReadCompressed. The
 * program folder override and the list of damaged files already told are shared by all instances
 * in the process.
 */
#include "doc_reader/help_core/CQZHelpDb.h"

#include "doc_reader/help_core/QZDecompress.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/ProgramFolders.h"
#include "shared/CFileSystem.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>
#include <utility>

namespace {

std::string& programFolderOverride() {
    static std::string folder;
    return folder;
}

const char* tableName(int kind) {
    switch (kind) {
    case CQZHelpDb::Contents: return "QZHTContents";
    case CQZHelpDb::Index: return "QZHTIndex";
    case CQZHelpDb::Source: return "QZHTSource";
    default: return nullptr;
    }
}

// The files whose damage has been told in this run: every pane and the view open the database on
// their own, and the clerk is to hear of a damaged file once, not from each of them.
std::set<std::string>& damageTold() {
    static std::set<std::string> paths;
    return paths;
}

// Codes by which SQLite says the file is no database, is damaged or cannot be read; "no such
// table" is a plain error and stays out.
bool isDamage(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266
    // (0x10A), and masking gives 10, SQLITE_IOERR.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_IOERR:
    case SQLITE_FORMAT:
    case SQLITE_CANTOPEN: return true;
    default: return false;
    }
}

bool isWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Windows-1252 lower case: A to Z and the accented capitals.
char lowerWindows1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    // The bytes must be compared unsigned, since a signed char makes accented letters negative. É
    // (0xC9) becomes é (0xE9); 0xD7 is the multiplication sign and has no lower case.
    if ((b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7)) return static_cast<char>(b + 0x20);
    switch (b) {
    case 0x8A: return static_cast<char>(0x9A);  // Š
    case 0x8C: return static_cast<char>(0x9C);  // Œ
    case 0x8E: return static_cast<char>(0x9E);  // Ž
    case 0x9F: return static_cast<char>(0xFF);  // Ÿ
    default: return c;
    }
}

}  // namespace

CQZHelpDb::~CQZHelpDb() { Close(); }

bool CQZHelpDb::Open(bool showErrors) {
    m_dataFolder = CFileSystem::AppendPath(GetProgramFolder(), "lmx");
    m_databasePath = CFileSystem::AppendPath(m_dataFolder, "lumarex.lmx");
    if (!CFileSystem::FileExists(m_databasePath)) {
        if (showErrors) ShowMessage("Database: %s does not exist.?", m_databasePath, platform::ui::MB_ICONSTOP);
        return false;
    }
    m_errorText.clear();
    // Must be set before the size check and HasTable below, because ReportDamage stays silent
    // without it.
    m_showErrors = showErrors;
    if (!CQZSqlDatabase::Open(m_databasePath, m_errorText)) {
        if (showErrors) platform::ui::showMessage(m_errorText, platform::ui::MB_ICONSTOP);
        return false;
    }
    // SQLite takes an empty file for a new database without tables; the reader's file is never
    // empty, so it is no database.
    std::error_code error;
    if (std::filesystem::file_size(m_databasePath, error) == 0 && !error) {
        ReportDamage(SQLITE_NOTADB, sqlite3_errstr(SQLITE_NOTADB));
        return false;
    }
    return HasTable(Contents) && HasTable(Index) && HasTable(Source);
}

// Only the result code counts, so an empty table passes. A missing table yields false without a
// message, as its code is not one of damage.
bool CQZHelpDb::HasTable(int kind) {
    const char* name = tableName(kind);
    if (!name) return false;
    std::unique_ptr<CQZSqlResult> result;
    std::string errorText;
    const int code = Execute(std::string("SELECT * FROM ") + name + " LIMIT 1", &result, &errorText);
    ReportDamage(code, errorText);
    return code == SQLITE_OK;
}

bool CQZHelpDb::ReadContentsXml(std::string& xml) {
    std::unique_ptr<CQZSqlResult> result;
    std::string errorText;
    const int code = Execute("SELECT * FROM QZHTContents", &result, &errorText);
    ReportDamage(code, errorText);
    return ReadCompressed(code, result.get(), "Xml", xml, true);
}

bool CQZHelpDb::ReadIndexXml(std::string& xml) {
    std::unique_ptr<CQZSqlResult> result;
    std::string errorText;
    const int code = Execute("SELECT * FROM QZHTIndex", &result, &errorText);
    ReportDamage(code, errorText);
    return ReadCompressed(code, result.get(), "Xml", xml, true);
}

// The name is turned into the stored key form first. It is bound, not pasted into the SQL, because
// MakePageKey lets quotes through. Data that won't unpack gives false without a message, unlike in
// the contents and index; damage found by the query itself is still told.
bool CQZHelpDb::ReadPage(const std::string& pageName, std::string& html) {
    std::unique_ptr<CQZSqlResult> result;
    std::string errorText;
    const int code = ExecuteBound("SELECT * FROM QZHTSource WHERE Filename = ?", {MakePageKey(pageName)}, &result,
                                  &errorText);
    ReportDamage(code, errorText);
    return ReadCompressed(code, result.get(), "Source", html, false);
}

void CQZHelpDb::ReportDamage(int code, const std::string& errorText) {
    if (!m_showErrors || !isDamage(code)) return;
    // Comes after the flag check, so that an instance opened without messages does not use up the
    // one message for this path.
    if (!damageTold().insert(m_databasePath).second) return;
    platform::ui::showMessage(errorText.empty() ? std::string(sqlite3_errstr(code)) : errorText,
                              platform::ui::MB_ICONSTOP);
}

// Reads just the row the result stands on; text is left untouched whenever false is returned.
bool CQZHelpDb::ReadCompressed(int code, CQZSqlResult* result, std::string_view columnName, std::string& text,
                               bool tellDamage) {
    if (code != SQLITE_OK || !result || result->IsEof()) return false;
    const CQZSqlColumn* column = result->GetColumns().FindByName(columnName);
    if (!column) return false;
    std::string_view stored;
    if (column->GetValue()) {
        stored = std::string_view(column->GetValue(), static_cast<std::size_t>(column->GetValueSize()));
        // A column not declared as BLOB holds a zero-terminated text; the zero is not stored data.
        if (!CQZSqlColumn::IsBlobType(column->GetDeclaredType()) && !stored.empty()) stored.remove_suffix(1);
    }
    std::optional<std::string> decompressed = QZDecompress(stored);
    if (!decompressed) {
        // The query succeeded, so there is no SQLite error text; the empty string makes
        // ReportDamage fall back on SQLite's wording for a corrupt file.
        if (tellDamage) ReportDamage(SQLITE_CORRUPT, std::string());
        return false;
    }
    text = std::move(*decompressed);
    return true;
}

// Expects one Windows-1252 byte per character. " Lohn-Steuer_1.htm " is trimmed and becomes
// "alohnbsteueru1phtm"; a blank name gives "a". The key can't be turned back into a name, since
// "a-b" and "abb" both give "aabb".
std::string CQZHelpDb::MakePageKey(std::string_view pageName) {
    while (!pageName.empty() && isWhiteSpace(pageName.back())) pageName.remove_suffix(1);
    while (!pageName.empty() && isWhiteSpace(pageName.front())) pageName.remove_prefix(1);

    std::string key = "A";
    // A byte grows to two at most, as ä to AE, and the leading A adds one.
    key.reserve(pageName.size() * 2 + 1);
    for (const char c : pageName) {
        switch (static_cast<unsigned char>(c)) {
        case '-': key += 'b'; break;
        case '_': key += 'u'; break;
        case ' ': key += 's'; break;
        case '.': key += 'p'; break;
        case 0xC4: case 0xE4: key += "AE"; break;  // Ä ä
        case 0xD6: case 0xF6: key += "OE"; break;  // Ö ö
        case 0xDC: case 0xFC: key += "UE"; break;  // Ü ü
        case 0xDF: key += "SZ"; break;             // ß
        default: key += c; break;
        }
    }
    // Runs last so that the leading A and the inserted AE, OE, UE and SZ are lowered too.
    for (char& c : key) c = lowerWindows1252(c);
    return key;
}

// An override is returned exactly as set; otherwise the folder ends in a slash, or is empty when
// the running program's folder is unknown.
std::string CQZHelpDb::GetProgramFolder() {
    if (!programFolderOverride().empty()) return programFolderOverride();
    const std::filesystem::path program = platform::ui::runningProgramFolder();
    if (program.empty()) return std::string();
    std::string folder = platform::ui::programFoldersFor(program).data.string();
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// Applies to all instances from their next Open on; an empty string removes the override.
void CQZHelpDb::SetProgramFolder(const std::string& folder) { programFolderOverride() = folder; }

// Replaces the first %s only, as plain text, so percent signs in a path do no harm. With an empty
// argument the %s stays in the message.
int CQZHelpDb::ShowMessage(const std::string& format, const std::string& argument, unsigned style) {
    std::string text = format;
    const std::size_t slot = text.find("%s");
    if (!argument.empty() && slot != std::string::npos) text.replace(slot, 2, argument);
    return platform::ui::showMessage(text, style);
}
