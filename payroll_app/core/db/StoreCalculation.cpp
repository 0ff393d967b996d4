#include "payroll_app/core/db/StoreCalculation.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <optional>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/core/calc/CalcSnapshot.h"
#include "payroll_app/core/db/CAbfRs.h"
#include "payroll_app/core/db/CAbrRs.h"
#include "payroll_app/core/db/CAdrRs.h"
#include "payroll_app/core/db/CAufRs.h"
#include "payroll_app/core/db/CErgRs.h"
#include "payroll_app/core/db/CachedStatements.h"
#include "payroll_app/core/db/CalculationColumns.h"
#include "payroll_app/core/db/ChangeLog.h"
#include "payroll_app/core/db/ClosedMonths.h"
#include "payroll_app/core/db/MonthInputs.h"
#include "payroll_app/core/db/MonthLog.h"
#include "payroll_app/core/db/MonthPartsLog.h"
#include "payroll_app/core/db/RecordSetSteps.h"
#include "payroll_app/core/db/StoredMonth.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlName.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Transaction.h"
#include "platform/dao/Value.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/CDb.h"
#include "shared/db/ShowDaoError.h"

using namespace calculation_columns;

namespace {

// Whether the master data hold the employee; through the open employee set, whose statement is
// prepared once, else asked directly.
bool HasEmployeeRow(CalculationRecords& r, std::int32_t adrId) {
    if (r.adr.IsOpen()) return r.adr.HasRowWithId(adrId);
    platform::dao::Statement row = r.db.GetDatabase().prepare("SELECT 1 FROM Adressen WHERE Id = ?");
    row.bind(1, platform::dao::Value(std::int64_t{adrId}));
    return row.step();
}

// The month of a recalculation cannot be computed again here (its old and new halves are the
// page's); it is refused instead, naming the month.
std::string EarlierBonusesChangedText(const CTarvCalc& c) {
    return "Die steuerfreien Prämien der Vormonate von " + std::to_string(c.Monat) + "/" + std::to_string(c.Jahr) +
           " wurden inzwischen von einem anderen Benutzer geändert.\nDie Abrechnung " + std::to_string(c.Monat) + "/" +
           std::to_string(c.Jahr) + " wurde nicht gespeichert; bitte berechnen Sie den Monat erneut.";
}

bool HasBonus(const CTarvCalc& c) {
    for (const double amount : c.Praemie) {
        if (amount != 0) return true;
    }
    return false;
}

const char kNoEmployee[] = "Der Dienstnehmer ist in den Stammdaten nicht mehr vorhanden.\n"
                           "Die Abrechnung wurde nicht gespeichert.";

// Days held as a double, stored as a whole number: cut toward zero.
std::int32_t WholeDays(double days) {
    if (!std::isfinite(days)) return 0;
    return static_cast<std::int32_t>(std::clamp(std::trunc(days), -2147483648.0, 2147483647.0));
}

std::int16_t Short(int value) { return static_cast<std::int16_t>(value); }

void FillBasis(CAbrRs& b, std::int32_t adrId, const CTarvCalc& c) {
    b.AdrId = adrId;
    b.Svmatrix = c.Svmatrix;
    b.Jahr = Short(c.Jahr);
    b.Monat = Short(c.Monat);
    b.Abrvon = c.Abrvon;
    b.Abrbis = c.Abrbis;
    b.Svsymbol = Short(c.SvSymbol);
    b.Nachtarbeit = Short(c.IsNachtarbeit());
    b.PvBonus = Short(c.PvBonus);
    b.Alleinverdiener = Short(c.Alleinverdiener);
    b.Kinder = Short(c.Kinder);
    b.Pensionist = Short(c.Pensionist);
    b.Beschraenkt = Short(c.Beschraenkt);
    b.LStfrei = c.LStfrei;
    b.Pendlerpauschale = Short(c.Pendlerpauschale);
    b.NeuFoeg = Short(c.NeuFoeg);
    b.Buak = Short(c.Buak);
    b.Zumutbar = Short(c.Zumutbar);
    b.Kilometer = Short(c.Kilometer);
    b.PendlerpauschaleEinschleifung = Short(c.PendlerpauschaleEinschleifung);
    b.KilometerPendlereuro = c.KilometerPendlereuro;
    b.UBahn = Short(c.UBahn);
    b.Bonus = Short(c.Bonus);
    b.Stunden = c.Stunden;
    b.Stundenlohn = c.Stundenlohn;
    b.Bezug = c.Bezug;
    b.SwBezug = c.SwBezug;
    b.SwStunden = c.SwStunden;
    b.SwStundenlohn = c.SwStundenlohn;
    b.Schmutzzulage = c.Schmutzzulage;
    b.Trinkgeldpauschale = c.Trinkgeldpauschale;
    b.Altersteilzeit = c.Altersteilzeit;
    b.Pensionsjahresviertel = c.Pensionsjahresviertel;
    b.TeilentgeltTagesvfrei = c.TeilentgeltTagesvfrei;
    for (const ShortColumn& s : kShorts) b.*s.column = Short(c.*s.field);
    for (const LongColumn& l : kLongs) b.*l.column = c.*l.field;
    for (const DoubleColumn& d : kDoubles) b.*d.column = c.*d.field;

    // Lines 00 to 09; the tenth allowance lines are left as the row holds them.
    b.Aufwandentschaedigung = c.GetAufwandLStpflichtigGesamt() + c.GetAufwandLStfreiGesamt();
    for (int i = 0; i < CTarvCalc::kZeilen; ++i) {
        b.AufwandLStfrei[i] = c.GetAufwandLStfrei(i);
        b.AufwandLStpflichtig[i] = c.GetAufwandLStpflichtig(i);
    }
    double* const groups[CTarvCalc::kLohnartGruppen] = {b.LStSvpflichtig, b.LSt68Svpflichtig, b.Sachbezug,
                                                        b.LStpflichtigSvfrei};
    for (int group = 1; group <= CTarvCalc::kLohnartGruppen; ++group) {
        for (int i = 0; i < CTarvCalc::kZeilen; ++i) groups[group - 1][i] = c.GetLohnart(group, i);
    }
    for (int i = 0; i < CTarvCalc::kZeilen; ++i) b.SonstAbzuege[i] = c.GetSonstAbzug(i);
    b.LStSvpflichtig[CTarvCalc::kZeilen] = c.LStSvpflichtigGesamt;
    b.LSt68Svpflichtig[CTarvCalc::kZeilen] = c.LSt68SvpflichtigGesamt;
    b.Sachbezug[CTarvCalc::kZeilen] = c.SachbezugGesamt;
    b.LStpflichtigSvfrei[CTarvCalc::kZeilen] = c.LStpflichtigSvfreiGesamt;
    b.SonstAbzuege[CTarvCalc::kZeilen] = c.SonstAbzuegeGesamt;

    b.FiktiveFahrtkosten = c.FiktiveFahrtkosten;
    b.Unterbrechungjahr = c.Unterbrechungjahr;
    b.Unterbrechungmonat = c.Unterbrechungmonat;
    b.Unterbrechungtag = c.Unterbrechungtag;
    b.Unterbrechungsbemessung = c.Unterbrechungsbemessung;
    b.Unterbrechungsgrund = c.Unterbrechungsgrund;
    b.Unterbrechung = c.Unterbrechung != 0 ? 1 : 0;
    b.Zukunftssicherung = c.Zukunftssicherung;
    b.AvBemessung = c.AvBemessung;
    b.AvBemessungSz = c.AvBemessungSz;
    b.eCardAnzahl = Short(c.eCardAnzahl);
    b.eCardBetrag = c.eCardBetrag;
    b.N80Anzahl = Short(c.N80Anzahl);
    b.N80Betrag = c.N80Betrag;

    if (c.ParamZeitraum < kVergleichAb) {
        // The settlement columns keep what the row holds.
        b.BPTage = c.BPTage;
        b.BPLStbisher = c.BPLStbisher;
        b.BPLStbgbisher = c.BPLStbgbisher;
        b.BPKueent = c.BPKueent;
        b.BPKueentszanteil = c.BPKueentszanteil;
    } else {
        b.BPTage = WholeDays(c.KueentTage);
        b.BPKueent = c.Kueent;
        b.BPKueentszanteil = c.KueentSZAnteil;
        b.BPLStbisher = c.KueentLStBisher;
        b.BPLStbgbisher = 0;
        b.Vergleichtage = WholeDays(c.Vergleichtage);
        b.Vergleichlfdbezug = c.Vergleichlfdbezug;
        b.Vergleichsz = c.Vergleichsz;
        b.VergleichSvFrei = c.VergleichSvFrei;
        b.VergleichSVBemvormonate = c.VergleichSVBemvormonate;
        b.VergleichMVAnwartschaft = c.VergleichMVAnwartschaft;
    }
    if (c.ParamZeitraum >= kMVKasseAb) {
        b.MVKasse = c.MVKasse != 0 ? 1 : 0;
        b.MVAbJahr = c.MVAbJahr;
        b.MVAbMonat = c.MVAbMonat;
        b.MVAbTag = c.MVAbTag;
    } else {
        b.MVKasse = b.MVAbJahr = b.MVAbMonat = b.MVAbTag = 0;
    }

    b.SZAltersteilzeit = c.SZAltersteilzeit;
    b.SZFixTab[0] = c.SZFixTab00;
    b.SZFixTab[1] = c.SZFixTab01;
    b.SZFixTab[2] = c.SZFixTab02;
    b.SZFixTab[3] = c.SZFixTab03;
    if (c.ParamZeitraum >= kSZFixTab04Ab) {
        b.SZFixTab[4] = c.SZFixTab04;
        b.SZFixTab[5] = 0;
        b.SZFixTab[6] = 0;
    } else {
        // Before 2013 these held the holiday compensation's SV days and special-payment shares.
        b.SZFixTab[4] = c.UAUESVTageSZ;
        b.SZFixTab[5] = c.UAUEJahresviertelSz;
        b.SZFixTab[6] = c.UAUEUeberhangSz;
    }
    b.SZVarTab0[0] = c.Buak != 0 ? c.SZVarTab000Buak : c.SZVarTab000;
    b.SZVarTab0[1] = c.SZVarTab001;
    b.SZVarTab1[0] = c.UAUEJahresviertel;
    b.SZVarTab1[1] = c.UAUEUeberhang;
    b.SZVarTab2[0] = c.SZVarTab200;
    b.SZVarTab2[1] = c.FrwAbfertigung;
    b.SZVarTab2[2] = c.GesAbfertigung2;
    b.SZVarTab2[3] = c.FrwAbfertigungTarif;
    b.SZVarTab3[0] = c.BPKueent;
    b.SZVarTab3[1] = c.SZVarTab301;
    b.SZVarTab3[2] = c.SZVarTab302;
    b.SZVarTab4[0] = c.SZVarTab400;
    b.SZVarTab4[1] = c.SZVarTab401;
    b.SZVarTab4[2] = c.SZVarTab402;
    b.SZVarTab4[3] = c.SZVarTab403;

    b.BuakBezug = c.BuakBezug;
    b.BuakBezugSz = c.BuakBezugSz;
    b.BuakSvDn = c.BuakSvDn;
    b.BuakSvDnSz = c.BuakSvDnSz;
    b.BuakSvDg = c.BuakSvDg;
    b.BuakSvDgSz = c.BuakSvDgSz;
    b.BuakLStTage = Short(c.BuakLStTage);
    b.BuakDb = c.BuakDb;
    b.BuakDz = c.BuakDz;
    b.BuakKommSt = c.BuakKommSt;
    for (std::size_t k = 0; k < c.Praemie.size(); ++k) {
        b.Praemie[k] = c.Praemie[k];
        b.PraemieLStFrei[k] = c.PraemieLStFrei[k];
    }
    // The inputs from outside the row, so that the month stays as billed whatever changes later.
    const MonthInputs inputs = MonthInputsOf(c);
    b.FbKinder = KinderText(inputs.kinder);
    for (std::size_t k = 0; k < inputs.praemieFreiBisher.size(); ++k) b.PraemieFreiBisher[k] = inputs.praemieFreiBisher[k];
    b.Landarbeiter = Short(inputs.landarbeiter);
    b.AlterspensionPV = Short(inputs.alterspensionPV);
    b.SvGruppe = SvGruppeText(inputs.svGruppe);
    b.Familienbonus = c.Familienbonus;
    b.PraemieMonatlich = static_cast<std::int16_t>(c.PraemieMonatlich);
}

// The result computes parts of the month once more, so it runs after the severance row.
void FillResult(CErgRs& e, std::int32_t adrId, CTarvCalc& c, StoredTotals kept) {
    e.AdrId = adrId;
    e.Jahr = Short(c.Jahr);
    e.Monat = Short(c.Monat);
    e.Abrvon = c.Abrvon;
    e.Abrbis = c.Abrbis;
    if (kept == StoredTotals::Summed) {
        c.CalcBruttobezug(false);
        c.CalcAbzuegeGesamt();
        c.CalcNettobezug();
    }
    // The totals as the kept record gives them: a record is taken only for the row whose totals it has.
    const calc_snapshot::MonthTotals totals = calc_snapshot::TotalsOf(c);
    e.Bruttobezug = totals.bruttobezug;
    e.SV = totals.sv;
    e.LSt = totals.lst;
    e.Abzuegegesamt = totals.abzuegegesamt;
    e.Sonderzahlungstext = c.Sonderzahlungstext;
    e.Bezugstext = c.Bezugstext;
    e.Text1.clear();
    e.Text2.clear();
    e.Text3.clear();
    e.Aufwandentschaedigung = totals.aufwandentschaedigung;
    e.Nettobezug = totals.nettobezug;
}

bool HasTerminationPayment(const CTarvCalc& c) {
    return c.GesAbfertigung != 0 || c.FrwAbfertigung != 0 || c.UAUEJahresviertel != 0 || c.UAUEUeberhang != 0 ||
           c.ErsatzBrutto1Bezug > 0 || c.ErsatzDavonSz > 0;
}

bool RecalculationChanged(const CTarvCalc& c) {
    const double differences[] = {
        c.GetAufrollungDifferenz(),
        (c.AufrollungUBahnneu + c.AufrollungKomstneu) - (c.AufrollungUBahnalt + c.AufrollungKomstalt),
        (c.AufrollungLStSZneu + c.AufrollungLStneu + c.AufrollungDZneu + c.AufrollungDBneu) -
            (c.AufrollungLStSZalt + c.AufrollungLStalt + c.AufrollungDZalt + c.AufrollungDBalt),
        (c.AufrollungSwneu + c.AufrollungMVKasseneu + c.AufrollungDGSVneu + c.AufrollungDGSVSZneu +
         c.AufrollungSVSZneu + c.AufrollungSVneu + c.AufrollungN80Neu) -
            (c.AufrollungSwalt + c.AufrollungMVKassealt + c.AufrollungDGSValt + c.AufrollungDGSVSZalt +
             c.AufrollungSVSZalt + c.AufrollungSValt + c.AufrollungN80Alt),
        c.AufrollungSVBuakneu - c.AufrollungSVBuakalt,
        c.AufrollungDzBuakneu - c.AufrollungDzBuakalt,
        c.AufrollungDbBuakneu - c.AufrollungDbBuakalt,
        c.AufrollungKommStBuakneu - c.AufrollungKommStBuakalt,
    };
    // A net the billed month paid apart from its parts (an earlier calculator's rounding), to the
    // cent: the net is a sum of every part, which a month computed again gives to the last bit
    // only by chance.
    const bool netChanged = std::llround(c.AufrollungNettoneu * 100) != std::llround(c.AufrollungNettoalt * 100);
    return netChanged ||
           std::any_of(std::begin(differences), std::end(differences), [](double d) { return d != 0; });
}

// The buffer into the row found, or into a new one.
template <class Rs>
bool Write(Rs& set, bool found, bool showErrors) {
    return found ? UpdateFromBuffer(set, showErrors, showErrors) : AddFromBuffer(set, showErrors, showErrors);
}

// Whether the file holds none of the month's rows (basis, result, severance): one statement,
// prepared once per connection, over the three tables' rows of the employee and period. A failed
// look counts as rows held: the sets' searches then answer.
bool NoRowsOfMonth(platform::dao::Database& db, std::int32_t adrId, int jahr, int monat) {
    static CachedStatements statements;
    static const std::string sql = [] {
        const auto period = [](const char* table) {
            return std::string("EXISTS (SELECT 1 FROM ") + platform::dao::quotedName(table) +
                   " WHERE AdrId = ?1 AND Jahr = ?2 AND Monat = ?3)";
        };
        return "SELECT " + period(CAbrRs::kTableName) + " OR " + period(CErgRs::kTableName) + " OR " +
               period(CAbfRs::kTableName);
    }();
    try {
        platform::dao::Statement& look = statements.Get(db, 0, sql);
        look.bind(1, platform::dao::Value(std::int64_t{adrId}));
        look.bind(2, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(jahr)}));
        look.bind(3, platform::dao::Value(std::int64_t{static_cast<std::int16_t>(monat)}));
        const bool none = look.step() && look.columnInt64(0) == 0;
        look.reset();  // no read left open between stores
        return none;
    } catch (const platform::dao::DatabaseError&) {
        return false;
    }
}

