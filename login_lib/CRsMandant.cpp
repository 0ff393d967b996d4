#include "login_lib/CRsMandant.h"

#include "login_lib/AdminTableCheck.h"
#include "login_lib/MandantRecord.h"
#include "login_lib/RecordText.h"
#include "shared/db/FieldDesc.h"


namespace {

constexpr char kTable[] = "Mandanten";

const FieldDesc kFields[] = {
    {0, "Id", dbLong, 0, dbFixedField | dbAutoIncrField, 0},
    {0, "Mandant", dbText, 5, dbVariableField, 1},
    {0, "Name1", dbText, 30, dbVariableField, 1},
    {0, "Name2", dbText, 30, dbVariableField, 1},
    {0, "Name3", dbText, 30, dbVariableField, 1},
    {0, "Strasse", dbText, 30, dbVariableField, 1},
    {0, "Plz", dbText, 30, dbVariableField, 1},
    {0, "Nation", dbText, 5, dbVariableField, 1},
    {0, "Ort", dbText, 30, dbVariableField, 1},
    {0, "Finanzamt", dbText, 50, dbVariableField, 1},
    {0, "Finanzamtnummer", dbInteger, 0, dbFixedField, 0},
    {0, "Steuernummer", dbLong, 0, dbFixedField, 0},
    {0, "Vondatum", dbLong, 0, dbFixedField, 0},
    {0, "Bisdatum", dbLong, 0, dbFixedField, 0},
    {0, "Letztebetriebspruefung", dbLong, 0, dbFixedField, 0},
    {0, "KKLeitzahl", dbText, 30, dbVariableField, 1},
    {0, "MVLeitzahl", dbText, 30, dbVariableField, 1},
    {0, "Telefonnummer", dbText, 30, dbVariableField, 1},
    {0, "DVRNR", dbText, 30, dbVariableField, 1},
    {0, "Auszahlungstext", dbText, 50, dbVariableField, 1},
    // The client file's change log as last noted: its rows and newest hash (ChangeLogNote).
    {0, "ProtokollZeilen", dbLong, 0, dbFixedField, 0},
    {0, "ProtokollHash", dbText, 64, dbVariableField, 1},
    {-1, "", 0, 0, 0, 0},
};

}  // namespace

CRsMandant::CRsMandant(CDb& db) : CRs(db) { ResetFields(); }

void CRsMandant::ResetFields() {
    m_Id = 0;
    m_Mandant = "999";
    for (std::string* text : {&m_Name1, &m_Name2, &m_Name3, &m_Strasse, &m_Plz, &m_Nation, &m_Ort, &m_Finanzamt,
                              &m_KKLeitzahl, &m_MVLeitzahl, &m_Telefonnummer, &m_DVRNR, &m_Auszahlungstext}) {
        text->clear();
    }
    m_Finanzamtnummer = m_Steuernummer = m_Vondatum = m_Bisdatum = m_Letztebetriebspruefung = 0;
}

bool CRsMandant::CheckTable() { return pelmora::checkAdminTable(*this, kTable, kFields) != 0; }

bool CRsMandant::OpenTable() { return CRs::OpenTable(kTable, true); }

