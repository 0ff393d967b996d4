#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>

#include "tax_engine/RanvoldExport.h"

// The tax offices of one year with their employer-levy rates (DB, DZ, in per cent), read from
// the tax-office parameter file; a base of the payroll case. The engine takes the DB and DZ
// rates of the case's federal state from here. The last successful lookup is kept in the
// cache fields and lives as long as the object.
class RANVOLD_API CQELParamFinanzaemter {
public:
    struct QELFinanzamt {
        std::int32_t Jahr = 0;
        std::int32_t FinanzamtID = 0;  // tax-office number
        std::string Name;              // UTF-8
        double DB = 0.0;
        double DZ = 0.0;
        std::int32_t Bundesland = 0;   // engine numbering, 1 Burgenland to 9 Wien
    };

    CQELParamFinanzaemter() = default;
    CQELParamFinanzaemter(const CQELParamFinanzaemter&) = default;
    CQELParamFinanzaemter& operator=(const CQELParamFinanzaemter&) = default;
    virtual ~CQELParamFinanzaemter();

    void SetPathFinanzaemter(const std::string& path) { m_pathFinanzaemter = path; }
    // Keeps the records of the given year, in file order. Errors of the file leave as
    // std::runtime_error and keep the previous list.
    bool RetrieveFinanzaemter(int year);
    const std::list<QELFinanzamt>& GetContFinanzaemter() const { return m_finanzaemter; }

    // Rates of the first office of a federal state; 0 when the state has none.
    double GetDBfromBundesland(int bundesland);
    double GetDZfromBundesland(int bundesland);
    // Values of an office by its number; 0 or empty text when there is no such office.
    double GetDBfromFinanzamt(long finanzamt);
    double GetDZfromFinanzamt(long finanzamt);
    std::string GetFinanzamtname(long finanzamt);
    long GetFinanzamtID(int finanzamt);
    long GetFinanzamtJahr(long finanzamt);

    static std::list<QELFinanzamt> ParseFinanzaemter(std::string_view text, const std::string& fileName, int year);

protected:
    // Fill the cache from the first matching entry; false (cache unchanged) when none matches.
    bool GetDBDZfromBundesland(int bundesland);
    bool GetDBDZ(long finanzamt);

    std::string m_pathFinanzaemter;
    std::int32_t Jahr = 0;
    std::int32_t FinanzamtID = 0;
    std::string Name;
    double DB = 0.0;
    double DZ = 0.0;
    std::int32_t Bundesland = -1;
    std::list<QELFinanzamt> m_finanzaemter;

private:
    void FillCache(const QELFinanzamt& office);
};
