#pragma once

namespace platform::dao {

class Database;

// While one lives, the engine overwrites with zeros the pages it frees and the room it frees in a
// page, so that what a delete or a move of rows removed is nowhere left in the file. At its end
// the connection goes back to what it did before.
class SecureDelete {
public:
    // Throws DatabaseError when the setting cannot be read or set.
    explicit SecureDelete(Database& db);
    ~SecureDelete();
    SecureDelete(const SecureDelete&) = delete;
    SecureDelete& operator=(const SecureDelete&) = delete;

private:
    Database& db_;
    bool wasOn_ = false;
};

}  // namespace platform::dao
