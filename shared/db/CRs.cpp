#include "shared/db/CRs.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <cmath>
#include <limits>
#include <optional>
#include <type_traits>

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/ui/Progress.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

using platform::dao::DatabaseError;
using platform::dao::Value;

namespace {

// The engine's codes for the failures this layer finds itself.
constexpr int kMisuse = 21;
constexpr int kNotFound = 12;
constexpr int kMismatch = 20;

std::string lower(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return result;
}

std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The position of a keyword that stands as a word of its own, without regard to case.
std::size_t findKeyword(std::string_view text, std::string_view keyword, std::size_t from = 0) {
    const std::string haystack = lower(text);
    const std::string needle = lower(keyword);
    for (std::size_t pos = haystack.find(needle, from); pos != std::string::npos;
         pos = haystack.find(needle, pos + 1)) {
        const bool startOk = pos == 0 || std::isspace(static_cast<unsigned char>(haystack[pos - 1]));
        const std::size_t end = pos + needle.size();
        const bool endOk = end == haystack.size() || std::isspace(static_cast<unsigned char>(haystack[end]));
        if (startOk && endOk) return pos;
    }
    return std::string::npos;
}

// "Suchname,Ort DESC" as quoted columns; empty when any part is not a plain column.
std::string orderClause(std::string_view sort) {
    std::string clause;
    std::size_t start = 0;
    while (start <= sort.size()) {
        std::size_t comma = sort.find(',', start);
        if (comma == std::string_view::npos) comma = sort.size();
        std::string_view item = trim(sort.substr(start, comma - start));
        std::string direction;
        const std::size_t blank = item.find_first_of(" \t");
        if (blank != std::string_view::npos) {
            const std::string word = lower(trim(item.substr(blank)));
            if (word != "asc" && word != "desc") return {};
            direction = word == "desc" ? " DESC" : "";
            item = item.substr(0, blank);
        }
        if (!platform::dao::isPlainName(item)) return {};
        if (!clause.empty()) clause += ", ";
        clause += platform::dao::quotedName(item) + direction;
        start = comma + 1;
    }
    return clause;
}

// Cuts a UTF-8 text to at most `characters` characters.
std::string cutToCharacters(const std::string& text, int characters) {
    int count = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (count == characters) return text.substr(0, i);
            ++count;
        }
    }
    return text;
}

int declaredSize(const std::string& declaredType) {
    const std::size_t open = declaredType.find('(');
    if (open == std::string::npos) return 0;
    return std::atoi(declaredType.c_str() + open + 1);
}

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Ends a statement's run however the reading ends, so that no read stays open on the file.
class Finished {
public:
    explicit Finished(platform::dao::Statement& statement) : statement_(statement) {}
    ~Finished() {
        if (statement_.isValid()) statement_.reset();
    }
    Finished(const Finished&) = delete;
    Finished& operator=(const Finished&) = delete;

private:
    platform::dao::Statement& statement_;
};

}  // namespace

std::size_t CRs::NameHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(lowerAscii(c))) * 1099511628211ull;
    return hash;
}

bool CRs::NameEqual::operator()(std::string_view a, std::string_view b) const {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return lowerAscii(x) == lowerAscii(y); });
}

CRs::CRs() = default;

CRs::CRs(CDb& db) : m_pDb(&db) {}

CRs::~CRs() = default;

void CRs::SetDatabase(CDb& db) { m_pDb = &db; }

platform::dao::Database& CRs::database() {
    if (!m_pDb || !m_pDb->IsOpen()) {
        throw DatabaseError(kMisuse, "Die Datenbank ist nicht geöffnet.", context("Zugriff"));
    }
    return m_pDb->GetDatabase();
}

CRs::PreparedStatement& CRs::prepared(const std::string& sql) {
    platform::dao::Database& db = database();
    const auto found = m_Statements.find(sql);
    if (found != m_Statements.end()) {
        if (found->second.statement.isValid()) return found->second;
        m_Shapes.clear();
        for (LastWrite& last : m_LastWrite) last = {};
        m_DirectWrites.clear();
        m_Statements.erase(found);  // its database was closed in the meantime
    }
    return m_Statements.emplace(sql, PreparedStatement{db.prepare(sql), {}, {}}).first->second;
}

template <class Build>
CRs::PreparedStatement& CRs::preparedShape(const std::string& shape, Build&& build) {
    const auto found = m_Shapes.find(shape);
    if (found != m_Shapes.end() && found->second->statement.isValid()) {
        database();  // still open
        return *found->second;
    }
    PreparedStatement& statement = prepared(build());
    m_Shapes[shape] = &statement;
    return statement;
}

template <class Build>
platform::dao::Statement& CRs::writeStatement(Build&& build) {
    // A set mostly writes the same columns in the same order again (a table set's whole column
    // list): the last statement of each kind answers without sorting the columns, building and
    // hashing the shape's key.
    LastWrite& last = m_LastWrite[m_EditMode == EditMode::AddNew ? 0 : 1];
    if (last.statement != nullptr && last.setOrder == m_PendingColumns && last.statement->statement.isValid()) {
        database();  // still open
        m_PendingColumns = last.columns;
        return last.statement->statement;
    }
    last.setOrder = m_PendingColumns;
    std::sort(m_PendingColumns.begin(), m_PendingColumns.end());
    m_ShapeKey.assign(1, m_EditMode == EditMode::AddNew ? 'I' : 'U');
    for (const std::size_t index : m_PendingColumns) {
        m_ShapeKey.append(reinterpret_cast<const char*>(&index), sizeof index);
    }
    last.statement = &preparedShape(m_ShapeKey, std::forward<Build>(build));
    last.columns = m_PendingColumns;
    return last.statement->statement;
}

void CRs::forgetStatements() {
    for (LastWrite& last : m_LastWrite) last = {};
    m_DirectWrites.clear();
    m_Shapes.clear();
    m_Statements.clear();
}

void CRs::clearPending() {
    m_Pending.resize(m_Columns.size());
    m_PendingSet.assign(m_Columns.size(), 0);
    m_PendingBlob.assign(m_Columns.size(), 0);
    m_PendingColumns.clear();
}

