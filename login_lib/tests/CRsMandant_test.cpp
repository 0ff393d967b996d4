/*
 * Runs CRsMandant against a database of the test's own: values go from the public members into a
 * row, come back through a second recordset, and are converted into the fixed slots of a
 * MandantRecord. The fixture's open() keeps the order the recordset needs: open the file, let
 * CheckTable bring the table into shape, then open it. A test about an older layout creates its
 * table before that call. The last test works on the same rows through the change log functions,
 * which take the database directly.
 */
#include "login_lib/CRsMandant.h"
#include "login_lib/ChangeLogNote.h"

#include "login_lib/MandantRecord.h"
#include "login_lib/PelmoraSettings.h"
#include "login_lib/tests/LoginTestSupport.h"
#include "platform/dao/Database.h"
#include "platform/text/CodePage.h"
#include "shared/db/CDb.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class CRsMandantTest : public AdminDbTest {
protected:
    // An ASSERT here leaves only open(), so the test body goes on after a failed step.
    void open() {
        ASSERT_TRUE(PelmoraSettings::instance().OpenDatabase(db, dbFile()));
        ASSERT_TRUE(rs.CheckTable());
        ASSERT_TRUE(rs.OpenTable());
    }

    // Declared before rs, which is built on it and so has to be destroyed first.
    CDb db;
    CRsMandant rs{db};
};

// Leaves m_Mandant, m_Nation, m_Vondatum and m_Bisdatum alone, so the round trip also shows what
// an unset member becomes in the row: "999", an empty text and 0.
void fillAll(CRsMandant& rs) {
    rs.m_Name1 = "Grünwald Bau GmbH";
    rs.m_Name2 = "ÖGK Oberösterreich";
    rs.m_Name3 = "AT61 1904 3002 3457 3201";
    rs.m_Strasse = "Hauptstraße 1";
    rs.m_Plz = "4020";
    rs.m_Ort = "Linz";
    rs.m_Finanzamt = "Finanzamt Österreich";
    rs.m_Finanzamtnummer = 46;
    rs.m_Steuernummer = 12345678;
    rs.m_Letztebetriebspruefung = 40101;
    rs.m_KKLeitzahl = "15";
    rs.m_MVLeitzahl = "71300";
    rs.m_Telefonnummer = "0732 123456";
    rs.m_DVRNR = "1234567";
    rs.m_Auszahlungstext = "Überweisung auf das Konto";
}

}  // namespace

