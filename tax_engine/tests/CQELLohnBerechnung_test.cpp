#include "tax_engine/CQELLohnBerechnung.h"

#include <gtest/gtest.h>

#include "tax_engine/CQELLohnDGAbgaben.h"

namespace {

// Every sum member of a result record set to a distinct power of two, so that a sum shows
// exactly which members it took.
CQELLohnBerechnung makeResult() {
    CQELLohnBerechnung r;
    r.SetBttoLohnGehalt(1);
    r.SetBttoUeberstundenGesamt(2);
    r.SetBttoLStSVpflichtigGesamt(4);
    r.BttoReserviert = 8;
    r.SetBttoSchmutzzulage(16);
    r.SetBttoSachbezuggesamt(32);
    r.SetTrinkgeldPauschale(64);
    r.SetBttoLStPflichtigSVFreiGesamt(128);
    r.SetBttoLSt68SVpflichtig(256);
    r.SetBttoSonderzahlungGesamt(512);
    r.SetBttoAufwandentLStSVpflichtigGesamt(1024);
    r.SetSVGesamt(2048);
    r.SetLohnsteuerGesamt(4096);
    r.SetGewerkschaftsbeitrag(8192);
    r.SetBetriebsratsumlage(16384);
    r.SetKrankenscheineBetrag(32768);
    r.SetSonstigeAbzuege(65536);
    r.SetBttoAufwandentLStSVFreiGesamt(131072);
    return r;
}

}  // namespace

TEST(CQELLohnBerechnung, Sums) {
    CQELLohnBerechnung r = makeResult();
    // Neither the benefits in kind (32) nor the tip lump sum (64).
    EXPECT_EQ(r.GetBruttobezug(), 1 + 2 + 4 + 8 + 16 + 128 + 256 + 512 + 1024);
    EXPECT_EQ(r.Bruttobezug, 1951.0);
    EXPECT_EQ(r.GetAbzuegeGesamt(), 2048 + 4096 + 8192 + 16384 + 32768 + 65536);
    EXPECT_EQ(r.GetNettoAuszahlungsbetrag(), 1951.0 - 129024.0 + 131072.0);
    EXPECT_EQ(r.NettoAuszahlungsbetrag, 3999.0);
}

TEST(CQELLohnBerechnung, NetUsesTheSumsAsLastStored) {
    CQELLohnBerechnung r;
    r.SetBttoLohnGehalt(2000.0);
    r.SetSVGesamt(300.0);
    EXPECT_EQ(r.GetNettoAuszahlungsbetrag(), 0.0);
    r.GetBruttobezug();
    EXPECT_EQ(r.GetNettoAuszahlungsbetrag(), 2000.0);
    r.GetAbzuegeGesamt();
    EXPECT_EQ(r.GetNettoAuszahlungsbetrag(), 1700.0);
    r.SetBruttobezug(500.0);
    EXPECT_EQ(r.GetNettoAuszahlungsbetrag(), 200.0);
}

TEST(CQELLohnBerechnung, InitializeKeepsTheLevyRecord) {
    CQELLohnBerechnung r = makeResult();
    r.GetBruttobezug();
    r.AccessDGAbgaben().SetDBBetrag(45.0);
    r.Initialize();
    EXPECT_EQ(r.GetBruttobezug() + r.GetAbzuegeGesamt() + r.GetNettoAuszahlungsbetrag(), 0.0);
    EXPECT_EQ(r.GetBttoSachbezuggesamt() + r.GetBttoTrinkgeldPauschale() + r.GetAufwandentLStSVFreiGesamt(), 0.0);
    EXPECT_EQ(r.GetDGAbgaben().GetDBBetrag(), 45.0);
}

TEST(CQELLohnDGAbgaben, SideGroupsShareOneBase) {
    using Setter = void (CQELLohnDGAbgaben::*)(double);
    const Setter setters[] = {&CQELLohnDGAbgaben::SetKUBemessung, &CQELLohnDGAbgaben::SetWFBemessung,
                              &CQELLohnDGAbgaben::SetLKBemessung, &CQELLohnDGAbgaben::SetSWBemessung,
                              &CQELLohnDGAbgaben::SetIEBemessung, &CQELLohnDGAbgaben::SetNBBemessung};
    double value = 100.0;
    for (Setter set : setters) {
        CQELLohnDGAbgaben dg;
        (dg.*set)(value);
        EXPECT_EQ(dg.GetKUBemessung(), value);
        EXPECT_EQ(dg.GetWFBemessung(), value);
        EXPECT_EQ(dg.GetLKBemessung(), value);
        EXPECT_EQ(dg.GetSWBemessung(), value);
        EXPECT_EQ(dg.GetIEBemessung(), value);
        EXPECT_EQ(dg.GetNBBemessung(), value);
        EXPECT_EQ(dg.LKBemessung, value);
        EXPECT_EQ(dg.KUBemessung + dg.WFBemessung + dg.SWBemessung + dg.IEBemessung + dg.NBBemessung, 0.0);
        EXPECT_EQ(dg.GetDGSVBemessung(), 0.0);
        value += 1.0;
    }
    CQELLohnDGAbgaben dg;
    dg.SetSVBemessung(2500.0);
    dg.SetSVBetrag(540.0);
    EXPECT_EQ(dg.GetDGSVBemessung(), 2500.0);
    EXPECT_EQ(dg.GetDGSVBetrag(), 540.0);
    EXPECT_EQ(dg.GetLKBemessung(), 0.0);
}

TEST(CQELLohnDGAbgaben, SumsAndInitialize) {
    CQELLohnDGAbgaben dg;
    dg.SetMVKasseBetrag(30.6);
    dg.SetKUBetrag(5.0);
    EXPECT_EQ(dg.GetDGKosten(), 0.0);  // neither the MV fund nor the side groups

    dg.SetDGSVSZBetrag(1.0);
    dg.SetSVBetrag(2.0);
    dg.SetDZBetrag(4.0);
    dg.SetDBBetrag(8.0);
    dg.SetKommunalsteuerBetrag(16.0);
    dg.SetUBahnsteuer(32.0);
    dg.SetLohnsteuer(64.0);
    EXPECT_EQ(dg.GetDGSVAbgaben(), 3.0);
    EXPECT_EQ(dg.GetDGDBDZAbgaben(), 12.0);
    EXPECT_EQ(dg.GetGemeindeAbgaben(), 48.0);
    EXPECT_EQ(dg.GetDGKosten(), 63.0);

    dg.SetNBSZBemessung(7.0);
    dg.SetDGSVProzentgesamt(21.0);
    dg.KUBemessung = 3.0;
    const CQELLohnDGAbgaben copy = dg;
    dg.Initialize();
    EXPECT_EQ(dg.GetDGKosten() + dg.GetMVKasseBetrag() + dg.GetKUBetrag() + dg.GetLohnsteuer() + dg.GetNBSZBemessung() +
                  dg.GetDGSVProzentgesamt() + dg.KUBemessung,
              0.0);
    EXPECT_EQ(copy.GetDGKosten(), 63.0);
    EXPECT_EQ(copy.KUBemessung, 3.0);
}
