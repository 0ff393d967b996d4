#include "platform/dao/TableDefinition.h"

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlCipher.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/TextCollation.h"

#include <algorithm>

namespace platform::dao {
namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) {
                   return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
               };
               return lower(x) == lower(y);
           });
}

[[noreturn]] void refuse(const std::string& description, const std::string& table,
                         std::string_view what) {
    throw DatabaseError(SQLITE_MISUSE, description,
                        "Tabelle " + table + (what.empty() ? "" : ", " + std::string(what)));
}

// The declared type gives the engine's storage class; text columns carry the German order and
// the length and empty-text rules that the old files enforced.
std::string columnSql(const ColumnDefinition& c) {
    const std::string name = quotedName(c.name);
    if (c.autoIncrement) return name + " INTEGER PRIMARY KEY AUTOINCREMENT";
    if (c.rowKey) return name + " INTEGER PRIMARY KEY";
    switch (c.type) {
    case ColumnType::Integer16: return name + " SMALLINT";
    case ColumnType::Integer32: return name + " INTEGER";
    case ColumnType::Double: return name + " DOUBLE";
    case ColumnType::Bytes: return name + " BLOB";
    case ColumnType::Text: break;
    }
    std::string sql = name + (c.size > 0 ? " VARCHAR(" + std::to_string(c.size) + ")" : " TEXT") +
                      " COLLATE " + kGermanCollationName;
    if (c.size > 0) sql += " CHECK (length(" + name + ") <= " + std::to_string(c.size) + ")";
    if (!c.allowZeroLength) sql += " CHECK (" + name + " <> '')";
    return sql;
}

}  // namespace

TableDefinition::TableDefinition(Database& db, std::string name, bool isNew)
    : db_(&db), name_(std::move(name)), isNew_(isNew) {}

TableDefinition TableDefinition::open(Database& db, std::string_view table) {
    if (!db.hasTable(table)) {
        throw DatabaseError(SQLITE_ERROR, "Die Tabelle ist nicht vorhanden.",
                            "Tabelle " + std::string(table));
    }
    TableDefinition def(db, std::string(table), false);
    def.columnNames_ = db.columnNames(table);
    return def;
}

TableDefinition TableDefinition::create(Database& db, std::string_view table) {
    if (db.hasTable(table)) {
        throw DatabaseError(SQLITE_ERROR, "Die Tabelle ist bereits vorhanden.",
                            "Tabelle " + std::string(table));
    }
    return TableDefinition(db, std::string(table), true);
}

bool TableDefinition::hasColumn(std::string_view column) const {
    return std::any_of(columnNames_.begin(), columnNames_.end(),
                       [&](const std::string& n) { return equalNoCase(n, column); });
}

bool TableDefinition::hasIndex(std::string_view index) const {
    if (isNew_) {
        return std::any_of(newIndexes_.begin(), newIndexes_.end(),
                           [&](const IndexDefinition& i) { return equalNoCase(i.name, index); });
    }
    return db_->hasIndex(name_, index);
}

void TableDefinition::addColumn(const ColumnDefinition& column) {
    const std::string sql = columnSql(column);  // refuses a name that is not plain
    if (hasColumn(column.name)) refuse("Das Feld ist bereits vorhanden.", name_, column.name);
    if (column.autoIncrement || column.rowKey) {
        if (column.type != ColumnType::Integer32) {
            refuse("Nur ein Feld vom Typ Long kann ein Zählerfeld sein.", name_, column.name);
        }
        if (!isNew_) {
            refuse("Ein Zählerfeld kann nur beim Anlegen einer Tabelle entstehen.", name_,
                   column.name);
        }
        if (std::any_of(newColumns_.begin(), newColumns_.end(),
                        [](const ColumnDefinition& c) { return c.autoIncrement || c.rowKey; })) {
            refuse("Eine Tabelle kann nur ein Zählerfeld haben.", name_, column.name);
        }
    }
    if (isNew_) {
        newColumns_.push_back(column);
    } else {
        db_->execute("ALTER TABLE " + quotedName(name_) + " ADD COLUMN " + sql);
    }
    columnNames_.push_back(column.name);
}

void TableDefinition::createIndex(const IndexDefinition& index) {
    indexObjectName(name_, index.name);  // refuses names that are not plain
    if (index.fields.empty()) refuse("Der Index hat keine Felder.", name_, index.name);
    for (const IndexField& field : index.fields) {
        quotedName(field.column);
        if (!hasColumn(field.column)) {
            refuse("Das Feld des Index ist nicht vorhanden.", name_, field.column);
        }
    }
    if (hasIndex(index.name)) refuse("Der Index ist bereits vorhanden.", name_, index.name);
    if (isNew_) {
        newIndexes_.push_back(index);
    } else {
        executeIndex(index);
    }
}

std::optional<IndexDefinition> TableDefinition::index(std::string_view name) const {
    if (isNew_) {
        for (const IndexDefinition& i : newIndexes_) {
            if (equalNoCase(i.name, name)) return i;
        }
        return std::nullopt;
    }
    const std::string object = indexObjectName(name_, name);
    Statement list = db_->prepare("PRAGMA index_list(" + quotedName(name_) + ")");
    const int nameColumn = list.columnIndex("name");
    const int uniqueColumn = list.columnIndex("unique");
    while (list.step()) {
        if (!equalNoCase(list.columnText(nameColumn), object)) continue;
        IndexDefinition found;
        found.name = std::string(name);
        found.unique = list.columnInt64(uniqueColumn) != 0;
        Statement fields = db_->prepare("PRAGMA index_xinfo([" + object + "])");
        const int columnName = fields.columnIndex("name");
        const int descColumn = fields.columnIndex("desc");
        const int keyColumn = fields.columnIndex("key");
        while (fields.step()) {
            if (fields.columnInt64(keyColumn) == 0) continue;  // the row id that ends every entry
            found.fields.push_back({fields.columnText(columnName), fields.columnInt64(descColumn) != 0});
        }
        return found;
    }
    return std::nullopt;
}

