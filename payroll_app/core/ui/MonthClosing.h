#pragma once

#include <string>

namespace platform::dao {
class Database;
}

// The clerk's side of closing the client's month: the questions, and what is told. A question
// is asked before the act's transaction begins (no box waits while the file is locked); the act
// reads the mark again under the lock, so that what another user did meanwhile is told, not
// written over. A failure is told once, with the database's error box.
namespace month_closing {

// "Monat abschließen": asks, then closes the month. True when this act closed it.
bool CloseMonth(platform::dao::Database& db, const std::string& user, int jahr, int monat);
// "Monat wieder öffnen": asks, then reopens the month. True when this act reopened it.
bool ReopenMonth(platform::dao::Database& db, const std::string& user, int jahr, int monat);
// After the month's bank file or mBGM list was made: asks whether to close the month now, unless
// it is closed already. True when this act closed it.
bool OfferClosing(platform::dao::Database& db, const std::string& user, int jahr, int monat);

std::string CloseQuestion(int jahr, int monat);
std::string OfferQuestion(int jahr, int monat);
std::string ReopenQuestion(int jahr, int monat);

}  // namespace month_closing