void CRs::bindPending(platform::dao::Statement& statement, int at, std::size_t index) {
    if (index < m_PendingBlob.size() && m_PendingBlob[index]) {
        const std::string& bytes = std::get<std::string>(m_Pending[index]);
        statement.bindBlob(at, {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
        return;
    }
    statement.bind(at, m_Pending[index]);
}

bool CRs::SetFieldBlob(std::string_view column, std::string bytes) {
    if (!m_bOpen || m_EditMode == EditMode::None || m_PendingSet.size() != m_Columns.size()) return false;
    const auto it = m_ColumnIndex.find(column);
    if (it == m_ColumnIndex.end()) return false;
    const std::size_t index = it->second;
    if (!m_PendingSet[index]) {
        m_PendingSet[index] = 1;
        m_PendingColumns.push_back(index);
    }
    m_Pending[index] = std::move(bytes);
    m_PendingBlob[index] = 1;
    return true;
}

void CRs::takeRow(PreparedStatement& source, int first) {
    platform::dao::Statement& row = source.statement;
    const int count = row.columnCount();
    if (source.rowColumns.size() != static_cast<std::size_t>(count)) {
        source.rowColumns.assign(static_cast<std::size_t>(count), -1);
        std::vector<char> filled(m_Columns.size(), 0);
        for (int i = first; i < count; ++i) {
            const auto it = m_ColumnIndex.find(row.columnName(i));
            if (it == m_ColumnIndex.end()) continue;
            source.rowColumns[static_cast<std::size_t>(i)] = static_cast<int>(it->second);
            filled[it->second] = 1;
        }
        source.unfilled.clear();
        for (std::size_t c = 0; c < filled.size(); ++c) {
            if (!filled[c]) source.unfilled.push_back(c);
        }
    }
    // The values go into the buffer's own, so that texts keep their storage from row to row.
    m_Row.resize(m_Columns.size());
    for (const std::size_t column : source.unfilled) m_Row[column].emplace<std::monostate>();
    for (int i = first; i < count; ++i) {
        const int column = source.rowColumns[static_cast<std::size_t>(i)];
        if (column >= 0) row.readColumnInto(i, m_Row[static_cast<std::size_t>(column)]);
    }
}

const std::unordered_map<std::int64_t, std::size_t>& CRs::keyPositions() {
    if (!m_bKeyPositionsValid) {
        m_KeyPositions.clear();
        m_KeyPositions.reserve(m_Keys.size());
        // A key the set holds twice counts at its first position.
        for (std::size_t i = 0; i < m_Keys.size(); ++i) m_KeyPositions.emplace(m_Keys[i], i);
        m_bKeyPositionsValid = true;
    }
    return m_KeyPositions;
}

std::string CRs::context(const char* operation) const {
    return std::string(operation) + (m_strTable.empty() ? "" : " in Tabelle " + m_strTable);
}

namespace {
thread_local CollectedRecordErrors* t_collected = nullptr;
}  // namespace

CollectedRecordErrors::CollectedRecordErrors() : m_previous(t_collected) { t_collected = this; }

CollectedRecordErrors::~CollectedRecordErrors() { t_collected = m_previous; }

bool CRs::report(const DatabaseError& error, bool showError) {
    if (!showError) return false;
    if (t_collected != nullptr) {
        t_collected->add(error);
    } else {
        ShowDaoError(error);
    }
    return false;
}

void CRs::requireOpen(const char* operation) const {
    if (!m_bOpen) throw DatabaseError(kMisuse, "Die Datensatzgruppe ist nicht geöffnet.", context(operation));
}

void CRs::requireCurrent(const char* operation) {
    requireOpen(operation);
    if (IsBOF() || IsEOF()) throw DatabaseError(kNotFound, "Kein aktueller Datensatz.", context(operation));
    if (!m_bHaveRow) fetchCurrent();
}

bool CRs::OpenTable(const std::string& table, bool showError) {
    return DoOpen("SELECT * FROM " + table, showError);
}

void CRs::parseSelect(const std::string& sql, std::string& table, std::string& where, std::string& sort) {
    const std::string_view text = trim(sql);
    const std::string_view prefix = "select * from ";
    if (text.size() <= prefix.size() || lower(text.substr(0, prefix.size())) != prefix) {
        throw DatabaseError(kMisuse, "Die Abfrage wird nicht unterstützt.", "Öffnen: " + sql);
    }
    std::string_view rest = trim(text.substr(prefix.size()));
    const std::size_t nameEnd = std::min(rest.find_first_of(" \t\r\n"), rest.size());
    table = std::string(rest.substr(0, nameEnd));
    platform::dao::quotedName(table);  // refuses anything but a plain name
    rest = trim(rest.substr(nameEnd));

    where.clear();
    sort.clear();
    const std::size_t order = findKeyword(rest, "order");
    if (order != std::string::npos) {
        const std::size_t by = findKeyword(rest, "by", order);
        if (by == std::string::npos) throw DatabaseError(kMisuse, "Die Abfrage wird nicht unterstützt.", "Öffnen: " + sql);
        sort = std::string(trim(rest.substr(by + 2)));
        rest = trim(rest.substr(0, order));
    }
    if (!rest.empty()) {
        if (findKeyword(rest, "where") != 0) {
            throw DatabaseError(kMisuse, "Die Abfrage wird nicht unterstützt.", "Öffnen: " + sql);
        }
        where = std::string(trim(rest.substr(5)));
    }
    if (!sort.empty() && orderClause(sort).empty()) {
        throw DatabaseError(kMisuse, "Die Sortierung wird nicht unterstützt.", "Öffnen: " + sql);
    }
}

bool CRs::DoOpen(const std::string& sql, bool showError, const std::vector<Value>& params) {
    try {
        std::string table, where, sort;
        parseSelect(sql, table, where, sort);
        m_bOpen = false;
        m_bForward = false;
        m_pForward = nullptr;
        forgetStatements();
        m_strTable = table;
        m_strWhere = where;
        m_Params = params;
        m_strSort = sort;
        m_EditMode = EditMode::None;
        loadColumns();
        loadKeys();
        m_bOpen = true;
        m_nPosition = 0;
        m_bHaveRow = false;
        if (!m_Keys.empty()) fetchCurrent();
        return true;
    } catch (const DatabaseError& error) {
        m_bOpen = false;
        return report(error, showError);
    }
}

bool CRs::DoOpenOnTable(const std::string& format, const std::string& table, bool showError,
                        const std::vector<Value>& params) {
    std::string sql = format;
    if (const std::size_t pos = sql.find("%s"); pos != std::string::npos) sql.replace(pos, 2, table);
    return DoOpen(sql, showError, params);
}

bool CRs::DoOpenForward(const std::string& format, const std::string& table, bool showError,
                        const std::vector<Value>& params) {
    std::string sql = format;
    if (const std::size_t pos = sql.find("%s"); pos != std::string::npos) sql.replace(pos, 2, table);
    try {
        std::string name, where, sort;
        parseSelect(sql, name, where, sort);
        platform::dao::Database& db = database();
        // The columns and the statement of the last run stay while the set reads the same table
        // on the same connection: columns are only ever added, and the row's values are taken by
        // name, so a column another user's program added meanwhile is only not read.
        const bool keep = m_bForward && m_strTable == name && m_nForwardConnection == db.connectionNumber() &&
                          !m_Columns.empty();
        m_bOpen = false;
        m_bForward = false;
        m_bForwardByKey = false;
        if (!keep) {
            forgetStatements();
            m_strTable = name;
            loadColumns();
            m_nForwardConnection = db.connectionNumber();
        }
        m_strWhere = where;
        m_Params = params;
        m_strSort = sort;
        m_EditMode = EditMode::None;
        m_Keys.clear();
        m_bKeyPositionsValid = false;
        m_nPosition = 0;
        m_bHaveRow = false;
        // The rows in the order the keyset of DoOpen would hold them.
        m_ForwardKeys.clear();
        m_nForwardAt = 0;
        const std::string order = orderClause(m_strSort);
        if (order.empty()) {
            std::string text = "SELECT rowid, * FROM " + platform::dao::quotedName(m_strTable);
            if (!m_strWhere.empty()) text += " WHERE (" + m_strWhere + ")";
            PreparedStatement& run = prepared(text + " ORDER BY rowid");
            run.statement.reset();
            for (std::size_t i = 0; i < m_Params.size(); ++i) run.statement.bind(static_cast<int>(i) + 1, m_Params[i]);
            m_pForward = &run;
        } else {
            // Sorted by other columns: the keys alone, so that the engine sorts the keys and not
            // whole rows, then each row by its key.
            std::string text = "SELECT rowid FROM " + platform::dao::quotedName(m_strTable);
            if (!m_strWhere.empty()) text += " WHERE (" + m_strWhere + ")";
            platform::dao::Statement& keys = prepared(text + " ORDER BY " + order + ", rowid").statement;
            const Finished finished(keys);
            for (std::size_t i = 0; i < m_Params.size(); ++i) keys.bind(static_cast<int>(i) + 1, m_Params[i]);
            while (keys.step()) m_ForwardKeys.push_back(keys.columnInt64(0));
            m_pForward = &preparedShape(
                "R", [&] { return "SELECT * FROM " + platform::dao::quotedName(m_strTable) + " WHERE rowid = ?"; });
            m_bForwardByKey = true;
        }
        m_bOpen = true;
        m_bForward = true;
        return true;
    } catch (const DatabaseError& error) {
        m_bOpen = false;
        m_bForward = false;
        m_pForward = nullptr;
        return report(error, showError);
    }
}

bool CRs::DoReadForward(bool showError) {
    if (!m_bOpen || !m_bForward || m_pForward == nullptr) return false;
    try {
        platform::dao::Statement& run = m_pForward->statement;
        m_bHaveRow = false;
        if (m_bForwardByKey) {
            while (m_nForwardAt < m_ForwardKeys.size()) {
                const std::int64_t key = m_ForwardKeys[m_nForwardAt++];
                const Finished finished(run);
                run.bind(1, Value(key));
                // A row another user deleted since the keys were read is passed over.
                if (!run.step()) continue;
                m_Keys.assign(1, key);
                m_bKeyPositionsValid = false;
                m_nPosition = 0;
                takeRow(*m_pForward, 0);
                m_bHaveRow = true;
                return true;
            }
            m_Keys.clear();
            m_pForward = nullptr;
            return false;
        }
        if (!run.step()) {
            run.reset();
            m_Keys.clear();
            m_pForward = nullptr;
            return false;
        }
        // The row is the set's only one: current, and read, as a move would leave it.
        m_Keys.assign(1, run.columnInt64(0));
        m_bKeyPositionsValid = false;
        m_nPosition = 0;
        takeRow(*m_pForward, 1);
        m_bHaveRow = true;
        return true;
    } catch (const DatabaseError& error) {
        if (m_pForward != nullptr && m_pForward->statement.isValid()) {
            try {
                m_pForward->statement.reset();
            } catch (const DatabaseError&) {
            }
        }
        m_pForward = nullptr;
        m_Keys.clear();
        return report(error, showError);
    }
}

void CRs::loadColumns() {
    platform::dao::Statement info =
        database().prepare("PRAGMA table_info(" + platform::dao::quotedName(m_strTable) + ")");
    const int nameColumn = info.columnIndex("name");
    const int typeColumn = info.columnIndex("type");
    m_Columns.clear();
    m_ColumnIndex.clear();
    while (info.step()) {
        ColumnInfo column;
        column.name = info.columnText(nameColumn);
        const std::string type = lower(info.columnText(typeColumn));
        column.isText = type.find("char") != std::string::npos || type.find("text") != std::string::npos;
        column.size = column.isText ? declaredSize(type) : 0;
        m_ColumnIndex[column.name] = m_Columns.size();
        m_Columns.push_back(column);
    }
    m_NameSlots.assign(kNameSlots, NameSlot{});
    m_Positions.clear();
    clearPending();
    if (m_Columns.empty()) {
        throw DatabaseError(kNotFound, "Die Tabelle ist nicht vorhanden.", context("Öffnen"));
    }
}

void CRs::loadKeys() {
    std::string sql = "SELECT rowid FROM " + platform::dao::quotedName(m_strTable);
    if (!m_strWhere.empty()) sql += " WHERE (" + m_strWhere + ")";
    const std::string order = orderClause(m_strSort);
    sql += " ORDER BY " + (order.empty() ? std::string() : order + ", ") + "rowid";
    platform::dao::Statement keys = database().prepare(sql);
    for (std::size_t i = 0; i < m_Params.size(); ++i) keys.bind(static_cast<int>(i) + 1, m_Params[i]);
    m_Keys.clear();
    m_bKeyPositionsValid = false;
    while (keys.step()) m_Keys.push_back(keys.columnInt64(0));
}

void CRs::fetchCurrent() {
    m_bHaveRow = false;
    PreparedStatement& fetch =
        preparedShape("R", [&] { return "SELECT * FROM " + platform::dao::quotedName(m_strTable) + " WHERE rowid = ?"; });
    platform::dao::Statement& row = fetch.statement;
    const Finished finished(row);
    row.bind(1, Value(m_Keys[static_cast<std::size_t>(m_nPosition)]));
    if (!row.step()) throw DatabaseError(kNotFound, "Der Datensatz wurde gelöscht.", context("Lesen"));
    takeRow(fetch, 0);
    m_bHaveRow = true;
}

bool CRs::DoClose(bool) {
    m_bOpen = false;
    m_bForward = false;
    m_pForward = nullptr;
    forgetStatements();
    m_Keys.clear();
    m_bKeyPositionsValid = false;
    m_Row.clear();
    m_bHaveRow = false;
    m_EditMode = EditMode::None;
    clearPending();
    m_nPosition = -1;
    return true;
}

bool CRs::DoRequery(bool showError) {
    try {
        requireOpen("Neu abfragen");
        m_EditMode = EditMode::None;
        loadKeys();
        m_nPosition = 0;
        m_bHaveRow = false;
        if (!m_Keys.empty()) fetchCurrent();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::SetSort(const std::string& sort) {
    if (!m_bOpen) return true;
    if (!sort.empty() && orderClause(sort).empty()) return true;  // not a column list: nothing to requery by
    m_strSort = sort;
    DoRequery(false);
    return true;
}

bool CRs::DoMoveFirst(bool showError) {
    if (!m_bOpen || m_Keys.empty()) return false;
    try {
        m_nPosition = 0;
        fetchCurrent();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::DoMoveFirstUnread() {
    if (!m_bOpen || m_Keys.empty()) return false;
    m_nPosition = 0;
    m_bHaveRow = false;
    return true;
}

bool CRs::DoMoveNext(bool showError) {
    if (!m_bOpen) return false;
    try {
        if (m_Keys.empty() || IsEOF()) {
            throw DatabaseError(kNotFound, "Kein aktueller Datensatz.", context("Weiterblättern"));
        }
        ++m_nPosition;
        m_bHaveRow = false;
        if (IsEOF()) {
            m_nPosition = 0;
            fetchCurrent();
            return false;
        }
        fetchCurrent();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::DoDelete(bool showError) {
    try {
        requireCurrent("Löschen");
        platform::dao::Statement& remove =
            prepared("DELETE FROM " + platform::dao::quotedName(m_strTable) + " WHERE rowid = ?").statement;
        remove.bind(1, Value(m_Keys[static_cast<std::size_t>(m_nPosition)]));
        remove.execute();
        m_Keys.erase(m_Keys.begin() + m_nPosition);
        m_bKeyPositionsValid = false;
        m_EditMode = EditMode::None;
        m_bHaveRow = false;
        m_nPosition = 0;
        DoMoveFirst(false);
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

long CRs::CountRecords(bool showError) {
    try {
        requireOpen("Zählen");
        if (m_Keys.empty()) throw DatabaseError(kNotFound, "Kein aktueller Datensatz.", context("Zählen"));
        m_nPosition = static_cast<long>(m_Keys.size()) - 1;
        fetchCurrent();
        return static_cast<long>(m_Keys.size());
    } catch (const DatabaseError& error) {
        report(error, showError);
        return -1;
    }
}

bool CRs::DoFindFirst(const FindCriteria& criteria, bool showError) {
    try {
        bool lastRead = false;
        return findFirst(criteria, false, lastRead);
    } catch (const DatabaseError& error) {
        m_bHaveRow = false;  // read the current row afresh
        return report(error, showError);
    }
}

bool CRs::DoFindFirstOrLast(const FindCriteria& criteria, bool& lastRead) {
    lastRead = false;
    try {
        return findFirst(criteria, true, lastRead);
    } catch (const DatabaseError& error) {
        m_bHaveRow = false;
        lastRead = false;
        return report(error, false);
    }
}

bool CRs::findFirst(const FindCriteria& criteria, bool withLast, bool& lastRead) {
    requireOpen("Suchen");
    withLast = withLast && !m_Keys.empty();
    // The shape: the kind and the columns searched; an unknown column is an error, not a miss.
    m_ShapeKey.assign(1, withLast ? 'L' : 'F');
    for (const auto& criterion : criteria) {
        const std::size_t index = columnIndex(criterion.first);
        m_ShapeKey.append(reinterpret_cast<const char*>(&index), sizeof index);
    }
    // The matching rows come with their columns, so that the one found needs no fetch of its own.
    // With the last row the first column tells the two apart (1: the last row).
    PreparedStatement& find = preparedShape(m_ShapeKey, [&] {
        std::string where;
        for (std::size_t i = 0; i < criteria.size(); ++i) {
            where += (i == 0 ? " WHERE " : " AND ") + platform::dao::quotedName(criteria[i].first) + " = ?";
        }
        const std::string table = platform::dao::quotedName(m_strTable);
        if (!withLast) return "SELECT rowid, * FROM " + table + where;
        return "SELECT 0, rowid, * FROM " + table + where + " UNION ALL SELECT 1, rowid, * FROM " + table +
               " WHERE rowid = ?";
    });
    const int first = withLast ? 2 : 1;
    std::size_t found = m_Keys.size();
    bool last = false;
    // A matching row the set does not hold: another user added it after the set was read.
    std::optional<std::int64_t> outside;
    {
        const Finished finished(find.statement);
        for (std::size_t i = 0; i < criteria.size(); ++i) {
            find.statement.bind(static_cast<int>(i) + 1, criteria[i].second);
        }
        if (withLast) find.statement.bind(static_cast<int>(criteria.size()) + 1, Value(m_Keys.back()));
        // The matching row that comes first in the set.
        const auto& positions = keyPositions();
        while (find.statement.step()) {
            if (withLast && find.statement.columnInt64(0) == 1) {
                if (found != m_Keys.size()) continue;  // a match is in the buffer
                m_bHaveRow = false;
                takeRow(find, first);
                last = true;
                continue;
            }
            const std::int64_t rowid = find.statement.columnInt64(first - 1);
            const auto at = positions.find(rowid);
            if (at == positions.end()) {
                if (!outside || rowid < *outside) outside = rowid;
                continue;
            }
            if (at->second >= found) continue;
            found = at->second;
            m_bHaveRow = false;
            takeRow(find, first);
        }
    }
    // The lookups that decide between showing, adding and overwriting must see the file as it is:
    // a row another user added since the set was read joins the set, at its end. Only a set over
    // the whole table takes it; one over a selection could not tell whether the row belongs.
    if (found == m_Keys.size() && outside && m_strWhere.empty()) {
        m_Keys.push_back(*outside);
        m_bKeyPositionsValid = false;
        m_nPosition = static_cast<long>(m_Keys.size()) - 1;
        m_EditMode = EditMode::None;
        fetchCurrent();
        return true;
    }
    if (found == m_Keys.size()) {
        if (last) {
            // As CountRecords leaves it: the last row current and read.
            m_nPosition = static_cast<long>(m_Keys.size()) - 1;
            m_bHaveRow = true;
            lastRead = true;
        }
        return false;
    }
    m_nPosition = static_cast<long>(found);
    m_EditMode = EditMode::None;
    m_bHaveRow = true;
    return true;
}

bool CRs::FindById(long id, bool showError) { return DoFindFirst({{"Id", Value(std::int64_t{id})}}, showError); }

bool CRs::HasRowWithId(long id) {
    requireOpen("Suchen");
    PreparedStatement& exists = preparedShape(
        "I", [&] { return "SELECT 1 FROM " + platform::dao::quotedName(m_strTable) + " WHERE Id = ? LIMIT 1"; });
    const Finished finished(exists.statement);
    exists.statement.bind(1, Value(std::int64_t{id}));
    return exists.statement.step();
}

std::optional<std::vector<Value>> CRs::RowOnFile(std::int64_t id) {
    requireOpen("Lesen");
    PreparedStatement& read = preparedShape(
        "V", [&] { return "SELECT * FROM " + platform::dao::quotedName(m_strTable) + " WHERE Id = ?"; });
    platform::dao::Statement& row = read.statement;
    const Finished finished(row);
    row.bind(1, Value(id));
    if (!row.step()) return std::nullopt;
    // By name: a column another user's program added since the set was opened is no column of it.
    std::vector<Value> values(m_Columns.size());
    for (int i = 0; i < row.columnCount(); ++i) {
        const auto it = m_ColumnIndex.find(row.columnName(i));
        if (it != m_ColumnIndex.end()) values[it->second] = row.columnValue(i);
    }
    return values;
}

bool CRs::DoAddNew(bool showError) {
    try {
        requireOpen("Neuer Datensatz");
        m_EditMode = EditMode::AddNew;
        clearPending();
        m_nPositionBeforeAdd = m_nPosition;
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::DoEdit(bool showError) {
    try {
        requireCurrent("Bearbeiten");
        m_EditMode = EditMode::Edit;
        clearPending();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::DoUpdate(bool showError) {
    try {
        requireOpen("Speichern");
        // The columns set, in column order; the statement of that shape is reused.
        if (m_EditMode == EditMode::AddNew) {
            platform::dao::Statement& insert = writeStatement([&] {
                const std::string table = platform::dao::quotedName(m_strTable);
                if (m_PendingColumns.empty()) return "INSERT INTO " + table + " DEFAULT VALUES";
                std::string columns, marks;
                for (const std::size_t index : m_PendingColumns) {
                    columns += (columns.empty() ? "" : ", ") + platform::dao::quotedName(m_Columns[index].name);
                    marks += marks.empty() ? "?" : ", ?";
                }
                return "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
            });
            int bindIndex = 1;
            for (const std::size_t index : m_PendingColumns) bindPending(insert, bindIndex++, index);
            insert.execute();
        } else if (m_EditMode == EditMode::Edit) {
            if (!m_PendingColumns.empty()) {
                platform::dao::Statement& update = writeStatement([&] {
                    std::string assignments;
                    for (const std::size_t index : m_PendingColumns) {
                        assignments += (assignments.empty() ? "" : ", ") +
                                       platform::dao::quotedName(m_Columns[index].name) + " = ?";
                    }
                    return "UPDATE " + platform::dao::quotedName(m_strTable) + " SET " + assignments +
                           " WHERE rowid = ?";
                });
                int bindIndex = 1;
                for (const std::size_t index : m_PendingColumns) bindPending(update, bindIndex++, index);
                update.bind(bindIndex, Value(m_Keys[static_cast<std::size_t>(m_nPosition)]));
                update.execute();
            }
        } else {
            throw DatabaseError(kMisuse, "Speichern ohne Neu oder Bearbeiten.", context("Speichern"));
        }
        finishWrite();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

void CRs::finishWrite() {
    if (m_EditMode == EditMode::AddNew) {
        m_Keys.push_back(database().lastInsertId());
        if (m_bKeyPositionsValid) m_KeyPositions.emplace(m_Keys.back(), m_Keys.size() - 1);
        m_nPosition = m_nPositionBeforeAdd;
    }
    m_EditMode = EditMode::None;
    clearPending();
    m_bHaveRow = false;  // the current row is read afresh when next asked for
}

void CRs::DirectRow::Long(std::int64_t value) {
    ++m_next;
    m_statement.bindInt64(static_cast<int>(m_next), value);
}

void CRs::DirectRow::Double(double value) {
    ++m_next;
    m_statement.bindDouble(static_cast<int>(m_next), value);
}

void CRs::DirectRow::Text(const std::string& value) {
    const ColumnInfo& info = m_set.m_Columns[m_positions.at(m_next)];
    ++m_next;
    if (info.isText && info.size > 0) {
        m_statement.bindText(static_cast<int>(m_next), cutToCharacters(value, info.size));
    } else {
        m_statement.bindText(static_cast<int>(m_next), value);
    }
}

void CRs::DirectRow::Blob(std::string_view bytes) {
    ++m_next;
    m_statement.bindBlob(static_cast<int>(m_next), {reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
}

bool CRs::EachColumnOnce(const std::vector<std::size_t>& positions) const {
    std::vector<char> seen(ColumnCount(), 0);
    for (const std::size_t index : positions) {
        if (index >= seen.size() || seen[index]) return false;
        seen[index] = 1;
    }
    return true;
}

bool CRs::WriteDirect(const void* list, const std::vector<std::size_t>& positions,
                      const std::function<void(DirectRow&)>& fill, bool showError) {
    try {
        requireOpen("Speichern");
        if (m_EditMode == EditMode::None) {
            throw DatabaseError(kMisuse, "Speichern ohne Neu oder Bearbeiten.", context("Speichern"));
        }
        for (const std::size_t index : positions) {
            if (index >= m_Columns.size()) {
                throw DatabaseError(kNotFound, "Ein Feld ist nicht vorhanden.", context("Speichern"));
            }
        }
        const bool insert = m_EditMode == EditMode::AddNew;
        PreparedStatement* prepared = nullptr;
        for (const DirectWrite& direct : m_DirectWrites) {
            if (direct.list == list && direct.insert == insert && direct.statement->statement.isValid()) {
                prepared = direct.statement;
            }
        }
        if (prepared == nullptr) {
            const std::string table = platform::dao::quotedName(m_strTable);
            std::string sql;
            if (insert) {
                std::string columns, marks;
                for (const std::size_t index : positions) {
                    columns += (columns.empty() ? "" : ", ") + platform::dao::quotedName(m_Columns[index].name);
                    marks += marks.empty() ? "?" : ", ?";
                }
                sql = positions.empty() ? "INSERT INTO " + table + " DEFAULT VALUES"
                                        : "INSERT INTO " + table + " (" + columns + ") VALUES (" + marks + ")";
            } else {
                std::string assignments;
                for (const std::size_t index : positions) {
                    assignments += (assignments.empty() ? "" : ", ") + platform::dao::quotedName(m_Columns[index].name) +
                                   " = ?";
                }
                sql = "UPDATE " + table + " SET " + assignments + " WHERE rowid = ?";
            }
            prepared = &this->prepared(sql);
            std::erase_if(m_DirectWrites, [&](const DirectWrite& d) { return d.list == list && d.insert == insert; });
            m_DirectWrites.push_back({list, insert, prepared});
        }
        database();  // still open
        platform::dao::Statement& statement = prepared->statement;
        DirectRow row(*this, statement, positions);
        fill(row);
        if (row.m_next != positions.size()) {
            throw DatabaseError(kMisuse, "Die Werte passen nicht zu den Feldern.", context("Speichern"));
        }
        if (!insert) {
            if (positions.empty()) {
                finishWrite();
                return true;
            }
            statement.bindInt64(static_cast<int>(positions.size()) + 1, m_Keys[static_cast<std::size_t>(m_nPosition)]);
        }
        statement.execute();
        finishWrite();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

std::size_t CRs::columnIndex(std::string_view column) const {
    // The slot of the name's address answers when it still holds this very name.
    NameSlot* slot = nullptr;
    if (!m_NameSlots.empty()) {
        const auto address = reinterpret_cast<std::uintptr_t>(column.data());
        slot = &m_NameSlots[static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> 54) % kNameSlots];
        if (slot->data == column.data() && slot->size == column.size() && slot->index < m_Columns.size() &&
            (m_Columns[slot->index].name == column || NameEqual{}(m_Columns[slot->index].name, column))) {
            return slot->index;
        }
    }
    const auto it = m_ColumnIndex.find(column);
    if (it == m_ColumnIndex.end()) {
        throw DatabaseError(kNotFound, "Das Feld " + std::string(column) + " ist nicht vorhanden.",
                            context("Feldzugriff"));
    }
    if (slot != nullptr) *slot = {column.data(), column.size(), it->second};
    return it->second;
}

std::size_t CRs::columnIndex(ColumnRef column) const {
    if (column.index < m_Columns.size()) return column.index;
    return columnIndex(column.name);
}

const Value& CRs::readColumn(ColumnRef column) {
    static const Value kNull;
    requireOpen("Lesen");
    const std::size_t index = columnIndex(column);
    if (m_EditMode != EditMode::None) {
        if (index < m_PendingSet.size() && m_PendingSet[index]) return m_Pending[index];
        if (m_EditMode == EditMode::AddNew) return kNull;
    }
    requireCurrent("Lesen");
    return m_Row[index];
}

bool CRs::setColumn(ColumnRef column, Value value) {
    try {
        requireOpen("Schreiben");
        const std::size_t index = columnIndex(column);
        const ColumnInfo& info = m_Columns[index];
        if (m_EditMode == EditMode::None) {
            throw DatabaseError(kMisuse, "Schreiben ohne Neu oder Bearbeiten.", context("Schreiben"));
        }
        if (info.isText && info.size > 0) {
            if (auto* text = std::get_if<std::string>(&value)) *text = cutToCharacters(*text, info.size);
        }
        if (m_PendingSet.size() != m_Columns.size()) clearPending();
        if (!m_PendingSet[index]) {
            m_PendingSet[index] = 1;
            m_PendingColumns.push_back(index);
        }
        m_Pending[index] = std::move(value);
        m_PendingBlob[index] = 0;
        return true;
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

namespace {

// A stored number into a member of the caller's width: one out of the member's range is a type
// mismatch (FALSE) that leaves the member as it was, never a wrapped number. Null leaves it too.
template <typename Number>
bool convertNumber(const Value& value, Number& out) {
    if (std::holds_alternative<std::monostate>(value)) return true;
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
        if constexpr (std::is_integral_v<Number>) {
            if (*whole < std::numeric_limits<Number>::min() || *whole > std::numeric_limits<Number>::max()) {
                return false;
            }
        }
        out = static_cast<Number>(*whole);
        return true;
    }
    if (const auto* real = std::get_if<double>(&value)) {
        if constexpr (std::is_floating_point_v<Number>) {
            out = static_cast<Number>(*real);
        } else {
            const double rounded = std::round(*real);  // NaN and infinities fail the range test too
            if (!(rounded >= static_cast<double>(std::numeric_limits<Number>::min()) &&
                  rounded <= static_cast<double>(std::numeric_limits<Number>::max()))) {
                return false;
            }
            out = static_cast<Number>(rounded);
        }
        return true;
    }
    return false;
}

template <typename Number>
bool readNumber(const Value& value, Number& out, std::string_view column) {
    if (convertNumber(value, out)) return true;
    throw DatabaseError(kMismatch, "Datentypen sind inkompatibel.", "Feld " + std::string(column));
}

}  // namespace

bool CRs::TakeValue(const Value& value, std::int32_t& out) { return convertNumber(value, out); }

bool CRs::TakeValue(const Value& value, std::int16_t& out) { return convertNumber(value, out); }

bool CRs::TakeValue(const Value& value, double& out) { return convertNumber(value, out); }

bool CRs::TakeValue(const Value& value, std::string& out) {
    if (const auto* text = std::get_if<std::string>(&value)) out = *text;
    else out.clear();
    return true;
}

const Value* CRs::CurrentRowValues() {
    if (!m_bOpen || m_EditMode != EditMode::None || IsBOF() || IsEOF()) return nullptr;
    try {
        if (!m_bHaveRow) fetchCurrent();
    } catch (const DatabaseError&) {
        return nullptr;  // the reads column by column report it
    }
    return m_Row.size() == m_Columns.size() ? m_Row.data() : nullptr;
}

bool CRs::GetFieldLong(std::string_view column, std::int32_t& value) { return GetFieldLong(ColumnRef{column}, value); }

bool CRs::GetFieldLong(ColumnRef column, std::int32_t& value) {
    try {
        return readNumber(readColumn(column), value, column.name);
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

bool CRs::GetFieldShort(std::string_view column, std::int16_t& value) { return GetFieldShort(ColumnRef{column}, value); }

bool CRs::GetFieldShort(ColumnRef column, std::int16_t& value) {
    try {
        return readNumber(readColumn(column), value, column.name);
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

bool CRs::GetFieldDouble(std::string_view column, double& value) { return GetFieldDouble(ColumnRef{column}, value); }

bool CRs::GetFieldDouble(ColumnRef column, double& value) {
    try {
        return readNumber(readColumn(column), value, column.name);
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

bool CRs::GetFieldText(std::string_view column, std::string& value) { return GetFieldText(ColumnRef{column}, value); }

bool CRs::GetFieldText(ColumnRef column, std::string& value) {
    try {
        const Value& stored = readColumn(column);
        if (const auto* text = std::get_if<std::string>(&stored)) value = *text;
        else value.clear();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

bool CRs::SetFieldLong(std::string_view column, std::int32_t value) { return SetFieldLong(ColumnRef{column}, value); }

bool CRs::SetFieldShort(std::string_view column, std::int16_t value) { return SetFieldShort(ColumnRef{column}, value); }

bool CRs::SetFieldDouble(std::string_view column, double value) { return SetFieldDouble(ColumnRef{column}, value); }

bool CRs::SetFieldText(std::string_view column, const std::string& value) { return SetFieldText(ColumnRef{column}, value); }

template <class Number>
bool CRs::setNumber(ColumnRef column, Number value) {
    // Numbers are never cut to a text column's size, so nothing but the bookkeeping of
    // setColumn applies.
    const std::size_t index = column.index;
    if (!m_bOpen || m_EditMode == EditMode::None || index >= m_Columns.size() ||
        m_PendingSet.size() != m_Columns.size()) {
        return setColumn(column, Value(value));
    }
    if (!m_PendingSet[index]) {
        m_PendingSet[index] = 1;
        m_PendingColumns.push_back(index);
    }
    m_Pending[index] = value;
    m_PendingBlob[index] = 0;
    return true;
}

bool CRs::SetFieldLong(ColumnRef column, std::int32_t value) { return setNumber(column, std::int64_t{value}); }

bool CRs::SetFieldShort(ColumnRef column, std::int16_t value) { return setNumber(column, std::int64_t{value}); }

bool CRs::SetFieldDouble(ColumnRef column, double value) { return setNumber(column, value); }

bool CRs::SetFieldText(ColumnRef column, const std::string& value) { return setColumn(column, Value(value)); }

const std::vector<std::size_t>& CRs::ColumnPositions(const void* list, std::size_t count,
                                                      const std::function<std::string_view(std::size_t)>& nameAt) {
    for (const auto& [key, positions] : m_Positions) {
        if (key == list && positions.size() == count) return positions;
    }
    std::vector<std::size_t> positions(count, kNoColumn);
    for (std::size_t i = 0; i < count; ++i) {
        const auto it = m_ColumnIndex.find(nameAt(i));
        if (it != m_ColumnIndex.end()) positions[i] = it->second;
    }
    m_Positions.emplace_back(list, std::move(positions));
    return m_Positions.back().second;
}

int CRs::OpenTableDef(const std::string& table, bool showError, bool create) {
    m_pTableDef.reset();
    try {
        m_pTableDef = std::make_unique<platform::dao::TableDefinition>(
            platform::dao::TableDefinition::open(database(), table));
        return -1;
    } catch (const DatabaseError& error) {
        report(error, showError);
    }
    if (!create) return 0;
    try {
        m_pTableDef = std::make_unique<platform::dao::TableDefinition>(
            platform::dao::TableDefinition::create(database(), table));
        return 1;
    } catch (const DatabaseError& error) {
        report(error, true);
        return 0;
    }
}

bool CRs::CloseTableDef(int openResult) {
    std::unique_ptr<platform::dao::TableDefinition> definition = std::move(m_pTableDef);
    if (!definition) return true;
    try {
        if (openResult == 1) definition->append();
        return true;
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

void CRs::ResetFieldInfo(FieldInfo& info) {
    info.type = 0;
    info.size = 0;
    info.attributes = 0;
    info.ordinalPosition = 0;
    info.required = false;
    info.allowZeroLength = true;
    info.collatingOrder = 0;
}

bool CRs::EnsureField(const FieldInfo& info) {
    try {
        if (!m_pTableDef) throw DatabaseError(kMisuse, "Keine Tabellendefinition geöffnet.", "Feld " + info.name);
        if (m_pTableDef->hasColumn(info.name)) return true;
        m_pTableDef->addColumn(columnFromDao(info.name, info.type, info.size, info.attributes, info.allowZeroLength));
        return true;
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

bool CRs::CheckFields(const FieldDesc* list) {
    bool result = true;
    for (const FieldDesc* entry = list; entry && entry->kind != -1; ++entry) {
        try {
            if (!m_pTableDef) throw DatabaseError(kMisuse, "Keine Tabellendefinition geöffnet.", "Feldprüfung");
            const FieldDesc& desc = *entry;
            if (m_pTableDef->hasColumn(std::string_view(desc.name, strnlen(desc.name, sizeof desc.name)))) continue;
            if (desc.kind != 0) continue;
            ResetFieldInfo(m_FieldInfo);
            m_FieldInfo.name.assign(desc.name, strnlen(desc.name, sizeof desc.name));
            m_FieldInfo.type = desc.type;
            m_FieldInfo.size = desc.size;
            m_FieldInfo.attributes = desc.attributes;
            m_FieldInfo.allowZeroLength = desc.allowZeroLength != 0;
            m_pTableDef->addColumn(columnFromDao(desc));
        } catch (const DatabaseError& error) {
            report(error, true);
            result = false;
        }
    }
    return result;
}

void CRs::ResetIndexInfo(IndexInfo& info) {
    info.fields.clear();
    info.primary = false;
    info.unique = false;
    info.clustered = false;
    info.ignoreNulls = false;
    info.required = true;
    info.foreign = false;
    info.distinctCount = 0;
}

bool CRs::GetIndexInfo(const std::string& name, IndexInfo& info, bool showError) {
    try {
        if (!m_pTableDef) throw DatabaseError(kMisuse, "Keine Tabellendefinition geöffnet.", "Index " + name);
        const std::optional<platform::dao::IndexDefinition> index = m_pTableDef->index(name);
        if (!index) {
            throw DatabaseError(kNotFound, "Der Index " + name + " ist nicht vorhanden.", "Tabelle " + m_pTableDef->name());
        }
        info.name = name;
        info.unique = index->unique || index->primary;
        info.fields.clear();
        for (const platform::dao::IndexField& field : index->fields) info.fields.push_back({field.column, field.descending});
        return true;
    } catch (const DatabaseError& error) {
        return report(error, showError);
    }
}

bool CRs::CreateIndex(const IndexInfo& info) {
    try {
        if (!m_pTableDef) throw DatabaseError(kMisuse, "Keine Tabellendefinition geöffnet.", "Index " + info.name);
        platform::dao::IndexDefinition index;
        index.name = info.name;
        index.primary = info.primary;
        index.unique = info.unique;
        for (const IndexInfo::Field& field : info.fields) index.fields.push_back({field.name, field.descending});
        m_pTableDef->createIndex(index);
        return true;
    } catch (const DatabaseError& error) {
        return report(error, true);
    }
}

long CRs::CreateUniqueIndex(const IndexInfo& info, const std::string& asideTable) {
    try {
        if (!m_pTableDef) throw DatabaseError(kMisuse, "Keine Tabellendefinition geöffnet.", "Index " + info.name);
        platform::dao::IndexDefinition index;
        index.name = info.name;
        index.unique = true;
        for (const IndexInfo::Field& field : info.fields) index.fields.push_back({field.name, field.descending});
        return m_pTableDef->makeUniqueIndex(index, asideTable);
    } catch (const DatabaseError& error) {
        report(error, true);
        return -1;
    }
}

bool CRs::DeleteMatchingRows(const std::string& column, std::int32_t value, const std::string& caption) {
    try {
        requireOpen("Löschen");
        columnIndex(column);
        const std::size_t rows = m_Keys.size();
        std::unique_ptr<platform::ui::ProgressIndicator> progress;
        if (rows > 0) {
            progress = platform::ui::startProgress(platform::ui::ProgressKind::Reorganisation);
            progress->setCaption(caption);
            progress->setRange(0, static_cast<int>(rows));
            progress->setStep(1);
        }
        std::string sql = "DELETE FROM " + platform::dao::quotedName(m_strTable) + " WHERE " +
                          platform::dao::quotedName(column) + " = ?";
        if (!m_strWhere.empty()) sql += " AND (" + m_strWhere + ")";
        platform::dao::Statement& remove = prepared(sql).statement;
        remove.bind(1, Value(std::int64_t{value}));
        for (std::size_t i = 0; i < m_Params.size(); ++i) remove.bind(static_cast<int>(i) + 2, m_Params[i]);
        remove.execute();
        m_EditMode = EditMode::None;
        clearPending();
        loadKeys();
        m_nPosition = 0;
        m_bHaveRow = false;
        for (std::size_t i = 0; i < rows; ++i) progress->stepIt();
        return true;
    } catch (const DatabaseError& error) {
        m_bHaveRow = false;
        return report(error, true);
    }
}

std::optional<bool> CRs::AnyRowMatches(const std::string& column, const Value& value) {
    try {
        requireOpen("Suchen");
        columnIndex(column);
        std::string sql = "SELECT 1 FROM " + platform::dao::quotedName(m_strTable) + " WHERE " +
                          platform::dao::quotedName(column) + " = ?";
        if (!m_strWhere.empty()) sql += " AND (" + m_strWhere + ")";
        platform::dao::Statement& find = prepared(sql + " LIMIT 1").statement;
        const Finished finished(find);
        find.bind(1, value);
        for (std::size_t i = 0; i < m_Params.size(); ++i) find.bind(static_cast<int>(i) + 2, m_Params[i]);
        return find.step();
    } catch (const DatabaseError& error) {
        report(error, true);
        return std::nullopt;
    }
}
