#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <deque>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/TableDefinition.h"
#include "platform/dao/Value.h"
#include "shared/db/FieldDesc.h"

class CDb;

namespace platform::dao {
class Database;
class DatabaseError;
}

// A column to create, as the table checks describe it.
struct FieldInfo {
    std::string name;
    int type = 0;
    long size = 0;
    long attributes = 0;
    long ordinalPosition = 0;
    bool required = false;
    bool allowZeroLength = true;
    long collatingOrder = 0;
};

struct IndexInfo {
    struct Field {
        std::string name;
        bool descending = false;
    };
    std::string name;
    std::vector<Field> fields;
    bool primary = false;
    bool unique = false;
    bool clustered = false;
    bool ignoreNulls = false;
    bool required = true;
    bool foreign = false;
    long distinctCount = 0;
};

// One equality condition of a search: column = value (texts compare without regard to case).
using FindCriteria = std::vector<std::pair<std::string, platform::dao::Value>>;

// While one lives on this thread, a record set's failure that would show the error box is kept
// here instead, for a caller that names the damage itself (after its transaction) and uses
// nothing of what was read.
class CollectedRecordErrors {
public:
    CollectedRecordErrors();
    ~CollectedRecordErrors();
    CollectedRecordErrors(const CollectedRecordErrors&) = delete;
    CollectedRecordErrors& operator=(const CollectedRecordErrors&) = delete;

    const std::vector<platform::dao::DatabaseError>& errors() const { return m_errors; }
    void clear() { m_errors.clear(); }
    void add(const platform::dao::DatabaseError& error) { m_errors.push_back(error); }

private:
    std::vector<platform::dao::DatabaseError> m_errors;
    CollectedRecordErrors* m_previous;
};

// The record set every table's record set derives from: the rows of "SELECT * FROM <table>
// [WHERE ...] [ORDER BY ...]" as a keyset that sees later changes of its rows, with a current
// row, BOF and EOF; rows added through the set join it at its end. No database failure leaves
// it: each operation returns its failure value and shows the error box when asked to (the
// typed accessors and the table-definition steps always do). Also runs the start-up check of a
// table: create it when missing, add missing columns and indexes.
class CRs {
public:
    CRs();
    explicit CRs(CDb& db);
    virtual ~CRs();
    CRs(const CRs&) = delete;
    CRs& operator=(const CRs&) = delete;

    void SetDatabase(CDb& db);

    bool OpenTable(const std::string& table, bool showError);
    // sql: "SELECT * FROM <table>", then optionally " WHERE <condition>" and " ORDER BY <columns>";
    // values for '?' in the condition go in params.
    bool DoOpen(const std::string& sql, bool showError, const std::vector<platform::dao::Value>& params = {});
    // DoOpen on a text of the program's own whose first "%s" stands for the table name (plain
    // substitution, never a printf format).
    bool DoOpenOnTable(const std::string& format, const std::string& table, bool showError,
                       const std::vector<platform::dao::Value>& params = {});
    // A run that reads the rows of the same kind of text once, forward, in one statement: each
    // DoReadForward puts the next row into the buffer as a move puts it (the rows in the order
    // DoOpen would hold them), and the set's Exchange reads it. Nothing else works on the set
    // during the run (no move, find or edit); DoOpenForward again starts the next run, on the
    // statement and columns of the last while it reads the same table on the same connection.
    // FALSE after a failure (its box when asked for) and, for DoReadForward, after the last row.
    bool DoOpenForward(const std::string& format, const std::string& table, bool showError,
                       const std::vector<platform::dao::Value>& params = {});
    bool DoReadForward(bool showError);
    bool DoClose(bool showError);
    bool DoRequery(bool showError);
    // "Suchname,Ort": the rows come in that order from now on. Always TRUE.
    bool SetSort(const std::string& sort);

    bool DoMoveFirst(bool showError);
    // At the end the set wraps to its first row and the result is FALSE.
    bool DoMoveNext(bool showError);
    // Deletes the current row, then moves to the first.
    bool DoDelete(bool showError);
    // The number of rows, the last one current afterwards; -1 on an empty set or a failure.
    long CountRecords(bool showError);
    bool DoFindFirst(const FindCriteria& criteria, bool showError);
    bool FindById(long id, bool showError);
    // Whether the table holds a row with this Id as the database is now, also one the set's rows
    // do not know; the set stays where it is. Throws the database's error.
    bool HasRowWithId(long id);
    // The row of this Id in the set's table as the file holds it now, its columns in the set's
    // order (as CurrentRowValues gives them); nothing when the file holds no such row. The set
    // stays where it is. Throws the database's error.
    std::optional<std::vector<platform::dao::Value>> RowOnFile(std::int64_t id);
    std::size_t ColumnCount() const { return m_Columns.size(); }

