#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <utility>

#include "tax_engine/RanvoldExport.h"

// The federal states of the engine's own numbering (1 Burgenland to 9 Wien), read from the
// federal-states parameter file; a base of the payroll case. Empty until retrieved; a failed
// retrieval keeps the previous list.
class RANVOLD_API CQELParamBundeslaender {
public:
    struct QELBundesland {
        std::int32_t Nummer = 0;
        std::string Name;  // UTF-8
    };

    CQELParamBundeslaender() = default;
    CQELParamBundeslaender(const CQELParamBundeslaender&) = default;
    CQELParamBundeslaender& operator=(const CQELParamBundeslaender&) = default;
    virtual ~CQELParamBundeslaender();

    void SetPathBundeslaender(std::string path) { m_pathBundeslaender = std::move(path); }
    // Reads every record of the file. Errors of the file leave as std::runtime_error.
    bool RetrieveBundeslaender();
    const std::list<QELBundesland>& GetContBundesLaender() const { return m_bundeslaender; }

    // The federal state of an Austrian postcode, -1 outside the postcode ranges.
    static int GetBundeslandFromPlz(int postcode);

    // The records of a decrypted federal-states text; fileName is named in errors.
    static std::list<QELBundesland> ParseBundeslaender(std::string_view text, const std::string& fileName);

protected:
    std::string m_pathBundeslaender;
    std::list<QELBundesland> m_bundeslaender;
};
