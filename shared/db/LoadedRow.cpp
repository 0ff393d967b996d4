#include "shared/db/LoadedRow.h"

#include <optional>

#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Transaction.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CRs.h"
#include "shared/db/ShowDaoError.h"

bool LoadedRow::Take(CRs& rs) {
    Forget();
    const platform::dao::Value* row = rs.CurrentRowValues();
    std::int32_t id = -1;
    if (row == nullptr || !rs.GetFieldLong("Id", id)) return false;
    m_values.assign(row, row + rs.ColumnCount());
    m_id = id;
    return true;
}

LoadedRow::OnFile LoadedRow::Compare(CRs& rs) const {
    const std::optional<std::vector<platform::dao::Value>> now = rs.RowOnFile(m_id);
    if (!now) return OnFile::Deleted;
    return *now == m_values ? OnFile::Unchanged : OnFile::Changed;
}

std::string ChangedMeanwhileText(const std::string& what, RowAction action) {
    return what + " wurde inzwischen von einem anderen Benutzer geändert.\n\n" +
           (action == RowAction::Store ? "Ja: mit Ihren Werten überschreiben\n" : "Ja: trotzdem löschen\n") +
           "Nein: die Werte des anderen Benutzers laden";
}

std::string DeletedMeanwhileText(const std::string& what) {
    return what + " wurde inzwischen von einem anderen Benutzer gelöscht.";
}

RowWritten WriteLoaded(platform::dao::Database& db, const LoadedState& loaded, const std::string& what,
                       RowAction action, const std::function<bool()>& write) {
    using platform::ui::showMessage;
    const std::string& gone = loaded.whatGone.empty() ? what : loaded.whatGone;
    // Each round looks at what the file holds in the transaction that writes it; what another
    // user changed again while the clerk answered is asked about again.
    for (;;) {
        LoadedRow::OnFile onFile = LoadedRow::OnFile::Unchanged;
        bool there = true;
        try {
            // What the write tells the clerk waits for the transaction's end.
            const platform::ui::HeldMessages held;
            platform::dao::Transaction transaction(db);
            onFile = loaded.compare();
            if (onFile == LoadedRow::OnFile::Unchanged) {
                if (!write()) return RowWritten::Failed;  // rolled back
                transaction.commit();
            } else if (onFile == LoadedRow::OnFile::Changed) {
                // The row the question is about, as the file holds it while the clerk reads it: a Ja
                // overwrites that one, and what changes while the question is open is asked about
                // again, never overwritten unseen.
                there = loaded.retake();
            }
        } catch (const platform::dao::DatabaseError& error) {
            ShowDaoError(error);
            return RowWritten::Failed;
        }
        switch (onFile) {
        case LoadedRow::OnFile::Unchanged:
            // What this store wrote is no other user's change: the next store compares with it.
            if (action == RowAction::Delete) {
                loaded.forget();
            } else {
                try {
                    loaded.retake();
                } catch (const platform::dao::DatabaseError&) {
                }
            }
            return RowWritten::Written;
        case LoadedRow::OnFile::Deleted:
            showMessage(DeletedMeanwhileText(gone), platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            loaded.forget();
            return RowWritten::Gone;
        case LoadedRow::OnFile::Changed:
            break;
        }
        if (showMessage(ChangedMeanwhileText(what, action),
                        platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2) !=
            platform::ui::IDYES) {
            return RowWritten::Reload;
        }
        if (!there) {
            showMessage(DeletedMeanwhileText(gone), platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            loaded.forget();
            return RowWritten::Gone;
        }
        // The clerk has seen that it changed and overwrites it as the question found it.
    }
}

RowWritten WriteLoadedRow(CRs& rs, LoadedRow& loaded, const std::string& what, RowAction action,
                          const std::function<bool()>& write) {
    if (!loaded.IsSet()) return RowWritten::Failed;
    const std::int64_t id = loaded.Id();
    const LoadedState state{
        [&] { return loaded.Compare(rs); },
        [&] {
            // A row that cannot be read stays kept with no values: the next store asks about it.
            loaded.Retake(id, {});
            std::optional<std::vector<platform::dao::Value>> now = rs.RowOnFile(id);
            if (!now) return false;
            loaded.Retake(id, std::move(*now));
            return true;
        },
        [&] { loaded.Forget(); },
        {},
    };
    return WriteLoaded(rs.database(), state, what, action, write);
}
