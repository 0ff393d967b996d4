#pragma once

#include <cstdint>
#include <string>

#include "payroll_app/core/db/EmployeeSettings.h"
#include "shared/db/CRs.h"

class CAbfRs;
class CAbrRs;
class CAufRs;
class CDb;
class CErgRs;
class CLstRs;

// The record sets of the five payroll tables that hold an employee's rows by AdrId; the
// program passes g_AbrRs, g_ErgRs, g_AufRs, g_AbfRs and g_LstRs, each open on its whole table.
struct PayrollRecordSets {
    CAbrRs& abr;
    CErgRs& erg;
    CAufRs& auf;
    CAbfRs& abf;
    CLstRs& lst;
};

// The record set of table Adressen: the master data of the client's employees, one row each;
// a row's Id is the AdrId of the employee's rows in every payroll table. The program keeps one
// open on the whole table from start-up until the client database closes; the master-data
// sheet, the payroll window and the reports read and write its buffer directly.
class CAdrRs : public CRs {
public:
    static constexpr const char* kTableName = "Adressen";
    // The row format every write stores; older rows read with the upgrade defaults.
    static constexpr std::int16_t kVersion = 13;
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CAdrRs();
    explicit CAdrRs(CDb& db);
    // Without a database yet, with the settings that fresh rows read (see SetSettings).
    explicit CAdrRs(const EmployeeSettings* settings);
    ~CAdrRs() override;

    // Without settings the SV symbol and the new-business flag default to 0. The settings must
    // outlive the set.
    void SetSettings(const EmployeeSettings* settings);

    bool OpenTable();
    // The start-up check: creates the table, its missing columns and its indexes.
    bool CheckTable();
    bool CreateFields();
    bool CheckIndexes();
    bool CreateIndexes();

    void ResetFields();
    void UpgradeVersion(int version);
    // direction kRead: current row -> buffer, the date texts split into their parts;
    // kWrite: buffer -> row being added or edited (the parts are not stored).
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    bool FindById(long id, bool showError);
    bool MoveFirstRecord(bool showError);
    bool MoveNextRecord(bool showError);
    // Deletes the current row and then, only when that succeeded, the rows of the employee whose
    // Id the buffer holds from the five payroll tables, in the order Berechnungsbasis,
    // Berechnungsergebnis, Aufrollung, Abfertigung, Hinzurechnung, each under its own progress;
    // all in one transaction (a savepoint within an open one): a failure anywhere leaves all six
    // tables as they were and the employee current. After success the set's first row is
    // current; the buffer keeps the deleted employee. Writes no log row: the caller logs what
    // goes (employee_rows_log) in the same transaction before calling.
    bool DeleteCurrentEmployee(bool showError, PayrollRecordSets& payroll);

    // Whether the employee in the buffer belongs in the employee lists of a year: everyone but
    // those who left before it.
    bool IsListed(int year) const;

    // Takes over another set's buffer: the Id, every column and the parts of the date texts.
    void CopyBuffer(const CAdrRs& from);

    enum class MergeResult { Written, Conflict, Failed };
    // Writes an edit of the row whose Id the buffer holds without undoing what another user wrote
    // to the row meanwhile. `loaded` is the row as read when the edit began, `shown` the same row
    // as the editor showed it (an editor may tidy values, such as an unset exit date shown as the
    // entry); the buffer holds the edited row. Only the columns the edit changed (buffer against
    // `shown`) are written, and the tidied ones (`shown` against `loaded`) unless the row on file
    // holds another value for them by now. Conflict, with nothing written, when another user
    // changed a column the edit changed too, to another value. A row of an older format is
    // written whole, the other user's values included, in the current format. The check and the
    // write are one transaction. Afterwards the buffer holds the row as it is on file (after
    // Failed: the edited row again, for another attempt).
    MergeResult UpdateChangedColumns(const CAdrRs& loaded, const CAdrRs& shown, bool showError);

    std::int32_t Id = 0;
    std::int32_t NextId = 0;
    std::int16_t Art = 0;
    std::string Suchname;
    std::int16_t Suchfeld = 1;
    std::string Anrede;
    std::string Titel;
    std::string Name1;
    std::string Name2;
    std::string Name3;
    std::string Strasse;
    std::string Nation;
    std::string Plz;
    std::string Ort;
    std::string Kontakt;
    std::string Telefon1;
    std::string Telefon2;
    std::string Telefon3;
    std::string Email;
    std::string Internet;
    std::string Eintritt;  // "DD.MM.YYYY"
    std::string Austritt;
    std::string MVAb;
    std::int16_t MVKasse = 0;
    // The parts of the date texts; -1 each for an empty text or one that is no valid date.
    std::int32_t MVAbJahr = 2003;
    std::int32_t MVAbMonat = 1;
    std::int32_t MVAbTag = 1;
    std::int32_t AustrittJahr = 0;
    std::int32_t AustrittMonat = 0;
    std::int32_t AustrittTag = 0;
    std::int32_t EintrittJahr = 0;
    std::int32_t EintrittMonat = 0;
    std::int32_t EintrittTag = 0;
    std::int16_t Ausgetreten = 0;
    std::int16_t Unterbrechung = 0;
    std::string Unterbrechungdatum;
    double Unterbrechungsmvbemessung = 0;
    double Zukunftsicherungsbetrag = 0;
    std::int16_t Unterbrechnungsgrund = -1;
    std::int32_t Unterbrechungjahr = 0;
    std::int32_t Unterbrechungmonat = 0;
    std::int32_t Unterbrechungtag = 0;
    std::int32_t Svsymbol = 0;
    std::int16_t PvBonus = 0;
    double Bezug = 0;
    double Trinkgeldpauschale = 0;
    double Altersteilzeit = 0;
    std::int16_t Geschlecht = 0;
    std::int16_t Lohnsteuer = 1;
    std::int16_t DBpflichtig = 1;
    std::int16_t DZpflichtig = 1;
    std::int16_t Kompflichtig = 1;
    std::string Svnummer;
    std::string Svnummer2;
    std::int16_t Pensionist = 0;
    std::int16_t Kinder = 0;
    std::int16_t Alleinerzieher = 0;
    std::int16_t Alleinverdiener = 0;
    std::int16_t Nachtarbeit = 0;
    std::int16_t Steuerpflicht = 0;
    double Lstfreibetrag = 0;
    double Sachbezug = 0;
    double KFZ = 0;
    double FiktiveFahrtkosten = 0;
    double Wohnung = 0;
    std::int16_t Pendlerpauschale = 0;
    std::int16_t Oeffentlich = 1;
    std::int16_t Kilometer = 0;
    std::int16_t PendlerpauschaleEinschleifung = 0;
    std::int16_t KilometerPendlereuro = 0;
    std::int16_t Landarbeiter = 0;
    std::int16_t Stundenlohn = 0;
    std::int16_t SozStellung = 2;
    double Stunden = 0;
    double Stdlohn = 0;
    std::int16_t eCardAnzahl = 0;
    std::int16_t NeuFoeg = 0;
    std::int16_t Buak = 0;
    // The working pensioner's PV relief: draws an old-age pension and has reached the statutory
    // pension age, from and to ("DD.MM.YYYY"; empty: no start, open end).
    std::int16_t AlterspensionPV = 0;
    std::string AlterspensionVon;
    std::string AlterspensionBis;
    // The end of the employee's last employment with the firm ("DD.MM.YYYY", empty: none known).
    std::string FruehererAustritt;

private:
    int DefaultSvSymbol() const;
    int DefaultNeuFoeg() const;

    const EmployeeSettings* m_pSettings = nullptr;
};
