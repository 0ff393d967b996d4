#pragma once

#include "login_lib/MandantRecord.h"

// The interface of libpelmora.so: login, clients and users of the administration database.
// Texts are UTF-8 and zero-terminated. A database file given as a bare or relative name lies
// in the data folder (SetDataPath), never in the current folder. Every dialog export runs its
// dialog modally on the caller's user-interface thread and returns when it has closed; no
// exception leaves the library. Each function is noted with the ordinal the Windows build
// imported it by; here the names bind them.

// Marks what libpelmora.so exports; everything else in the library stays hidden.
#define PELMORA_API __attribute__((visibility("default")))

extern "C" {

// 100: the login. The chosen client number, -1 when cancelled or impossible; the record then
// holds the client (after OK) or is zero with Id -1.
PELMORA_API int DoLoginDlg(const char* title, const char* dbFile, MandantRecord* record);
// 101: kept so that the interface stays complete; always 1.
PELMORA_API int GetMandant(int, int);
// 102: the user and password administration; always 1.
PELMORA_API int DoUserDlg(const char* title, const char* dbFile);
// 103: 1 when the user exists with exactly this password, else 0.
PELMORA_API int IsPassword(const char* dbFile, const char* user, const char* password);
// 104: the client administration with the record's client as the current one; always 1.
PELMORA_API int DoMandantenDlg(const char* title, const char* dbFile, MandantRecord* record);
// 200: the program folder, where the help file "tarvenz.chm" lies; always 1. Called first.
PELMORA_API int SetProgPath(const char* folder);

// 105: the note of client `mandant`'s change log (ChangeLogNote.h): 1 with the count and the
// newest hash (64 hex digits and a zero in `hash`, which holds 65 bytes), 0 when none is kept yet,
// -1 when the database cannot be read.
PELMORA_API int ReadChangeLogNote(const char* dbFile, int mandant, long long* count, char* hash);
// 106: keeps the note `count`/`hash` when the row still holds the expected one (`hasExpected` 0: no
// note kept yet): 1 kept, 0 the row holds another note by now, -1 when the database cannot be written.
PELMORA_API int KeepChangeLogNote(const char* dbFile, int mandant, int hasExpected, long long expectedCount,
                                  const char* expectedHash, long long count, const char* hash);

// The program's settings, handed over at start before any other call. The data folder; while
// it is empty the library reads the option "Datenpfad" of the program's profile, and when that
// is empty too it uses the program's data folder in the user's home.
PELMORA_API void SetDataPath(const char* folder);
// The administration database's password; the built-in one until set.
PELMORA_API void SetDbPassword(const char* password);
// The password the first user "QEL" gets in a new administration database; empty until set.
PELMORA_API void SetInitialPassword(const char* password);

}  // extern "C"
