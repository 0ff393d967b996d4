#include "platform/dao/SqlName.h"

#include "platform/dao/DatabaseError.h"
#include "platform/dao/SqlCipher.h"

namespace platform::dao {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

void requirePlain(std::string_view name) {
    if (!isPlainName(name)) {
        throw DatabaseError(SQLITE_MISUSE, "Ungültiger Tabellen-, Feld- oder Indexname.",
                            "Name: \"" + std::string(name) + "\"");
    }
}

}  // namespace

bool isPlainName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    if (!isAsciiLetter(name[0]) && name[0] != '_') return false;
    for (char c : name) {
        if (!isAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    }
    return !startsWithNoCase(name, "sqlite_");
}

std::string quotedName(std::string_view name) {
    requirePlain(name);
    // Brackets rather than double quotes: the engine reads a double-quoted name that matches no
    // column as a text constant, brackets never.
    return "[" + std::string(name) + "]";
}

std::string indexObjectName(std::string_view table, std::string_view index) {
    requirePlain(table);
    requirePlain(index);
    return std::string(table) + "." + std::string(index);
}

}  // namespace platform::dao