void TableDefinition::deleteIndex(std::string_view index) {
    const std::string object = indexObjectName(name_, index);
    if (!hasIndex(index)) refuse("Der Index ist nicht vorhanden.", name_, index);
    if (isNew_) {
        newIndexes_.erase(std::remove_if(newIndexes_.begin(), newIndexes_.end(),
                                         [&](const IndexDefinition& i) { return equalNoCase(i.name, index); }),
                          newIndexes_.end());
        return;
    }
    db_->execute("DROP INDEX [" + object + "]");
}

long TableDefinition::makeUniqueIndex(const IndexDefinition& index, std::string_view asideTable) {
    IndexDefinition unique = index;
    unique.unique = true;
    if (isNew_) {
        if (hasIndex(unique.name)) deleteIndex(unique.name);
        createIndex(unique);
        return 0;
    }
    const std::string table = quotedName(name_);
    const std::string aside = quotedName(asideTable);
    if (equalNoCase(name_, asideTable)) refuse("Die Tabelle kann nicht ihre eigene Ablage sein.", name_, asideTable);
    indexObjectName(name_, unique.name);
    if (unique.fields.empty()) refuse("Der Index hat keine Felder.", name_, unique.name);
    std::string keys, keysPresent;
    for (const IndexField& field : unique.fields) {
        if (!hasColumn(field.column)) refuse("Das Feld des Index ist nicht vorhanden.", name_, field.column);
        keys += (keys.empty() ? "" : ", ") + quotedName(field.column);
        keysPresent += (keysPresent.empty() ? "" : " AND ") + quotedName(field.column) + " IS NOT NULL";
    }
    // Of the rows of one key the one with the lowest row id stays: a search in row order has
    // always found that one, so it is the row that was read and updated.
    const std::string surplus = keysPresent + " AND rowid NOT IN (SELECT MIN(rowid) FROM " + table + " WHERE " +
                                keysPresent + " GROUP BY " + keys + ")";

    db_->execute("SAVEPOINT unique_index");
    try {
        long moved = 0;
        {
            Statement count = db_->prepare("SELECT count(*) FROM " + table + " WHERE " + surplus);
            count.step();
            moved = static_cast<long>(count.columnInt64(0));
        }
        if (moved > 0) {
            const std::vector<std::string> columns = db_->columnNames(name_);
            if (!db_->hasTable(asideTable)) {
                db_->execute("CREATE TABLE " + aside + " AS SELECT * FROM " + table + " WHERE 0");
            } else {
                const std::vector<std::string> present = db_->columnNames(asideTable);
                for (const std::string& column : columns) {
                    const bool has = std::any_of(present.begin(), present.end(),
                                                 [&](const std::string& p) { return equalNoCase(p, column); });
                    if (!has) db_->execute("ALTER TABLE " + aside + " ADD COLUMN " + quotedName(column));
                }
            }
            std::string list;
            for (const std::string& column : columns) list += (list.empty() ? "" : ", ") + quotedName(column);
            db_->execute("INSERT INTO " + aside + " (" + list + ") SELECT " + list + " FROM " + table + " WHERE " +
                         surplus);
            db_->execute("DELETE FROM " + table + " WHERE " + surplus);
        }
        if (hasIndex(unique.name)) db_->execute("DROP INDEX [" + indexObjectName(name_, unique.name) + "]");
        executeIndex(unique);
        db_->execute("RELEASE unique_index");
        return moved;
    } catch (const DatabaseError&) {
        try {
            db_->execute("ROLLBACK TO unique_index");
            db_->execute("RELEASE unique_index");
        } catch (const DatabaseError&) {
        }
        throw;
    }
}

void TableDefinition::executeIndex(const IndexDefinition& index) {
    std::string sql = index.primary || index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
    sql += "[" + indexObjectName(name_, index.name) + "] ON " + quotedName(name_) + " (";
    for (size_t i = 0; i < index.fields.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += quotedName(index.fields[i].column) + (index.fields[i].descending ? " DESC" : "");
    }
    db_->execute(sql + ")");
}

void TableDefinition::append() {
    if (!isNew_) refuse("Die Tabelle ist bereits angelegt.", name_, {});
    if (newColumns_.empty()) refuse("Eine neue Tabelle braucht mindestens ein Feld.", name_, {});
    std::string sql = "CREATE TABLE " + quotedName(name_) + " (";
    for (size_t i = 0; i < newColumns_.size(); ++i) {
        if (i > 0) sql += ", ";
        sql += columnSql(newColumns_[i]);
    }
    sql += ")";
    // A savepoint, so that this also works inside a caller's transaction.
    db_->execute("SAVEPOINT append_table");
    try {
        db_->execute(sql);
        for (const IndexDefinition& index : newIndexes_) executeIndex(index);
        db_->execute("RELEASE append_table");
    } catch (const DatabaseError&) {
        try {
            db_->execute("ROLLBACK TO append_table");
            db_->execute("RELEASE append_table");
        } catch (const DatabaseError&) {
        }
        throw;
    }
    isNew_ = false;
    newColumns_.clear();
    newIndexes_.clear();
}

}  // namespace platform::dao
