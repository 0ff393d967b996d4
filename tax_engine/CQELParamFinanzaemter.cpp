#include "tax_engine/CQELParamFinanzaemter.h"

#include "tax_engine/CParamFileDecoder.h"
#include "tax_engine/ParamTokenizer.h"

CQELParamFinanzaemter::~CQELParamFinanzaemter() = default;

bool CQELParamFinanzaemter::RetrieveFinanzaemter(int year) {
    std::string text;
    CParamFileDecoder().DecryptToText(m_pathFinanzaemter, text);
    m_finanzaemter = ParseFinanzaemter(text, m_pathFinanzaemter, year);
    return true;
}

std::list<CQELParamFinanzaemter::QELFinanzamt> CQELParamFinanzaemter::ParseFinanzaemter(
    std::string_view text, const std::string& fileName, int year) {
    // Every record is read and checked, also those of other years, so that a damaged file is
    // refused whichever year is asked for.
    std::list<QELFinanzamt> offices;
    ParamTokenizer tokens(text, fileName);
    while (tokens.NextRecord()) {
        QELFinanzamt office;
        office.Jahr = static_cast<std::int32_t>(tokens.IntegerField("year", 1900, 2099));
        office.FinanzamtID = static_cast<std::int32_t>(tokens.IntegerField("tax-office number", 0, 9999));
        office.Name = tokens.TextField("name");
        office.DB = tokens.RateField("DB rate");
        office.DZ = tokens.RateField("DZ rate");
        office.Bundesland = static_cast<std::int32_t>(tokens.IntegerField("federal-state number", 1, 9));
        if (office.Jahr == year) offices.push_back(std::move(office));
    }
    return offices;
}

void CQELParamFinanzaemter::FillCache(const QELFinanzamt& office) {
    Bundesland = office.Bundesland;
    DB = office.DB;
    DZ = office.DZ;
    FinanzamtID = office.FinanzamtID;
    Jahr = office.Jahr;
    Name = office.Name;
}

bool CQELParamFinanzaemter::GetDBDZfromBundesland(int bundesland) {
    for (const QELFinanzamt& office : m_finanzaemter) {
        if (office.Bundesland == bundesland) {
            FillCache(office);
            return true;
        }
    }
    return false;
}

bool CQELParamFinanzaemter::GetDBDZ(long finanzamt) {
    for (const QELFinanzamt& office : m_finanzaemter) {
        if (office.FinanzamtID == finanzamt) {
            FillCache(office);
            return true;
        }
    }
    return false;
}

// An unknown key gives no rates: handing on the previous lookup's rates would charge the
// levies of another state or office.
double CQELParamFinanzaemter::GetDBfromBundesland(int bundesland) {
    return GetDBDZfromBundesland(bundesland) ? DB : 0.0;
}

double CQELParamFinanzaemter::GetDZfromBundesland(int bundesland) {
    return GetDBDZfromBundesland(bundesland) ? DZ : 0.0;
}

// The office lookups search the list every time: a cache that skipped the search for the same
// office would keep the rates of a year retrieved before.
double CQELParamFinanzaemter::GetDBfromFinanzamt(long finanzamt) { return GetDBDZ(finanzamt) ? DB : 0.0; }

double CQELParamFinanzaemter::GetDZfromFinanzamt(long finanzamt) { return GetDBDZ(finanzamt) ? DZ : 0.0; }

std::string CQELParamFinanzaemter::GetFinanzamtname(long finanzamt) {
    return GetDBDZ(finanzamt) ? Name : std::string();
}

long CQELParamFinanzaemter::GetFinanzamtID(int finanzamt) { return GetDBDZ(finanzamt) ? FinanzamtID : 0; }

long CQELParamFinanzaemter::GetFinanzamtJahr(long finanzamt) { return GetDBDZ(finanzamt) ? Jahr : 0; }
