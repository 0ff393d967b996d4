#include "shared/db/ShowDaoError.h"

#include "platform/dao/DatabaseError.h"
#include "platform/ui/HeldMessages.h"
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

// An error met while the messages are held (a read or write of the client file under way) is asked
// about only once they are let go: a clerk reading the question holds no other user's store. The
// same error met twice asks once; its details follow on Yes then.
TEST(ShowDaoError, WaitsWhileTheMessagesAreHeldAndAsksOnceAfterwards) {
    const platform::dao::DatabaseError error(20, "Datentypen sind inkompatibel.", "Feld Bezug");
    ScriptedMessages messages;
    messages.queueAnswer(IDYES);
    {
        const HeldMessages held;
        ShowDaoError(error);
        showMessage("Der Monat ist beschädigt.");
        ShowDaoError(error);
        EXPECT_TRUE(messages.shown().empty()) << "nothing shown while held";
    }
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_EQ(messages.shown()[0].text, "Datentypen sind inkompatibel.   (20)\n\nErweiterte Informationen anzeigen?");
    EXPECT_EQ(messages.shown()[0].buttons(), MB_YESNO);
    EXPECT_EQ(messages.shown()[1].text, "Fehlernummer: 20\nVorgang: Feld Bezug");
    EXPECT_EQ(messages.shown()[2].text, "Der Monat ist beschädigt.");
}