    // A new row starts empty; the row current before it is current again after DoUpdate.
    bool DoAddNew(bool showError);
    bool DoEdit(bool showError);
    bool DoUpdate(bool showError);

    // Getters leave the value untouched on a Null column (it keeps its reset default); a Null
    // text reads "". A text longer than its column is cut to the column's size.
    bool GetFieldLong(std::string_view column, std::int32_t& value);
    bool SetFieldLong(std::string_view column, std::int32_t value);
    bool GetFieldShort(std::string_view column, std::int16_t& value);
    bool SetFieldShort(std::string_view column, std::int16_t value);
    bool GetFieldDouble(std::string_view column, double& value);
    bool SetFieldDouble(std::string_view column, double value);
    bool GetFieldText(std::string_view column, std::string& value);
    bool SetFieldText(std::string_view column, const std::string& value);
    // Bytes into a column of the row being added or edited, kept as a blob, in the same write as
    // the row's other columns. FALSE, with nothing set and nothing shown, when the set's table has
    // no such column (one added to the file after the set was opened) or no row is being added or
    // edited: the caller then writes the bytes on its own.
    bool SetFieldBlob(std::string_view column, std::string bytes);

    // A column by name and by its position in the set's table, as ColumnPositions found it: the
    // table sets read and write the same column lists for every row and look the names up once.
    // Without a position (kNoColumn) the name is looked up, and one the table lacks is reported.
    static constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);
    struct ColumnRef {
        std::string_view name;
        std::size_t index = kNoColumn;
    };
    bool GetFieldLong(ColumnRef column, std::int32_t& value);
    bool SetFieldLong(ColumnRef column, std::int32_t value);
    bool GetFieldShort(ColumnRef column, std::int16_t& value);
    bool SetFieldShort(ColumnRef column, std::int16_t value);
    bool GetFieldDouble(ColumnRef column, double& value);
    bool SetFieldDouble(ColumnRef column, double value);
    bool GetFieldText(ColumnRef column, std::string& value);
    bool SetFieldText(ColumnRef column, const std::string& value);
    // The current row's values by position, for a run of reads of every column of a row (a set's
    // Exchange); nullptr when the reads must go column by column (a closed set, no current row, a
    // row being added or edited, a row that cannot be read: those reads report it).
    const platform::dao::Value* CurrentRowValues();
    // A value of the row into a member as the getters convert it; FALSE on a type mismatch, which
    // the getter by name then reports.
    static bool TakeValue(const platform::dao::Value& value, std::int32_t& out);
    static bool TakeValue(const platform::dao::Value& value, std::int16_t& out);
    static bool TakeValue(const platform::dao::Value& value, double& out);
    static bool TakeValue(const platform::dao::Value& value, std::string& out);
    // The positions of a fixed list of `count` column names in the open table, looked up once per
    // opening; `list` tells the list apart and must be a table that lasts as long as the program.
    // A name the table lacks gets kNoColumn.
    const std::vector<std::size_t>& ColumnPositions(const void* list, std::size_t count,
                                                     const std::function<std::string_view(std::size_t)>& nameAt);

    // The row being added (after DoAddNew) or edited (after DoEdit) written straight from the
    // caller's typed values, for a table set whose write is one fixed list of columns: `list`
    // tells the list apart (as for ColumnPositions), `positions` are its columns in the set's
    // table, every one of them present, and `fill` hands one value per position, in their order,
    // to the row. The statement is prepared once per list and kept. Texts are cut to their
    // column's size as SetFieldText cuts them. Values set through the setters since DoAddNew or
    // DoEdit are not written. Afterwards the set stands as after DoUpdate; FALSE, after the box
    // when asked, when the write fails.
    class DirectRow {
    public:
        void Long(std::int64_t value);
        void Double(double value);
        void Text(const std::string& value);
        // Bytes kept as they are, as SetFieldBlob keeps them.
        void Blob(std::string_view bytes);

    private:
        friend class CRs;
        DirectRow(CRs& set, platform::dao::Statement& statement, const std::vector<std::size_t>& positions)
            : m_set(set), m_statement(statement), m_positions(positions) {}
        CRs& m_set;
        platform::dao::Statement& m_statement;
        const std::vector<std::size_t>& m_positions;
        std::size_t m_next = 0;
    };
    bool WriteDirect(const void* list, const std::vector<std::size_t>& positions,
                     const std::function<void(DirectRow&)>& fill, bool showError);
    // Whether `positions` (as ColumnPositions found them) name every column of their list once in
    // the open table, as WriteDirect needs them: else the write goes through the setters, which
    // report a missing column.
    bool EachColumnOnce(const std::vector<std::size_t>& positions) const;

    // -1: the table exists; 1: it will be created by CloseTableDef; 0: failed.
    int OpenTableDef(const std::string& table, bool showError, bool create);
    bool CloseTableDef(int openResult);
    static void ResetFieldInfo(FieldInfo& info);
    bool EnsureField(const FieldInfo& info);
    // Creates the listed columns the table lacks, in list order, up to the entry of kind -1.
    bool CheckFields(const FieldDesc* list);
    static void ResetIndexInfo(IndexInfo& info);
    // Fills the name, the fields and whether the index is unique.
    bool GetIndexInfo(const std::string& name, IndexInfo& info, bool showError);
    bool CreateIndex(const IndexInfo& info);
    // Makes the index unique (replacing one of its name); rows that would break it are moved into
    // asideTable first, nothing is lost. The number of rows moved, or -1 after the error box.
    long CreateUniqueIndex(const IndexInfo& info, const std::string& asideTable);

    // The open database, for a transaction around a set's reads and writes; throws the engine's
    // error when it is not.
    platform::dao::Database& database();

    bool IsOpen() const { return m_bOpen; }
    // The rows of the set as rowids (an Id column's values), in the set's order, without reading
    // them: a walk that must go on past a row another user deleted finds them one by one.
    const std::vector<std::int64_t>& Keys() const { return m_Keys; }
    bool IsBOF() const { return m_nPosition < 0 || m_Keys.empty(); }
    bool IsEOF() const { return m_nPosition >= static_cast<long>(m_Keys.size()); }
    const std::string& GetTableName() const { return m_strTable; }

