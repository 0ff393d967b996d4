#pragma once

#include <cstddef>
#include <cstdint>

// The chosen client as the login library hands it to the program, which owns the record and
// keeps it as the current client. Texts are zero-terminated Windows-1252 bytes, so a text of N
// characters fills N bytes whatever its umlauts; each is cut to its slot minus one byte. The
// layout is shared by both sides and must not change.
struct MandantRecord {
    std::int32_t Id;  // the client's row in "Mandanten"; -1 after a cancelled login
    char Name1[31];
    char Ort[31];
    char Plz[31];
    char DVRNR[31];
    char Strasse[31];
    char Telefonnummer[31];
    char Finanzamt[34];
    std::int32_t Finanzamtnummer;
    std::int32_t Steuernummer;
    char User[31];  // the user who logged in
    char Name2[31];
    char KKLeitzahl[31];
    char Name3[31];
    char MVLeitzahl[31];
    char Auszahlungstext[51];
    std::int32_t Letztebetriebspruefung;  // the municipal code
};

static_assert(offsetof(MandantRecord, Name1) == 4);
static_assert(offsetof(MandantRecord, Finanzamt) == 190);
static_assert(offsetof(MandantRecord, Finanzamtnummer) == 224);
static_assert(offsetof(MandantRecord, User) == 232);
static_assert(offsetof(MandantRecord, Auszahlungstext) == 387);
static_assert(offsetof(MandantRecord, Letztebetriebspruefung) == 440);
static_assert(sizeof(MandantRecord) == 444);
