#pragma once

#include "shared/db/CRs.h"

#include <cstdint>
#include <functional>
#include <string>

struct MandantRecord;

// The record set on table "Mandanten" of the administration database: one row per client,
// whose Id is the client number everywhere in the program. The buffer holds one text per text
// column (UTF-8) and one 32-bit number per number column. Lives while its dialog is open.
class CRsMandant : public CRs {
public:
    explicit CRsMandant(CDb& db);

    // The buffer of a new client: Id 0, Mandant "999", every other text empty, every number 0.
    void ResetFields();
    bool CheckTable();
    bool OpenTable();
    // 0: reads every column of the current row into the buffer; 1: writes every column but Id.
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    bool FindById(long id, bool showError);
    // Reads each row in the order Name1, Id into the buffer and calls visit; stops at the end or
    // at the first row that cannot be read.
    void VisitSorted(const std::function<void()>& visit);
    // Copies every field of the buffer but the client number and User into the record, each
    // text cut to its slot.
    void CopyToRecord(MandantRecord& record) const;

    std::int32_t m_Id = 0;
    std::string m_Mandant;
    std::string m_Name1;
    std::string m_Name2;
    std::string m_Name3;
    std::string m_Strasse;
    std::string m_Plz;
    std::string m_Nation;
    std::string m_Ort;
    std::string m_Finanzamt;
    std::int32_t m_Finanzamtnummer = 0;
    std::int32_t m_Steuernummer = 0;
    std::int32_t m_Vondatum = 0;
    std::int32_t m_Bisdatum = 0;
    std::int32_t m_Letztebetriebspruefung = 0;
    std::string m_KKLeitzahl;
    std::string m_MVLeitzahl;
    std::string m_Telefonnummer;
    std::string m_DVRNR;
    std::string m_Auszahlungstext;

private:
    bool WriteBuffer();
};
