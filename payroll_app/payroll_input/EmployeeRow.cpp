#include "payroll_app/payroll_input/EmployeeRow.h"

#include "payroll_app/core/db/CAdrRs.h"

EmployeeMasterData EmployeeRowOf(const CAdrRs& rs) {
    EmployeeMasterData e;
    e.Id = rs.Id;
    e.Svsymbol = rs.Svsymbol;
    e.PvBonus = rs.PvBonus;
    e.Alleinverdiener = rs.Alleinverdiener;
    e.Alleinerzieher = rs.Alleinerzieher;
    e.Kinder = rs.Kinder;
    e.Pensionist = rs.Pensionist;
    e.Nachtarbeit = rs.Nachtarbeit;
    e.Steuerpflicht = rs.Steuerpflicht;
    e.Lstfreibetrag = rs.Lstfreibetrag;
    e.Altersteilzeit = rs.Altersteilzeit;
    e.Zukunftsicherungsbetrag = rs.Zukunftsicherungsbetrag;
    e.NeuFoeg = rs.NeuFoeg;
    e.Buak = rs.Buak;
    e.MVKasse = rs.MVKasse;
    e.MVAbJahr = rs.MVAbJahr;
    e.MVAbMonat = rs.MVAbMonat;
    e.MVAbTag = rs.MVAbTag;
    e.Unterbrechung = rs.Unterbrechung;
    e.Unterbrechungjahr = rs.Unterbrechungjahr;
    e.Unterbrechungmonat = rs.Unterbrechungmonat;
    e.Unterbrechungtag = rs.Unterbrechungtag;
    e.Unterbrechnungsgrund = rs.Unterbrechnungsgrund;
    e.Unterbrechungsmvbemessung = rs.Unterbrechungsmvbemessung;
    e.Pendlerpauschale = rs.Pendlerpauschale;
    e.Oeffentlich = rs.Oeffentlich;
    e.Kilometer = rs.Kilometer;
    e.PendlerpauschaleEinschleifung = rs.PendlerpauschaleEinschleifung;
    e.KilometerPendlereuro = rs.KilometerPendlereuro;
    e.Lohnsteuer = rs.Lohnsteuer;
    e.DBpflichtig = rs.DBpflichtig;
    e.DZpflichtig = rs.DZpflichtig;
    e.Kompflichtig = rs.Kompflichtig;
    e.Landarbeiter = rs.Landarbeiter;
    e.AlterspensionPV = rs.AlterspensionPV;
    e.AlterspensionVon = rs.AlterspensionVon;
    e.AlterspensionBis = rs.AlterspensionBis;
    e.FruehererAustritt = rs.FruehererAustritt;
    e.Bezug = rs.Bezug;
    e.Stunden = rs.Stunden;
    e.Stdlohn = rs.Stdlohn;
    e.Sachbezug = rs.Sachbezug;
    e.KFZ = rs.KFZ;
    e.Wohnung = rs.Wohnung;
    e.FiktiveFahrtkosten = rs.FiktiveFahrtkosten;
    e.Trinkgeldpauschale = rs.Trinkgeldpauschale;
    e.eCardAnzahl = rs.eCardAnzahl;
    e.Ausgetreten = rs.Ausgetreten;
    e.Eintritt = rs.Eintritt;
    e.EintrittJahr = rs.EintrittJahr;
    e.EintrittMonat = rs.EintrittMonat;
    e.EintrittTag = rs.EintrittTag;
    e.Austritt = rs.Austritt;
    e.AustrittJahr = rs.AustrittJahr;
    e.AustrittMonat = rs.AustrittMonat;
    e.AustrittTag = rs.AustrittTag;
    e.Strasse = rs.Strasse;
    e.Plz = rs.Plz;
    e.Ort = rs.Ort;
    return e;
}
