#include "login_lib/FinanzamtLine.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using pelmora::FinanzamtEntry;
using pelmora::parseFinanzamtLine;

TEST(FinanzamtLine, EachLineGivesNumberAndNameOrNothing) {
    const std::string sixty = "Finanzamt für Gebühren, Verkehrsteuern und Glücksspiel, Wien";
    const std::string fortyNine = "Finanzamt für Gebühren, Verkehrsteuern und Glücks";
    struct Case {
        const char* name;
        std::string line;
        bool added;
        int number;
        std::string office;
    };
    const Case cases[] = {
        {"number and name", "46;Finanzamt Linz;", true, 46, "Finanzamt Linz"},
        {"a third field is ignored", "09;Finanzamt Wien 1/23;Wien;mehr", true, 9, "Finanzamt Wien 1/23"},
        {"only one ';'", "46;Finanzamt Linz", false, 0, ""},
        {"no ';' at all", "Finanzämter, Stand 2018", false, 0, ""},
        {"a leading ';'", ";Finanzamt Linz;", false, 0, ""},
        {"an empty name", "46;;Oberösterreich", false, 0, ""},
        {"no digits give 0", "Linz;Finanzamt Linz;", true, 0, "Finanzamt Linz"},
        {"leading blanks and a sign", "  -7;Finanzamt Test;", true, -7, "Finanzamt Test"},
        {"reading stops at the first other character", "57a9;Finanzamt Klagenfurt;", true, 57, "Finanzamt Klagenfurt"},
        {"a number too big for an int", "99999999999;Finanzamt Test;", true, 2147483647, "Finanzamt Test"},
        {"the name is kept as written", "68; Finanzamt Graz-Stadt ;", true, 68, " Finanzamt Graz-Stadt "},
        {"a name of 60 characters keeps 49", "10;" + sixty + ";", true, 10, fortyNine},
        {"a name of 49 characters stays whole", "10;" + fortyNine + ";", true, 10, fortyNine},
    };
    ASSERT_EQ(QString::fromStdString(sixty).size(), 60);
    ASSERT_EQ(QString::fromStdString(fortyNine).size(), 49);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<FinanzamtEntry> entry = parseFinanzamtLine(c.line);
        ASSERT_EQ(entry.has_value(), c.added);
        if (!entry) continue;
        EXPECT_EQ(entry->number, c.number);
        EXPECT_EQ(entry->name, c.office);
    }
}

// The list the program ships: every office line is read, with a number the column can hold
// (1 to 99), once each, and a name that is never cut.
TEST(FinanzamtLine, TheShippedListReadsWhole) {
    const char* source = std::getenv("TARV_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream file(std::filesystem::path(source) / "data/Param/fatab.txt");
    ASSERT_TRUE(file.is_open());
    std::map<int, std::string> offices;
    std::string line;
    while (std::getline(file, line)) {
        SCOPED_TRACE(line);
        const std::optional<FinanzamtEntry> entry = parseFinanzamtLine(line);
        if (line.find(';') == std::string::npos) continue;  // the note at the top
        ASSERT_TRUE(entry.has_value());
        EXPECT_GT(entry->number, 0);
        EXPECT_LE(entry->number, 99);
        EXPECT_EQ(line.substr(line.find(';') + 1, entry->name.size() + 1), entry->name + ";") << "name cut";
        EXPECT_TRUE(offices.emplace(entry->number, entry->name).second) << "number twice";
    }
    // Offices of the state capitals, as the tax numbers begin.
    EXPECT_EQ(offices[9], "Finanzamt Wien 1/23");
    EXPECT_EQ(offices[29], "Finanzamt Lilienfeld St. Pölten");
    EXPECT_EQ(offices[46], "Finanzamt Linz");
    EXPECT_EQ(offices[68], "Finanzamt Graz-Stadt");
    EXPECT_EQ(offices[97], "Finanzamt Bregenz");
}
