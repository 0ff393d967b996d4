#pragma once

#include <string>

class CRs;
struct FieldDesc;

namespace pelmora {

// The start-up check shared by the administration database's tables: open the table's
// definition (creating the table when missing), add the listed columns it lacks, create the
// index "Primary" on Id when it has none, and close the definition. 1: the table was created;
// -1: it existed; 0: a step failed (its error box has been shown).
int checkAdminTable(CRs& rs, const std::string& table, const FieldDesc* fields);

}  // namespace pelmora