// The rows each set reaches again match the database after a rollback: rows it added are gone,
// rows it deleted are back.
void Requery(CalculationRecords& r) {
    for (CRs* set : {static_cast<CRs*>(&r.abr), static_cast<CRs*>(&r.erg), static_cast<CRs*>(&r.abf),
                     static_cast<CRs*>(&r.auf)}) {
        if (set->IsOpen()) set->DoRequery(false);
    }
}

}  // namespace

bool StoreCalculation(std::int32_t a, CTarvCalc& c, CalculationRecords& r, StoreErrors errors, StoreScope scope,
                      const CheckedInCallersTransaction& checked, StoredTotals totals) {
    if (a == -1) return false;
    const bool show = errors == StoreErrors::ShowBox;
    // Every box of the store waits for the end of its transaction (and of a caller's around it):
    // a clerk reading one holds no other user's store.
    const platform::ui::HeldMessages held;
    const bool callerUndoes = scope == StoreScope::CallersTransaction && r.db.GetDatabase().inTransaction();
    std::optional<platform::dao::Transaction> transaction;
    if (!callerUndoes) {
        try {
            transaction.emplace(r.db.GetDatabase());
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            return false;
        }
    }

    // A month belongs to an employee of the master data. Read inside the transaction (or by the
    // caller in the very transaction the store writes into), so that no deletion comes between the
    // check and the rows: none are left that belong to nobody.
    try {
        if (!(callerUndoes && checked.employeeOnFile) && !HasEmployeeRow(r, a)) {
            if (show) platform::ui::showMessage(kNoEmployee, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            return false;
        }
        // Nor is a closed month overwritten or added to, whatever the caller checked before, unless
        // the caller read it in the very transaction this store writes into.
        const bool openChecked = callerUndoes && c.Aufrollung == 0 && checked.openJahr != 0 &&
                                 checked.openJahr == c.Jahr && checked.openMonat == c.Monat;
        if (const std::string closed = openChecked ? std::string() : closed_months::StoreRefusal(r.db.GetDatabase(), c);
            !closed.empty()) {
            if (show) platform::ui::showMessage(closed, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
            return false;
        }
    } catch (const platform::dao::DatabaseError& error) {
        if (show) ShowDaoError(error);
        return false;
    }

    // The tax-free part of a bonus counts the year's earlier bonuses as they are on file now,
    // inside the write's transaction: another user may have billed one since the month was set up.
    // From the first year of any tax-free bonus (the Corona bonus of 2020) on.
    if (HasBonus(c) && c.Jahr >= kPraemienAbJahr) {
        try {
            MonthInputReader reader(r.db.GetDatabase());
            const auto now = reader.ReadPraemieFreiBisher(a, c.Jahr, c.Monat);
            bool changed = false;
            for (std::size_t k = 0; k < now.size(); ++k) changed = changed || now[k] != c.PraemieFreiBisher[k];
            if (changed) {
                if (c.Aufrollung != 0) {
                    if (show) {
                        platform::ui::showMessage(EarlierBonusesChangedText(c),
                                                  platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
                    }
                    return false;
                }
                for (std::size_t k = 0; k < now.size(); ++k) c.PraemieFreiBisher[k] = now[k];
                c.CalcMonat();
            }
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            return false;
        }
    }

    // The month as on file before it is written, for the change log's rows of this store, and
    // its termination payments and additions, which the log keeps as records of their own.
    std::optional<MonthLog> log;
    std::optional<month_parts_log::MonthPartsWrite> parts;

    // A row of the period that is not there starts from the fresh-row values, never from the row
    // a set happened to read last.
    const bool noRows = checked.setsUnused && NoRowsOfMonth(r.db.GetDatabase(), a, c.Jahr, c.Monat);
    const bool foundBasis = !noRows && r.abr.FindPeriod(a, c.Jahr, c.Monat, false);
    if (!foundBasis) r.abr.ResetFields();
    const bool foundResult = !noRows && r.erg.FindPeriod(a, c.Jahr, c.Monat, false);
    if (!foundResult) r.erg.ResetFields();
    const bool foundSeverance = !noRows && r.abf.FindPeriod(a, c.Jahr, c.Monat);
    // A month whose basis row was not found here is new: the log does not read it again.
    try {
        log.emplace(r.db.GetDatabase(), a, c.Jahr, c.Monat, foundBasis, callerUndoes ? checked.whose : nullptr);
    } catch (const platform::dao::DatabaseError& error) {
        if (show) ShowDaoError(error);
        return false;
    }
    // A store that neither writes nor deletes the month's severance row leaves it as it is: its
    // parts have nothing to log and are not read.
    try {
        parts.emplace(r.db.GetDatabase(), a, c.Jahr, c.Monat, log->OnFile(),
                      foundSeverance || HasTerminationPayment(c));
    } catch (const platform::dao::DatabaseError& error) {
        if (show) ShowDaoError(error);
        return false;
    }

    FillBasis(r.abr, a, c);
    bool written = true;
    if (HasTerminationPayment(c)) {
        if (!foundSeverance) r.abf.ResetFields();
        r.abf.CopyFromCalc(c);
        r.abf.AdrId = a;
        c.AdrId = a;
        r.abf.Monat = c.Monat;
        r.abf.Jahr = c.Jahr;
        written = Write(r.abf, foundSeverance, show);
    } else if (foundSeverance) {
        written = r.abf.DoDelete(show);
    }
    // The kept record names the row's employee, whatever the calculator was set up with.
    c.AdrId = a;
    FillResult(r.erg, a, c, totals);
    // The month as billed, whole, in its result row: what every report shows of it later. Written
    // with the row's other columns; by itself after the row only when the set cannot carry it.
    std::optional<std::string> results;
    if (written) {
        try {
            results.emplace(StoredResultBytes(r.db.GetDatabase(), c));
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            written = false;
        }
    }
    written = written && r.abr.WriteBuffer(foundBasis, show);
    bool resultsWritten = false;
    written = written && r.erg.WriteBuffer(foundResult, show, *results, resultsWritten);
    if (written && !resultsWritten) {
        try {
            WriteStoredResults(r.db.GetDatabase(), a, c.Jahr, c.Monat, c);
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            written = false;
        }
    }
    // A recalculation row is always added, never updated.
    const bool recalculation = c.Aufrollung != 0;
    if (written && recalculation && RecalculationChanged(c)) {
        r.auf.ResetFields();
        r.auf.CopyFromCalc(c);
        r.auf.AdrId = a;
        written = AddFromBuffer(r.auf, show, show);
    }

    // The log's rows in the same transaction: a month stored without them is not stored.
    if (written) {
        try {
            log->Append(r.db.GetDatabase(), change_log::CurrentUser(), recalculation,
                        {r.erg.Bruttobezug, r.erg.SV, r.erg.LSt, r.erg.Nettobezug});
            parts->Finish(r.abr);
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            written = false;
        }
    }
    if (written && transaction) {
        try {
            transaction->commit();
        } catch (const platform::dao::DatabaseError& error) {
            if (show) ShowDaoError(error);
            written = false;
        }
    }
    if (!written) {
        if (callerUndoes) return false;
        transaction.reset();  // rolls back
        Requery(r);
        return false;
    }
    if (recalculation) c.SetAufrollung(1);
    return true;
}
