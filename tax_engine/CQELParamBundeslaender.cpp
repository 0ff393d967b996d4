#include "tax_engine/CQELParamBundeslaender.h"

#include "tax_engine/CParamFileDecoder.h"
#include "tax_engine/ParamTokenizer.h"

CQELParamBundeslaender::~CQELParamBundeslaender() = default;

bool CQELParamBundeslaender::RetrieveBundeslaender() {
    std::string text;
    CParamFileDecoder().DecryptToText(m_pathBundeslaender, text);
    m_bundeslaender = ParseBundeslaender(text, m_pathBundeslaender);
    return true;
}

std::list<CQELParamBundeslaender::QELBundesland> CQELParamBundeslaender::ParseBundeslaender(
    std::string_view text, const std::string& fileName) {
    std::list<QELBundesland> states;
    ParamTokenizer tokens(text, fileName);
    while (tokens.NextRecord()) {
        QELBundesland state;
        state.Nummer = static_cast<std::int32_t>(tokens.IntegerField("federal-state number", 1, 9));
        state.Name = tokens.TextField("name");
        states.push_back(std::move(state));
    }
    return states;
}

int CQELParamBundeslaender::GetBundeslandFromPlz(int postcode) {
    // Postcode ranges of the Austrian Post; Osttirol (9900-9999) belongs to Tirol although its
    // codes follow Kärnten's, so the later row wins.
    struct Range { int first, last, state; };
    static constexpr Range kRanges[] = {
        {1000, 1999, 9}, {2000, 3999, 3}, {4000, 4999, 4}, {5000, 5999, 5}, {6000, 6699, 7},
        {6700, 6999, 8}, {7000, 7999, 1}, {8000, 8999, 6}, {9000, 9899, 2}, {9900, 9999, 7},
    };
    int state = -1;
    for (const Range& range : kRanges) {
        if (postcode >= range.first && postcode <= range.last) state = range.state;
    }
    return state;
}
