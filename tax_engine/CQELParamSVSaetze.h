#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "tax_engine/RanvoldExport.h"

// The social-insurance rates of one pair of lookup keys: the main entries (one per SI group)
// and the side-group entries, read from two parameter files; a base of the payroll case.
class RANVOLD_API CQELParamSVSaetze {
public:
    struct QELSVSaetze {
        long Schluessel1 = 0;
        std::string Gruppe;
        std::string Text;
        std::int32_t Schluessel2 = 0;
        double HBemessungTag = 0.0;  // maximum base per SI day
        double Prozent = 0.0;        // employee rate, current pay
        double SZProzent = 0.0;      // employee rate, special payments
        double DGProzent = 0.0;      // employer rate, current pay
        double DGSZProzent = 0.0;    // employer rate, special payments
        double Wert6 = 0.0;
        double Wert7 = 0.0;
        double MBemessungTag = 0.0;  // minimum base per SI day
    };

    CQELParamSVSaetze() = default;
    CQELParamSVSaetze(const CQELParamSVSaetze&) = default;
    CQELParamSVSaetze& operator=(const CQELParamSVSaetze&) = default;
    virtual ~CQELParamSVSaetze();

    void SetPathSVSaetze(std::string path) { m_pathSVSaetze = std::move(path); }
    void SetPathSVNebensaetze(const std::string& path) { m_pathSVNebensaetze = path; }
    // Main entries with both keys, then (only when there are some) the side entries with key 1.
    // True when side entries were found. Errors of either file leave as std::runtime_error
    // and keep both lists.
    bool RetrieveSVSaetze(long schluessel1, int schluessel2);
    const std::list<QELSVSaetze>& GetContSVSaetze() const { return m_svSaetze; }

    // Records whose key 1 matches and, when schluessel2 is given, whose key 2 matches.
    static std::list<QELSVSaetze> ParseSVSaetze(std::string_view text, const std::string& fileName, long schluessel1,
                                                std::optional<int> schluessel2);

protected:
    std::string m_pathSVSaetze;
    std::string m_pathSVNebensaetze;
    std::list<QELSVSaetze> m_svSaetze;
    std::list<QELSVSaetze> m_svNebensaetze;
};
