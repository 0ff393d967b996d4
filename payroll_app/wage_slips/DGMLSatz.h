#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/DGMFields.h"

// One employee record (kind 'L', an annual wage slip) of a transfer file: its number (employer
// part in the upper 16 bits), the file's layout code, the user's entries of the import grid and
// the line as read (Windows-1252). A value kept in the list of CDGMIO; swapping two records
// swaps all of it. Text getters give UTF-8, flags "1" or "0" ("" where the layout has none).
class DGMLSatz {
public:
    DGMLSatz();

    // Clears the text, then takes the line when its length is the layout's line length.
    bool SetSatz(int layout, std::int32_t nummer, std::string_view line);

    std::string GetText() const;
    void SetText(std::string_view text);
    const char* TextData() const { return m_Text.data(); }

    // The trimmed bytes of a field as they stand in the record (no code-page conversion).
    std::string FieldBytes(dgm::LField field) const;

    double GetKZ210() const;
    double GetKZ215() const;
    double GetKZ220() const;
    double GetSVBeitraege() const;
    double GetKZ225() const;
    double GetKZ226() const;
    double GetKZ230() const;
    double GetKZ240() const;
    double GetAuslandstaetigkeit() const;
    double GetPendlerpauschale() const;
    double GetFreiwilligeBeitraege() const;
    double GetBezuegeFesteSaetze() const;
    double GetSonstigeSteuerfrei() const;
    double GetKZ243() const;
    double GetKZ245() const;
    double GetLStInsgesamt() const;
    double GetLStFesteSaetze() const;
    double GetKZ260() const;
    double GetSonstigeBezuegeTarif() const;
    double GetFreibetrag105() const;
    double GetSVGrundlageSZ() const;
    double GetFreibetrag63() const;
    double GetKirchenOEGB() const;
    double GetFreibetrag35() const;
    double GetNichtZuErfassen() const;
    double GetPflegegeld() const;
    double GetSteuerfrei26() const;
    double GetMVGrundlage() const;
    double GetMVBetrag() const;
    double GetAllgBeitragsgrundlage() const;

    std::string GetVon() const;
    std::string GetBis() const;
    std::int32_t GetJahr() const;
    std::string GetSozialeStellung() const;
    std::string GetVersNr() const;
    std::string GetGebDatum() const;
    std::string GetName() const;
    std::string GetNameZeile2() const;
    std::string GetAdresse() const;
    std::string GetPLZ() const;
    std::string GetOrt() const;
    std::string GetGeschlecht() const;
    std::string GetGeringfuegig() const;
    std::string GetAVAB() const;
    std::string GetPartnerVersNr() const;
    std::string GetPartnerGebDatum() const;
    std::string GetAEAB() const;
    std::string GetPflegegeldVon() const;
    std::string GetPflegegeldBis() const;
    std::int32_t GetFinanzamtNr() const;
    std::int32_t GetSteuerNr() const;

    char m_cArt = 'L';
    std::int32_t m_nNummer = 0;
    std::int32_t m_nLayout = 0;
    bool m_bAusgewaehlt = false;
    bool m_bDBZuschlaege = true;
    double m_dZuschlag1 = 0.0;
    double m_dZuschlag2 = 0.0;
    bool m_bDBSachbezuege = true;
    double m_dSachbezug = 0.0;
    double m_dFirmenPKW = 0.0;
    double m_dDienstwohnung = 0.0;

private:
    double Amount(dgm::LField field) const;
    std::string Text(dgm::LField field) const;
    std::int32_t Number(dgm::LField field) const;
    std::string Flag(dgm::LField field) const;

    std::array<char, dgm::kTextSize> m_Text;
};
