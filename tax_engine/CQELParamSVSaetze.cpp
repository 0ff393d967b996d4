#include "tax_engine/CQELParamSVSaetze.h"

#include <limits>

#include "tax_engine/CParamFileDecoder.h"
#include "tax_engine/ParamTokenizer.h"

CQELParamSVSaetze::~CQELParamSVSaetze() = default;

bool CQELParamSVSaetze::RetrieveSVSaetze(long schluessel1, int schluessel2) {
    std::string text;
    CParamFileDecoder().DecryptToText(m_pathSVSaetze, text);
    std::list<QELSVSaetze> main = ParseSVSaetze(text, m_pathSVSaetze, schluessel1, schluessel2);
    std::list<QELSVSaetze> side;
    if (!main.empty()) {
        CParamFileDecoder().DecryptToText(m_pathSVNebensaetze, text);
        side = ParseSVSaetze(text, m_pathSVNebensaetze, schluessel1, std::nullopt);
    }
    m_svSaetze = std::move(main);
    m_svNebensaetze = std::move(side);
    return !m_svNebensaetze.empty();
}

std::list<CQELParamSVSaetze::QELSVSaetze> CQELParamSVSaetze::ParseSVSaetze(std::string_view text,
                                                                          const std::string& fileName,
                                                                          long schluessel1,
                                                                          std::optional<int> schluessel2) {
    constexpr long kMin = std::numeric_limits<std::int32_t>::min();
    constexpr long kMax = std::numeric_limits<std::int32_t>::max();
    std::list<QELSVSaetze> rates;
    ParamTokenizer tokens(text, fileName);
    while (tokens.NextRecord()) {
        QELSVSaetze rate;
        rate.Schluessel1 = tokens.IntegerField("key 1", kMin, kMax);
        rate.Schluessel2 = static_cast<std::int32_t>(tokens.IntegerField("key 2", kMin, kMax));
        rate.Gruppe = tokens.TextField("group");
        rate.Text = tokens.TextField("text");
        rate.HBemessungTag = tokens.AmountField("maximum daily base");
        rate.Prozent = tokens.RateField("employee rate");
        rate.SZProzent = tokens.RateField("employee special-payment rate");
        rate.DGProzent = tokens.RateField("employer rate");
        rate.DGSZProzent = tokens.RateField("employer special-payment rate");
        rate.Wert6 = tokens.AmountField("value 6");
        rate.Wert7 = tokens.AmountField("value 7");
        rate.MBemessungTag = tokens.AmountField("minimum daily base");
        if (rate.Schluessel1 == schluessel1 && (!schluessel2 || rate.Schluessel2 == *schluessel2)) {
            rates.push_back(std::move(rate));
        }
    }
    return rates;
}
