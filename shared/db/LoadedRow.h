#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dao/Value.h"

class CRs;
namespace platform::dao {
class Database;
}

// A row as a form loaded it: its Id and every column's value as the file held them then. Several
// users work on one client file; a form that stores or deletes the row it shows first compares
// this with the row on file (WriteLoadedRow), so that nothing another user wrote meanwhile is
// overwritten or deleted without the clerk's choice.
class LoadedRow {
public:
    enum class OnFile { Unchanged, Changed, Deleted };

    // The set's current row, as the set read it; FALSE (nothing kept) without one.
    bool Take(CRs& rs);
    // The row of `id` with these values, as RowOnFile read them.
    void Retake(std::int64_t id, std::vector<platform::dao::Value> values) {
        m_id = id;
        m_values = std::move(values);
    }
    void Forget() {
        m_values.clear();
        m_id = -1;
    }
    bool IsSet() const { return m_id != -1; }
    std::int64_t Id() const { return m_id; }
    // The row of the Id as the file holds it now, against the one kept. Throws the database's error.
    OnFile Compare(CRs& rs) const;

private:
    std::int64_t m_id = -1;
    std::vector<platform::dao::Value> m_values;
};

enum class RowAction { Store, Delete };

// What became of a store or delete through WriteLoadedRow.
enum class RowWritten {
    Written,   // the row was stored or deleted
    Reload,    // another user changed it and the clerk chose his values: the form shows them again
    Gone,      // another user deleted it: the clerk was told, the form goes to no row
    Failed,    // the file could not be read, or `write` refused: nothing written, the form stays
};

// The one way a form stores or deletes the row it loaded. In one transaction, the row on file is
// compared with `loaded`: unchanged, `write` runs (it finds the row in the set, fills and updates it,
// or deletes it; FALSE after its own error box) and the transaction is committed; afterwards
// `loaded` holds the row as stored. Changed: the clerk is told, with `what` naming the row
// ("Das SV-Symbol „X“"), and chooses: Ja overwrites (or deletes) it, Nein takes the other user's
// row. Deleted: the clerk is told, and nothing is written. No question waits for the clerk while
// the transaction holds the file: the row is taken as the question finds it, and after a Ja it is
// compared with that in a transaction of its own (what changed while the question was open is
// asked about again).
RowWritten WriteLoadedRow(CRs& rs, LoadedRow& loaded, const std::string& what, RowAction action,
                          const std::function<bool()>& write);

// What a form loaded that is more than one row (the lines of a list, the months of a year), for
// WriteLoaded: how it is compared with the file (throws the database's error), taken again as
// the file holds it now (FALSE when it is gone) and forgotten; the name of what is gone when it is
// not what the question names (the employee of a year).
struct LoadedState {
    std::function<LoadedRow::OnFile()> compare;
    std::function<bool()> retake;
    std::function<void()> forget;
    std::string whatGone;
};

// WriteLoadedRow for such a state, with the same questions, in transactions on `db`. After a
// written store the state is taken again (what cannot be read then is asked about at the next
// store), after a written delete forgotten.
RowWritten WriteLoaded(platform::dao::Database& db, const LoadedState& loaded, const std::string& what,
                       RowAction action, const std::function<bool()>& write);

// The texts of WriteLoadedRow's boxes for a row named `what`.
std::string ChangedMeanwhileText(const std::string& what, RowAction action);
std::string DeletedMeanwhileText(const std::string& what);
