#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::dao {

class Database;

enum class ColumnType { Integer16, Integer32, Double, Text, Bytes };

struct ColumnDefinition {
    std::string name;
    ColumnType type = ColumnType::Integer32;
    int size = 0;                // longest text in characters; 0: no limit
    bool autoIncrement = false;  // the row id: numbered by the database, a number never reused
    bool allowZeroLength = true;
    // The row id, numbered by the caller (INTEGER PRIMARY KEY): unique without an index of its
    // own, and without the engine's record of the highest number that autoIncrement keeps.
    bool rowKey = false;
};

struct IndexField {
    std::string column;
    bool descending = false;
};

struct IndexDefinition {
    std::string name;
    std::vector<IndexField> fields;
    bool primary = false;  // implies unique
    bool unique = false;
};

// The definition of one table while the program checks it at start-up. For an existing table
// every new column or index is made at once; a new table gathers them and comes into being,
// with all of them, at append(). Holds a reference to its database and lives only for the check.
class TableDefinition {
public:
    // The definition of an existing table; throws DatabaseError when there is none.
    static TableDefinition open(Database& db, std::string_view table);
    // A new table of that name; throws DatabaseError when one exists.
    static TableDefinition create(Database& db, std::string_view table);

    const std::string& name() const { return name_; }
    bool isNew() const { return isNew_; }
    // Names compare without regard to case.
    bool hasColumn(std::string_view column) const;
    bool hasIndex(std::string_view index) const;

    // The index as the database holds it (its fields and whether it is unique); nothing when
    // the table has none of that name. `primary` is never set: the file does not record it.
    std::optional<IndexDefinition> index(std::string_view name) const;

    // An auto-increment column can only be part of a new table.
    void addColumn(const ColumnDefinition& column);
    void createIndex(const IndexDefinition& index);
    void deleteIndex(std::string_view index);
    // Makes the index unique, replacing one of that name. The rows of an existing table that
    // would break it, every row of a key but the one with the lowest row id, are moved first into
    // asideTable (created with the table's columns, or given the ones it lacks), so that nothing
    // is lost; a row with an empty key column breaks nothing. All or nothing. Returns the number
    // of rows moved.
    long makeUniqueIndex(const IndexDefinition& index, std::string_view asideTable);
    // Creates the new table with its columns and indexes, all or nothing.
    void append();

private:
    TableDefinition(Database& db, std::string name, bool isNew);
    void executeIndex(const IndexDefinition& index);

    Database* db_;
    std::string name_;
    bool isNew_;
    std::vector<std::string> columnNames_;
    std::vector<ColumnDefinition> newColumns_;
    std::vector<IndexDefinition> newIndexes_;
};

}  // namespace platform::dao