TEST_F(CRsMandantTest, ClientsRoundTripThroughTheBufferWithNumbersFromTheDatabase) {
    open();
    EXPECT_EQ(rs.m_Mandant, "999");
    fillAll(rs);
    ASSERT_TRUE(rs.AddRecord(true));
    // m_Id is not assigned for either record: the table hands out 1 and 2 in the order of the
    // adds.
    rs.m_Name1 = "Zweiter Mandant";
    ASSERT_TRUE(rs.AddRecord(true));

    // A second recordset has a buffer of its own, so the values compared below can only come from
    // the table.
    CRsMandant other(db);
    ASSERT_TRUE(other.OpenTable());
    ASSERT_TRUE(other.FindById(2, true));
    EXPECT_EQ(other.m_Name1, "Zweiter Mandant");
    ASSERT_TRUE(other.FindById(1, true));
    EXPECT_EQ(other.m_Id, 1);
    EXPECT_EQ(other.m_Mandant, "999");
    EXPECT_EQ(other.m_Name1, "Grünwald Bau GmbH");
    EXPECT_EQ(other.m_Name2, "ÖGK Oberösterreich");
    EXPECT_EQ(other.m_Name3, "AT61 1904 3002 3457 3201");
    EXPECT_EQ(other.m_Strasse, "Hauptstraße 1");
    EXPECT_EQ(other.m_Plz, "4020");
    EXPECT_EQ(other.m_Nation, "");
    EXPECT_EQ(other.m_Ort, "Linz");
    EXPECT_EQ(other.m_Finanzamt, "Finanzamt Österreich");
    EXPECT_EQ(other.m_Finanzamtnummer, 46);
    EXPECT_EQ(other.m_Steuernummer, 12345678);
    EXPECT_EQ(other.m_Vondatum, 0);
    EXPECT_EQ(other.m_Bisdatum, 0);
    EXPECT_EQ(other.m_Letztebetriebspruefung, 40101);
    EXPECT_EQ(other.m_KKLeitzahl, "15");
    EXPECT_EQ(other.m_MVLeitzahl, "71300");
    EXPECT_EQ(other.m_Telefonnummer, "0732 123456");
    EXPECT_EQ(other.m_DVRNR, "1234567");
    EXPECT_EQ(other.m_Auszahlungstext, "Überweisung auf das Konto");

    other.m_Ort = "Wels";
    ASSERT_TRUE(other.UpdateRecord(true));
    ASSERT_TRUE(rs.FindById(1, true));
    EXPECT_EQ(rs.m_Ort, "Wels");
    EXPECT_FALSE(rs.FindById(3, true));
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsMandantTest, AnOlderTableGainsTheMissingColumnsAndKeepsItsRows) {
    // Six columns of the later layout, and no index named Primary. The table has to exist before
    // open(), or CheckTable would not meet an older one.
    execute("CREATE TABLE [Mandanten] ([Id] INTEGER PRIMARY KEY AUTOINCREMENT, [Mandant] VARCHAR(5), "
            "[Name1] VARCHAR(30), [Ort] VARCHAR(30), [Finanzamt] VARCHAR(50), [Steuernummer] INTEGER)");
    execute("INSERT INTO [Mandanten] ([Mandant], [Name1], [Ort], [Finanzamt], [Steuernummer]) "
            "VALUES ('999', 'Alt GmbH', 'Graz', 'Graz-Stadt', 4711)");
    open();
    const std::vector<std::string> columns = db.GetDatabase().columnNames("Mandanten");
    // The six old columns plus sixteen added ones.
    EXPECT_EQ(columns.size(), 22u);
    for (const char* name : {"Auszahlungstext", "ProtokollZeilen", "ProtokollHash"}) {
        EXPECT_NE(std::find(columns.begin(), columns.end(), name), columns.end()) << name;
    }
    EXPECT_TRUE(db.GetDatabase().hasIndex("Mandanten", "Primary"));

    fillAll(rs);
    ASSERT_TRUE(rs.AddRecord(true));
    // The new row is read first, so that the old row's empty numbers cannot keep its values.
    ASSERT_TRUE(rs.FindById(2, true));
    ASSERT_TRUE(rs.FindById(1, true));
    EXPECT_EQ(rs.m_Name1, "Alt GmbH");
    EXPECT_EQ(rs.m_Ort, "Graz");
    EXPECT_EQ(rs.m_Steuernummer, 4711);
    EXPECT_EQ(rs.m_Auszahlungstext, "");
    EXPECT_EQ(rs.m_KKLeitzahl, "");
    // Row 2 left 46 here and 40101 in the next field; the old row's empty columns must set both
    // back to 0.
    EXPECT_EQ(rs.m_Finanzamtnummer, 0);
    EXPECT_EQ(rs.m_Letztebetriebspruefung, 0);
    EXPECT_TRUE(messages.texts().empty());
}

