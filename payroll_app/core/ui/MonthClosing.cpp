#include "payroll_app/core/ui/MonthClosing.h"

#include <optional>

#include "payroll_app/core/db/ClosedMonths.h"
#include "platform/dao/DatabaseError.h"
#include "platform/ui/MessageBox.h"
#include "shared/db/ShowDaoError.h"

namespace month_closing {

namespace {

using closed_months::MonthText;
using platform::ui::showMessage;

constexpr const char* kWhatClosingMeans =
    "\nEin abgeschlossener Monat wird weder von der Lohn-/Gehaltsberechnung noch von der Schnellabrechnung "
    "überschrieben oder ergänzt; ändern lässt er sich nur über die Aufrollung.";

void TellClosed(platform::dao::Database& db, int jahr, int monat) {
    std::optional<closed_months::Closing> closing;
    try {
        closing = closed_months::ReadClosing(db, jahr, monat);
    } catch (const platform::dao::DatabaseError&) {
    }
    std::string text = "Der Monat " + MonthText(jahr, monat) + " ist bereits abgeschlossen";
    if (closing && !closing->user.empty()) text += " (von " + closing->user + ")";
    showMessage(text + ".", platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

void TellOpen(int jahr, int monat) {
    showMessage("Der Monat " + MonthText(jahr, monat) + " ist nicht abgeschlossen.",
                platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
}

// Only an explicit Ja closes or reopens a month: Nein is the default button.
bool Ask(const std::string& question) {
    return showMessage(question, platform::ui::MB_YESNO | platform::ui::MB_ICONQUESTION | platform::ui::MB_DEFBUTTON2) ==
           platform::ui::IDYES;
}

// The act after the question; true when it wrote the mark, false after telling why not.
bool Close(platform::dao::Database& db, const std::string& user, int jahr, int monat) {
    try {
        if (closed_months::Close(db, user, jahr, monat) == closed_months::Result::Done) return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    TellClosed(db, jahr, monat);
    return false;
}

}  // namespace

std::string CloseQuestion(int jahr, int monat) {
    return "Soll der Monat " + MonthText(jahr, monat) + " für alle Dienstnehmer abgeschlossen werden?" +
           kWhatClosingMeans;
}

std::string OfferQuestion(int jahr, int monat) {
    return "Soll der Monat " + MonthText(jahr, monat) + " jetzt für alle Dienstnehmer abgeschlossen werden?" +
           kWhatClosingMeans;
}

std::string ReopenQuestion(int jahr, int monat) {
    return "Soll der abgeschlossene Monat " + MonthText(jahr, monat) +
           " wieder geöffnet werden?\nDanach können seine Abrechnungen wieder überschrieben werden.";
}

bool CloseMonth(platform::dao::Database& db, const std::string& user, int jahr, int monat) {
    try {
        if (closed_months::IsClosed(db, jahr, monat)) {
            TellClosed(db, jahr, monat);
            return false;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    if (!Ask(CloseQuestion(jahr, monat))) return false;
    return Close(db, user, jahr, monat);
}

bool OfferClosing(platform::dao::Database& db, const std::string& user, int jahr, int monat) {
    try {
        if (closed_months::IsClosed(db, jahr, monat)) return false;
    } catch (const platform::dao::DatabaseError&) {
        return false;  // nothing is offered; the command can still close it
    }
    if (!Ask(OfferQuestion(jahr, monat))) return false;
    return Close(db, user, jahr, monat);
}

bool ReopenMonth(platform::dao::Database& db, const std::string& user, int jahr, int monat) {
    try {
        if (!closed_months::IsClosed(db, jahr, monat)) {
            TellOpen(jahr, monat);
            return false;
        }
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    if (!Ask(ReopenQuestion(jahr, monat))) return false;
    try {
        if (closed_months::Reopen(db, user, jahr, monat) == closed_months::Result::Done) return true;
    } catch (const platform::dao::DatabaseError& error) {
        ShowDaoError(error);
        return false;
    }
    TellOpen(jahr, monat);
    return false;
}

}  // namespace month_closing
