#pragma once

#include "tax_engine/RanvoldExport.h"

// The employer levies of a run: employer SI on the main group and the six side groups, the
// provident (MV) fund, DB, DZ, municipal tax and the underground tax. Percentages are per cent
// values. The six side groups share one base, LKBemessung: every side group's Bemessung accessor
// reads and writes it; the other five Bemessung members stay in the layout unused.
class RANVOLD_API CQELLohnDGAbgaben {
public:
    CQELLohnDGAbgaben() = default;
    CQELLohnDGAbgaben(const CQELLohnDGAbgaben&) = default;
    CQELLohnDGAbgaben& operator=(const CQELLohnDGAbgaben&) = default;
    virtual ~CQELLohnDGAbgaben();

    // Sets every member to 0.
    void Initialize();

#define RANVOLD_DG_VALUE(name)                                              \
    void Set##name(double value) { name = value; }                          \
    double Get##name() const { return name; }
#define RANVOLD_DG_SIDE_GROUP(code)                                         \
    RANVOLD_DG_VALUE(code##Prozent)                                         \
    void Set##code##Bemessung(double value) { LKBemessung = value; }        \
    double Get##code##Bemessung() const { return LKBemessung; }             \
    RANVOLD_DG_VALUE(code##Betrag)                                          \
    RANVOLD_DG_VALUE(code##SZProzent)                                       \
    RANVOLD_DG_VALUE(code##SZBemessung)                                     \
    RANVOLD_DG_VALUE(code##SZBetrag)

    RANVOLD_DG_VALUE(DGSVProzentgesamt)
    RANVOLD_DG_VALUE(DGSVSZProzentgesamt)
    RANVOLD_DG_SIDE_GROUP(KU)
    RANVOLD_DG_SIDE_GROUP(WF)
    RANVOLD_DG_SIDE_GROUP(LK)
    RANVOLD_DG_SIDE_GROUP(SW)
    RANVOLD_DG_SIDE_GROUP(IE)
    RANVOLD_DG_SIDE_GROUP(NB)
    // The main group's base and amount are set without the DG prefix.
    void SetSVBemessung(double value) { DGSVBemessung = value; }
    double GetDGSVBemessung() const { return DGSVBemessung; }
    RANVOLD_DG_VALUE(DGSVProzent)
    void SetSVBetrag(double value) { DGSVBetrag = value; }
    double GetDGSVBetrag() const { return DGSVBetrag; }
    RANVOLD_DG_VALUE(DGSVSZBemessung)
    RANVOLD_DG_VALUE(DGSVSZProzent)
    RANVOLD_DG_VALUE(DGSVSZBetrag)
    RANVOLD_DG_VALUE(MVKasseBemessung)
    RANVOLD_DG_VALUE(MVKasseProzent)
    RANVOLD_DG_VALUE(MVKasseBetrag)
    RANVOLD_DG_VALUE(DBBemessung)
    RANVOLD_DG_VALUE(DBProzent)
    RANVOLD_DG_VALUE(DBBetrag)
    RANVOLD_DG_VALUE(DZBemessung)
    RANVOLD_DG_VALUE(DZProzent)
    RANVOLD_DG_VALUE(DZBetrag)
    RANVOLD_DG_VALUE(Lohnsteuer)
    RANVOLD_DG_VALUE(KommunalsteuerBemessung)
    RANVOLD_DG_VALUE(KommunalsteuerProzent)
    RANVOLD_DG_VALUE(KommunalsteuerBetrag)
    RANVOLD_DG_VALUE(UBahnsteuer)
#undef RANVOLD_DG_SIDE_GROUP
#undef RANVOLD_DG_VALUE

    // Employer SI on current pay and on special payments.
    double GetDGSVAbgaben() const { return DGSVSZBetrag + DGSVBetrag; }
    double GetDGDBDZAbgaben() const { return DZBetrag + DBBetrag; }
    double GetGemeindeAbgaben() const { return UBahnsteuer + KommunalsteuerBetrag; }
    // The employer's costs besides the pay; the MV fund and the side groups are not part of them.
    double GetDGKosten() const {
        return UBahnsteuer + KommunalsteuerBetrag + DZBetrag + DBBetrag + DGSVSZBetrag + DGSVBetrag;
    }

    double DGSVProzentgesamt = 0.0;
    double DGSVSZProzentgesamt = 0.0;
    double KUProzent = 0.0;
    double KUBemessung = 0.0;
    double KUBetrag = 0.0;
    double KUSZProzent = 0.0;
    double KUSZBemessung = 0.0;
    double KUSZBetrag = 0.0;
    double WFProzent = 0.0;
    double WFBemessung = 0.0;
    double WFBetrag = 0.0;
    double WFSZProzent = 0.0;
    double WFSZBemessung = 0.0;
    double WFSZBetrag = 0.0;
    double LKProzent = 0.0;
    double LKBemessung = 0.0;
    double LKBetrag = 0.0;
    double LKSZProzent = 0.0;
    double LKSZBemessung = 0.0;
    double LKSZBetrag = 0.0;
    double SWProzent = 0.0;
    double SWBemessung = 0.0;
    double SWBetrag = 0.0;
    double SWSZProzent = 0.0;
    double SWSZBemessung = 0.0;
    double SWSZBetrag = 0.0;
    double IEProzent = 0.0;
    double IEBemessung = 0.0;
    double IEBetrag = 0.0;
    double IESZProzent = 0.0;
    double IESZBemessung = 0.0;
    double IESZBetrag = 0.0;
    double NBProzent = 0.0;
    double NBBemessung = 0.0;
    double NBBetrag = 0.0;
    double NBSZProzent = 0.0;
    double NBSZBemessung = 0.0;
    double NBSZBetrag = 0.0;
    double DGSVBemessung = 0.0;
    double DGSVProzent = 0.0;
    double DGSVBetrag = 0.0;
    double DGSVSZBemessung = 0.0;
    double DGSVSZProzent = 0.0;
    double DGSVSZBetrag = 0.0;
    double MVKasseBemessung = 0.0;
    double MVKasseProzent = 0.0;
    double MVKasseBetrag = 0.0;
    double DBBemessung = 0.0;
    double DBProzent = 0.0;
    double DBBetrag = 0.0;
    double DZBemessung = 0.0;
    double DZProzent = 0.0;
    double DZBetrag = 0.0;
    double Lohnsteuer = 0.0;
    double KommunalsteuerBemessung = 0.0;
    double KommunalsteuerProzent = 0.0;
    double KommunalsteuerBetrag = 0.0;
    double UBahnsteuer = 0.0;
};
