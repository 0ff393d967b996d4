#include "login_lib/AdminTableCheck.h"

#include "shared/db/CRs.h"

namespace pelmora {

int checkAdminTable(CRs& rs, const std::string& table, const FieldDesc* fields) {
    const int opened = rs.OpenTableDef(table, false, true);
    if (opened == 0) return 0;
    bool ok = rs.CheckFields(fields);
    IndexInfo index;
    if (ok && !rs.GetIndexInfo("Primary", index, false)) {
        CRs::ResetIndexInfo(index);
        index.name = "Primary";
        index.fields = {{"Id", false}};
        index.primary = true;
        index.unique = true;
        index.required = true;
        ok = rs.CreateIndex(index);
    }
    // The definition is closed whatever failed, so that no half-made table is left open.
    if (!rs.CloseTableDef(ok ? opened : -1)) ok = false;
    return ok ? opened : 0;
}

}  // namespace pelmora