bool CRsMandant::Exchange(int direction) {
    if (direction != 0) return WriteBuffer();
    // A Null number leaves its field alone: start from 0 so that a column added to an old table
    // does not show the value of the row read before.
    m_Finanzamtnummer = m_Steuernummer = m_Vondatum = m_Bisdatum = m_Letztebetriebspruefung = 0;
    std::int16_t finanzamtnummer = 0;
    const bool ok = GetFieldLong("Id", m_Id) && GetFieldText("Mandant", m_Mandant) &&
                    GetFieldText("Name1", m_Name1) && GetFieldText("Name2", m_Name2) &&
                    GetFieldText("Name3", m_Name3) && GetFieldText("Strasse", m_Strasse) &&
                    GetFieldText("Plz", m_Plz) && GetFieldText("Nation", m_Nation) &&
                    GetFieldText("Ort", m_Ort) && GetFieldText("Finanzamt", m_Finanzamt) &&
                    GetFieldShort("Finanzamtnummer", finanzamtnummer) &&
                    GetFieldLong("Steuernummer", m_Steuernummer) && GetFieldLong("Vondatum", m_Vondatum) &&
                    GetFieldLong("Bisdatum", m_Bisdatum) &&
                    GetFieldLong("Letztebetriebspruefung", m_Letztebetriebspruefung) &&
                    GetFieldText("KKLeitzahl", m_KKLeitzahl) && GetFieldText("MVLeitzahl", m_MVLeitzahl) &&
                    GetFieldText("Telefonnummer", m_Telefonnummer) && GetFieldText("DVRNR", m_DVRNR) &&
                    GetFieldText("Auszahlungstext", m_Auszahlungstext);
    m_Finanzamtnummer = finanzamtnummer;
    return ok;
}

bool CRsMandant::WriteBuffer() {
    return SetFieldText("Mandant", m_Mandant) && SetFieldText("Name1", m_Name1) &&
           SetFieldText("Name2", m_Name2) && SetFieldText("Name3", m_Name3) &&
           SetFieldText("Strasse", m_Strasse) && SetFieldText("Plz", m_Plz) &&
           SetFieldText("Nation", m_Nation) && SetFieldText("Ort", m_Ort) &&
           SetFieldText("Finanzamt", m_Finanzamt) &&
           SetFieldShort("Finanzamtnummer", static_cast<std::int16_t>(m_Finanzamtnummer)) &&
           SetFieldLong("Steuernummer", m_Steuernummer) && SetFieldLong("Vondatum", m_Vondatum) &&
           SetFieldLong("Bisdatum", m_Bisdatum) &&
           SetFieldLong("Letztebetriebspruefung", m_Letztebetriebspruefung) &&
           SetFieldText("KKLeitzahl", m_KKLeitzahl) && SetFieldText("MVLeitzahl", m_MVLeitzahl) &&
           SetFieldText("Telefonnummer", m_Telefonnummer) && SetFieldText("DVRNR", m_DVRNR) &&
           SetFieldText("Auszahlungstext", m_Auszahlungstext);
}

bool CRsMandant::AddRecord(bool showError) {
    return DoAddNew(showError) && WriteBuffer() && DoUpdate(showError);
}

bool CRsMandant::UpdateRecord(bool showError) {
    return DoEdit(showError) && WriteBuffer() && DoUpdate(showError);
}

bool CRsMandant::FindById(long id, bool showError) { return CRs::FindById(id, showError) && Exchange(0); }

void CRsMandant::VisitSorted(const std::function<void()>& visit) {
    SetSort("Name1,Id");
    if (!DoMoveFirst(false)) return;
    do {
        if (!Exchange(0)) return;
        visit();
    } while (DoMoveNext(false));
}

void CRsMandant::CopyToRecord(MandantRecord& record) const {
    record.Steuernummer = m_Steuernummer;
    record.Finanzamtnummer = m_Finanzamtnummer;
    record.Letztebetriebspruefung = m_Letztebetriebspruefung;
    pelmora::copyToSlot(record.KKLeitzahl, m_KKLeitzahl);
    pelmora::copyToSlot(record.MVLeitzahl, m_MVLeitzahl);
    pelmora::copyToSlot(record.Name2, m_Name2);
    pelmora::copyToSlot(record.Name3, m_Name3);
    pelmora::copyToSlot(record.Name1, m_Name1);
    pelmora::copyToSlot(record.Ort, m_Ort);
    pelmora::copyToSlot(record.Finanzamt, m_Finanzamt);
    pelmora::copyToSlot(record.Telefonnummer, m_Telefonnummer);
    pelmora::copyToSlot(record.Plz, m_Plz);
    pelmora::copyToSlot(record.DVRNR, m_DVRNR);
    pelmora::copyToSlot(record.Strasse, m_Strasse);
    pelmora::copyToSlot(record.Auszahlungstext, m_Auszahlungstext);
}