TEST_F(CRsMandantTest, RecordTextsAreWindows1252CutToTheirSlots) {
    // 49 characters but 50 bytes in UTF-8, because "ü" takes two; the slot counts Windows-1252
    // bytes, where each character here takes one.
    const std::string fortyNine = "Finanzamt für den 1., 2., 3. und 23. Bezirk Wien!";
    ASSERT_EQ(platform::fromUtf8(fortyNine, platform::CodePage::Windows1252).size(), 49u);
    const std::string fortyEight(48, 'A');

    struct Case {
        const char* name;
        std::string CRsMandant::*field;
        std::string text;
        char* (*slot)(MandantRecord&);
        std::string expectedUtf8;
    };
    // The 31 characters of the "Müller" text lose their last "g". In the m_Strasse case "ä" is the
    // 30th character, so it stays while "56" goes. Cutting the UTF-8 text at 30 bytes would end
    // both too early. "Ł" and "ź" are not in Windows-1252 and lose their marks, while "ó" is and
    // stays.
    const Case cases[] = {
        {"Finanzamt of 49 characters keeps 33", &CRsMandant::m_Finanzamt, fortyNine,
         [](MandantRecord& r) { return r.Finanzamt; }, fortyNine.substr(0, 34)},  // "ü" is 2 UTF-8 bytes
        {"Auszahlungstext of 48 arrives whole", &CRsMandant::m_Auszahlungstext, fortyEight,
         [](MandantRecord& r) { return r.Auszahlungstext; }, fortyEight},
        {"30 characters with umlauts fill 30 bytes", &CRsMandant::m_Name1, "Müller & Söhne Bäckerei Größing",
         [](MandantRecord& r) { return r.Name1; }, "Müller & Söhne Bäckerei Größin"},
        {"an umlaut at the cut stays whole", &CRsMandant::m_Strasse, "Obere Donaustraße am Ufer 123ä56",
         [](MandantRecord& r) { return r.Strasse; }, "Obere Donaustraße am Ufer 123ä"},
        {"letters outside the code page as their base letters", &CRsMandant::m_Ort, "Łódź",
         [](MandantRecord& r) { return r.Ort; }, "Lódz"},
        {"a character without a base letter, stored before the dialog refused it", &CRsMandant::m_Name1,
         "Ωmega Bau GmbH", [](MandantRecord& r) { return r.Name1; }, "?mega Bau GmbH"},
        {"the euro sign has a byte", &CRsMandant::m_Name3, "Konto € 1",
         [](MandantRecord& r) { return r.Name3; }, "Konto € 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRsMandant buffer(db);
        buffer.m_Finanzamtnummer = 46;
        buffer.m_Steuernummer = 12345678;
        buffer.*c.field = c.text;
        MandantRecord record;
        // With the record full of 'x' instead of zeros, a slot left without its end would run on
        // into the filling and fail the comparison.
        std::memset(&record, 'x', sizeof record);
        // Id and User belong to the caller: CopyToRecord must leave both as they are set here.
        record.Id = 7;
        std::strcpy(record.User, "QEL");
        buffer.CopyToRecord(record);

        const char* slot = c.slot(record);
        EXPECT_EQ(platform::toUtf8(slot, platform::CodePage::Windows1252), c.expectedUtf8);
        EXPECT_EQ(record.Finanzamtnummer, 46);
        EXPECT_EQ(record.Steuernummer, 12345678);
        EXPECT_EQ(record.Id, 7);
        EXPECT_STREQ(record.User, "QEL");
    }
    // The Finanzamt slot's 34 bytes: 33 characters and the end.
    CRsMandant buffer(db);
    buffer.m_Finanzamt = fortyNine;
    MandantRecord record{};
    buffer.CopyToRecord(record);
    EXPECT_EQ(std::strlen(record.Finanzamt), 33u);
    // "Finanzamt f" fills indexes 0 to 10. Where char is signed, the byte would compare as -4
    // without the cast.
    EXPECT_EQ(static_cast<unsigned char>(record.Finanzamt[11]), 0xFC);  // "ü" of "für"
}

// The client file's change log is noted with the client's row: nothing until the first note, then
// each note only over the one its writer read, so that a stale note never replaces a newer one;
// the client's own values stay as they were.
TEST_F(CRsMandantTest, TheChangeLogNoteIsKeptOnlyOverTheNoteItsWriterRead) {
    open();
    fillAll(rs);
    ASSERT_TRUE(rs.AddRecord(true));
    platform::dao::Database& admin = db.GetDatabase();
    EXPECT_EQ(pelmora::ReadChangeLogNote(admin, 1), std::nullopt);
    const pelmora::ChangeLogNote first{1, std::string(64, 'a')};
    const pelmora::ChangeLogNote second{5, std::string(64, 'b')};
    // The third argument is the note the writer believes to be stored; nullopt means he read none.
    EXPECT_TRUE(pelmora::KeepChangeLogNote(admin, 1, std::nullopt, first));
    EXPECT_EQ(pelmora::ReadChangeLogNote(admin, 1), first);
    EXPECT_FALSE(pelmora::KeepChangeLogNote(admin, 1, std::nullopt, second)) << "read before the first note";
    // Expected and new note are the same here, which does not help: the expected one is compared
    // with the stored first note.
    EXPECT_FALSE(pelmora::KeepChangeLogNote(admin, 1, second, second)) << "another note expected";
    EXPECT_EQ(pelmora::ReadChangeLogNote(admin, 1), first);
    EXPECT_TRUE(pelmora::KeepChangeLogNote(admin, 1, first, second));
    EXPECT_EQ(pelmora::ReadChangeLogNote(admin, 1), second);
    // Client 2 has no note either, but without a row there is nothing to keep one in, so the
    // matching expectation is not enough.
    EXPECT_FALSE(pelmora::KeepChangeLogNote(admin, 2, std::nullopt, first)) << "no such client";

    CRsMandant other(db);
    ASSERT_TRUE(other.OpenTable());
    ASSERT_TRUE(other.FindById(1, true));
    EXPECT_EQ(other.m_Name1, "Grünwald Bau GmbH");
    EXPECT_EQ(other.m_Auszahlungstext, "Überweisung auf das Konto");
}
