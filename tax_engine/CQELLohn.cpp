#include "tax_engine/CQELLohn.h"

#include <algorithm>
#include <string_view>

#include "shared/NumericHelpers.h"

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

}  // namespace

CQELLohn::~CQELLohn() = default;

void CQELLohn::Initialize() {
    InitializeFlag = false;
    LStTabelle = false;
    Einkommensteuer = false;
    Alleinverdienerabsetzbetrag = 0.0;
    Pensionsabsetzbetrag = 0.0;
    LSt = 0.0;
    LStFreibetrag = 0.0;
    LStBemessung = 0.0;
    Reserviert12 = 0.0;
    AnzahlKinder = 0;
    PendlereuroKm = 0;
    PendlereuroStufen = 0;
    SVProzentgesamt = 0.0;
    SVSZProzentgesamt = 0.0;
#define RANVOLD_CLEAR_SI_BLOCK(code)                                                                        \
    code##HBemessungTag = code##MBemessungTag = code##Prozent = code##Bemessung = code##Betrag =            \
        code##SZProzent = code##SZBemessung = code##SZBetrag = 0.0;
    RANVOLD_CLEAR_SI_BLOCK(SV)
    RANVOLD_CLEAR_SI_BLOCK(KU)
    RANVOLD_CLEAR_SI_BLOCK(WF)
    RANVOLD_CLEAR_SI_BLOCK(LK)
    RANVOLD_CLEAR_SI_BLOCK(SW)
    RANVOLD_CLEAR_SI_BLOCK(IE)
    RANVOLD_CLEAR_SI_BLOCK(NB)
#undef RANVOLD_CLEAR_SI_BLOCK
}

void CQELLohn::CalcLStFreibetrag(double monatsbetrag) {
    const double betrag = RoundValue(monatsbetrag * 12.0 * (1.0 / 360.0) * LohnGehalt.GetLStTage(), 2);
    LStFreibetrag = betrag < 0.0 ? 0.0 : betrag;
}

void CQELLohn::RetrieveDBfromBundesland() { DGAbgaben.SetDBProzent(GetDBfromBundesland(LohnParameter.Bundesland)); }

void CQELLohn::RetrieveDZfromBundesland() { DGAbgaben.SetDZProzent(GetDZfromBundesland(LohnParameter.Bundesland)); }

void CQELLohn::RetrieveDBfromFinanzamt() { DGAbgaben.SetDBProzent(GetDBfromFinanzamt(LohnParameter.Bundesland)); }

void CQELLohn::RetrieveDZfromFinanzamt() { DGAbgaben.SetDZProzent(GetDZfromFinanzamt(LohnParameter.Bundesland)); }

bool CQELLohn::RetrieveSVSaetze() {
    const bool loaded = !m_svSaetze.empty() && m_svSaetze.front().Schluessel1 == LohnParameter.SVSatzSchluessel &&
                        m_svSaetze.front().Schluessel2 == LohnParameter.SVSatzSchluessel2;
    const CQELParamSVSaetze::QELSVSaetze* entry = nullptr;
    if (loaded ||
        CQELParamSVSaetze::RetrieveSVSaetze(LohnParameter.SVSatzSchluessel, LohnParameter.SVSatzSchluessel2)) {
        for (const auto& rate : m_svSaetze) {
            if (equalIgnoringCase(rate.Gruppe, LohnParameter.SVGruppe)) {
                entry = &rate;
                break;
            }
        }
    }
    if (entry != nullptr) {
        SVHBemessungTag = entry->HBemessungTag;
        SVMBemessungTag = entry->MBemessungTag;
        SVParam = entry->Text;
        SVProzent = entry->Prozent;
        SVSZProzent = entry->SZProzent;
        DGAbgaben.DGSVProzent = entry->DGProzent;
        DGAbgaben.DGSVSZProzent = entry->DGSZProzent;
        if (RetrieveSVNebengruppen()) return true;
    }
    SVProzent = 0.0;
    SVSZProzent = 0.0;
    DGAbgaben.DGSVProzent = 0.0;
    DGAbgaben.DGSVSZProzent = 0.0;
    return false;
}

bool CQELLohn::RetrieveSVNebengruppen() {
    struct SideGroup {
        const char* code;
        double* hBemessungTag;
        double* mBemessungTag;
        double* prozent;
        double* szProzent;
        double* dgProzent;
        double* dgSZProzent;
    };
    CQELLohnDGAbgaben& dg = DGAbgaben;
    // EF is the older code of the NB group.
    const SideGroup groups[] = {
        {"KU", &KUHBemessungTag, &KUMBemessungTag, &KUProzent, &KUSZProzent, &dg.KUProzent, &dg.KUSZProzent},
        {"WF", &WFHBemessungTag, &WFMBemessungTag, &WFProzent, &WFSZProzent, &dg.WFProzent, &dg.WFSZProzent},
        {"LK", &LKHBemessungTag, &LKMBemessungTag, &LKProzent, &LKSZProzent, &dg.LKProzent, &dg.LKSZProzent},
        {"SW", &SWHBemessungTag, &SWMBemessungTag, &SWProzent, &SWSZProzent, &dg.SWProzent, &dg.SWSZProzent},
        {"IE", &IEHBemessungTag, &IEMBemessungTag, &IEProzent, &IESZProzent, &dg.IEProzent, &dg.IESZProzent},
        {"NB", &NBHBemessungTag, &NBMBemessungTag, &NBProzent, &NBSZProzent, &dg.NBProzent, &dg.NBSZProzent},
        {"EF", &NBHBemessungTag, &NBMBemessungTag, &NBProzent, &NBSZProzent, &dg.NBProzent, &dg.NBSZProzent},
    };
    for (const auto& rate : m_svNebensaetze) {
        for (const SideGroup& group : groups) {
            if (!equalIgnoringCase(rate.Gruppe, group.code)) continue;
            *group.hBemessungTag = rate.HBemessungTag;
            *group.mBemessungTag = rate.MBemessungTag;
            *group.prozent = rate.Prozent;
            *group.szProzent = rate.SZProzent;
            *group.dgProzent = rate.DGProzent;
            *group.dgSZProzent = rate.DGSZProzent;
        }
    }
    return !m_svNebensaetze.empty();
}
