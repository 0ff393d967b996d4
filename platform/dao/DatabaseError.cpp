#include "platform/dao/DatabaseError.h"

#include "platform/dao/EngineError.h"

#include <utility>

namespace platform::dao {

DatabaseError::DatabaseError(int code, std::string description, std::string context,
                             std::string engineMessage)
    : std::runtime_error(description),
      code_(code),
      description_(std::move(description)),
      context_(std::move(context)),
      engineMessage_(std::move(engineMessage)) {}

std::string DatabaseError::describe(int code) {
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return "Der Wert ist in diesem Index bereits vorhanden; doppelte Werte sind nicht erlaubt.";
    case SQLITE_CONSTRAINT_CHECK:
        return "Der Text ist für das Feld zu lang, oder das Feld erlaubt keinen leeren Text.";
    case SQLITE_CONSTRAINT_NOTNULL:
        return "Das Feld muss einen Wert haben.";
    default: break;
    }
    switch (code & 0xFF) {
    case SQLITE_NOTADB:
        return "Die Datei ist keine Datenbank, oder das Datenbankkennwort ist falsch.";
    case SQLITE_CANTOPEN: return "Die Datenbankdatei kann nicht geöffnet werden.";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "Die Datenbank wird gerade von einem anderen Vorgang verwendet.";
    case SQLITE_READONLY: return "Die Datenbank ist schreibgeschützt.";
    case SQLITE_PERM:
    case SQLITE_AUTH: return "Der Zugriff auf die Datenbank wurde verweigert.";
    case SQLITE_CORRUPT: return "Die Datenbankdatei ist beschädigt.";
    case SQLITE_FULL: return "Der Datenträger ist voll.";
    case SQLITE_IOERR:
        return "Beim Lesen oder Schreiben der Datenbankdatei ist ein Fehler aufgetreten.";
    case SQLITE_NOMEM: return "Nicht genügend Arbeitsspeicher.";
    case SQLITE_CONSTRAINT: return "Der Wert verletzt eine Regel der Tabelle.";
    case SQLITE_MISMATCH: return "Der Wert passt nicht zum Datentyp des Feldes.";
    case SQLITE_TOOBIG: return "Der Wert ist zu groß.";
    case SQLITE_MISUSE: return "Die Datenbank wurde falsch angesprochen.";
    default: return "Der Datenbankbefehl konnte nicht ausgeführt werden.";
    }
}

DatabaseError engineError(sqlite3* db, int rc, std::string context) {
    const bool fromConnection = db != nullptr && (sqlite3_errcode(db) & 0xFF) == (rc & 0xFF);
    const int code = fromConnection ? sqlite3_extended_errcode(db) : rc;
    const char* message = fromConnection ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return DatabaseError(code, DatabaseError::describe(code), std::move(context),
                         message != nullptr ? message : "");
}

}  // namespace platform::dao
