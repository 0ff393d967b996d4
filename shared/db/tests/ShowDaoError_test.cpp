#include "shared/db/ShowDaoError.h"

#include "platform/dao/DatabaseError.h"
#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

using namespace platform::ui;

TEST(ShowDaoError, OffersTheDetailsAndShowsThemOnlyOnYes) {
    const platform::dao::DatabaseError error(2067, "Der Wert ist bereits vorhanden.",
                                             "Befehl: INSERT INTO Adressen (Suchname) VALUES (?)",
                                             "UNIQUE constraint failed: Adressen.Suchname");
    struct Case { const char* name; int answer; size_t boxes; };
    const Case cases[] = {{"No", IDNO, 1}, {"Yes", IDYES, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        messages.queueAnswer(c.answer);
        ShowDaoError(error);
        ASSERT_EQ(messages.shown().size(), c.boxes);
        EXPECT_EQ(messages.shown()[0].text,
                  "Der Wert ist bereits vorhanden.   (2067)\n\nErweiterte Informationen anzeigen?");
        EXPECT_EQ(messages.shown()[0].buttons(), MB_YESNO);
        if (c.boxes == 2) {
            EXPECT_EQ(messages.shown()[1].text,
                      "Fehlernummer: 2067\n"
                      "Vorgang: Befehl: INSERT INTO Adressen (Suchname) VALUES (?)\n"
                      "Meldung der Datenbank: UNIQUE constraint failed: Adressen.Suchname");
        }
    }
}
