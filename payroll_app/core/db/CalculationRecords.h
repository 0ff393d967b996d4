#pragma once

class CAbfRs;
class CAbrRs;
class CAdrRs;
class CAufRs;
class CDb;
class CErgRs;

// The client database and the record sets that one employee's stored month is written to and
// read from. The program passes its globals: g_Db, g_AbrRs, g_ErgRs, g_AbfRs, g_AufRs and g_AdrRs,
// each open on its whole table; they must outlive the call.
struct CalculationRecords {
    CDb& db;
    CAbrRs& abr;
    CErgRs& erg;
    CAbfRs& abf;
    CAufRs& auf;
    CAdrRs& adr;
};
