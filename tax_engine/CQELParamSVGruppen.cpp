#include "tax_engine/CQELParamSVGruppen.h"

#include <limits>

#include "tax_engine/CParamFileDecoder.h"
#include "tax_engine/ParamTokenizer.h"

CQELParamSVGruppen::~CQELParamSVGruppen() = default;

bool CQELParamSVGruppen::RetrieveSVGruppen() {
    std::string text;
    CParamFileDecoder().DecryptToText(m_pathSVGruppen, text);
    m_svGruppen = ParseSVGruppen(text, m_pathSVGruppen);
    return true;
}

std::list<CQELParamSVGruppen::QELSVGruppen> CQELParamSVGruppen::ParseSVGruppen(std::string_view text,
                                                                              const std::string& fileName) {
    std::list<QELSVGruppen> groups;
    ParamTokenizer tokens(text, fileName);
    while (tokens.NextRecord()) {
        QELSVGruppen group;
        group.Nummer = static_cast<std::int32_t>(tokens.IntegerField(
            "group number", std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        group.Schluessel = tokens.TextField("key");
        group.Text = tokens.TextField("text");
        groups.push_back(std::move(group));
    }
    return groups;
}
