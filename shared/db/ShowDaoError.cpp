#include "shared/db/ShowDaoError.h"

#include "platform/dao/DatabaseError.h"
#include "platform/ui/HeldMessages.h"
#include "platform/ui/MessageBox.h"

#include <string>

namespace {

std::string details(const platform::dao::DatabaseError& error) {
    std::string text = "Fehlernummer: " + std::to_string(error.code());
    if (!error.context().empty()) text += "\nVorgang: " + error.context();
    if (!error.engineMessage().empty()) text += "\nMeldung der Datenbank: " + error.engineMessage();
    return text;
}

}  // namespace

void ShowDaoError(const platform::dao::DatabaseError& error) {
    using namespace platform::ui;
    // "%s   (%d)\n\nErweiterte Informationen anzeigen?"
    const std::string text = error.description() + "   (" + std::to_string(error.code()) +
                             ")\n\nErweiterte Informationen anzeigen?";
    // There is no help file for the engine's errors: Yes shows the details instead. Met while the
    // client file is held (a read or write under way), the question waits for its end.
    askWhenReleased(text, [text, more = details(error)] {
        if (showMessage(text, MB_YESNO) == IDYES) showMessage(more, MB_OK | MB_ICONINFORMATION);
    });
}