protected:
    // Makes the first row current without reading it: it is read when a column of it is. FALSE
    // on a closed or empty set.
    bool DoMoveFirstUnread();
    // DoFindFirst that, on a miss, makes the set's last row current and reads it in the same
    // statement, as CountRecords would; lastRead tells whether it did.
    bool DoFindFirstOrLast(const FindCriteria& criteria, bool& lastRead);
    // Deletes every row of the set whose `column` holds `value` in one statement, so that rows
    // another user removed meanwhile cannot stop it; under a reorganisation progress titled
    // `caption`, one step per row of the set. The first row is current afterwards, unread.
    // FALSE after the error box.
    bool DeleteMatchingRows(const std::string& column, std::int32_t value, const std::string& caption);
    // Whether a row of the set holds `value` in `column`, asked of the file, not of the rows this
    // set read; no current row changes. Nothing after the error box.
    std::optional<bool> AnyRowMatches(const std::string& column, const platform::dao::Value& value);

    FieldInfo m_FieldInfo;

private:
    enum class EditMode { None, AddNew, Edit };
    struct ColumnInfo {
        std::string name;
        bool isText = false;
        int size = 0;  // characters; 0: no limit
    };

    // Column names compare without regard to case, and without copying the name looked up.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const;
    };
    struct NameEqual {
        using is_transparent = void;
        bool operator()(std::string_view a, std::string_view b) const;
    };
    // A statement of this set, prepared on first use and kept while the set stays on its table;
    // for one that reads rows, which column of the set each of its columns fills.
    struct PreparedStatement {
        platform::dao::Statement statement;
        std::vector<int> rowColumns;  // -1: no column of the set
        std::vector<std::size_t> unfilled;  // columns of the set that no column of it fills
    };
    // The last column a name was found at, by where the name's characters lie: the column lists
    // of the table sets pass the same literals on every read and write.
    struct NameSlot {
        const char* data = nullptr;
        std::size_t size = 0;
        std::size_t index = 0;
    };
    static constexpr std::size_t kNameSlots = 1024;

    PreparedStatement& prepared(const std::string& sql);
    // The statement of a shape (a kind and the columns it names), without building its text
    // again; `build` makes the text when the shape is new.
    template <class Build>
    PreparedStatement& preparedShape(const std::string& shape, Build&& build);
    // The insert or update statement for the pending columns (m_EditMode tells which); puts
    // m_PendingColumns in column order, the order of the statement's values.
    template <class Build>
    platform::dao::Statement& writeStatement(Build&& build);
    bool findFirst(const FindCriteria& criteria, bool withLast, bool& lastRead);
    void forgetStatements();
    // The statement's current row, from its column `first` on, into the row buffer.
    void takeRow(PreparedStatement& source, int first);
    // The position of every key in the set, for the finds.
    const std::unordered_map<std::int64_t, std::size_t>& keyPositions();
    void loadKeys();
    void loadColumns();
    static void parseSelect(const std::string& sql, std::string& table, std::string& where, std::string& sort);
    void fetchCurrent();
    void requireCurrent(const char* operation);
    void requireOpen(const char* operation) const;
    std::size_t columnIndex(std::string_view column) const;
    const ColumnInfo& columnInfo(std::string_view column) const { return m_Columns[columnIndex(column)]; }
    std::size_t columnIndex(ColumnRef column) const;
    const platform::dao::Value& readColumn(ColumnRef column);
    bool setColumn(ColumnRef column, platform::dao::Value value);
    // A number into a column the caller knows the position of, in a row being added or edited:
    // the set's whole column list is written this way for every stored row. Anything else goes
    // through setColumn, which reports it.
    template <class Number>
    bool setNumber(ColumnRef column, Number value);
    std::string context(const char* operation) const;
    bool report(const platform::dao::DatabaseError& error, bool showError);

    CDb* m_pDb = nullptr;
    std::unique_ptr<platform::dao::TableDefinition> m_pTableDef;

    bool m_bOpen = false;
    std::string m_strTable;
    std::string m_strWhere;
    std::vector<platform::dao::Value> m_Params;
    std::string m_strSort;
    std::vector<std::int64_t> m_Keys;
    long m_nPosition = -1;
    std::vector<ColumnInfo> m_Columns;
    std::unordered_map<std::string, std::size_t, NameHash, NameEqual> m_ColumnIndex;  // name -> column
    std::vector<platform::dao::Value> m_Row;
    std::map<std::string, PreparedStatement> m_Statements;
    std::unordered_map<std::string, PreparedStatement*> m_Shapes;  // into m_Statements
    mutable std::vector<NameSlot> m_NameSlots;
    std::deque<std::pair<const void*, std::vector<std::size_t>>> m_Positions;  // by column list; kept in place
    std::string m_ShapeKey;
    struct LastWrite {
        PreparedStatement* statement = nullptr;
        std::vector<std::size_t> setOrder;  // the columns as they were set
        std::vector<std::size_t> columns;   // the same in column order, as the statement names them
    };
    LastWrite m_LastWrite[2];  // insert, update
    struct DirectWrite {
        const void* list = nullptr;
        bool insert = false;
        PreparedStatement* statement = nullptr;
    };
    std::vector<DirectWrite> m_DirectWrites;  // into m_Statements
    // The end of a write, as DoUpdate ends it: an added row joins the set's rows.
    void finishWrite();
    std::unordered_map<std::int64_t, std::size_t> m_KeyPositions;
    bool m_bKeyPositionsValid = false;
    bool m_bHaveRow = false;
    // A forward run (DoOpenForward): its statement, and the connection its columns were read on.
    bool m_bForward = false;
    PreparedStatement* m_pForward = nullptr;
    bool m_bForwardByKey = false;  // sorted by other columns: the keys read first, then row by row
    std::vector<std::int64_t> m_ForwardKeys;
    std::size_t m_nForwardAt = 0;
    std::uint64_t m_nForwardConnection = 0;

    EditMode m_EditMode = EditMode::None;
    // The values set since DoAddNew or DoEdit, by column; m_PendingSet marks them and
    // m_PendingColumns lists them in column order when written.
    std::vector<platform::dao::Value> m_Pending;
    std::vector<char> m_PendingSet;
    std::vector<char> m_PendingBlob;  // the pending values written as blobs
    std::vector<std::size_t> m_PendingColumns;
    // The pending value of the column into the statement's value at.
    void bindPending(platform::dao::Statement& statement, int at, std::size_t index);
    void clearPending();
    long m_nPositionBeforeAdd = -1;
};
