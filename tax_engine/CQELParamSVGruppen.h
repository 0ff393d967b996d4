#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <utility>

#include "tax_engine/RanvoldExport.h"

// The social-insurance groups, read from the SI-groups parameter file; a base of the payroll
// case. Empty until retrieved; a failed retrieval keeps the previous list.
class RANVOLD_API CQELParamSVGruppen {
public:
    struct QELSVGruppen {
        std::int32_t Nummer = 0;
        std::string Schluessel;
        std::string Text;
    };

    CQELParamSVGruppen() = default;
    CQELParamSVGruppen(const CQELParamSVGruppen&) = default;
    CQELParamSVGruppen& operator=(const CQELParamSVGruppen&) = default;
    virtual ~CQELParamSVGruppen();

    void SetPathSVGruppen(std::string path) { m_pathSVGruppen = std::move(path); }
    bool RetrieveSVGruppen();
    const std::list<QELSVGruppen>& GetContSVGruppen() const { return m_svGruppen; }

    static std::list<QELSVGruppen> ParseSVGruppen(std::string_view text, const std::string& fileName);

protected:
    std::string m_pathSVGruppen;
    std::list<QELSVGruppen> m_svGruppen;
};
