#include "platform/ui/Profile.h"

#include <gtest/gtest.h>

#include <fstream>

using platform::ui::Profile;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("profile_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Profile::setStorageFolder(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::filesystem::path folder;
};

}  // namespace

TEST_F(ProfileTest, ValuesSurviveAFreshProfileObject) {
    {
        Profile profile("Orvelle", "ProfileTest");
        profile.writeInt("Options", "Überstunden7", 0);
        profile.writeString("Options", "DZ7", "0,45");
        profile.writeString("Options", "Datenpfad", "/home/anna/Lohn daten/ä;#=x");
        profile.sync();
    }
    Profile profile("Orvelle", "ProfileTest");
    EXPECT_EQ(profile.readInt("Options", "Überstunden7", 1), 0);
    EXPECT_EQ(profile.readString("Options", "DZ7", ""), "0,45");
    EXPECT_EQ(profile.readString("Options", "Datenpfad", ""), "/home/anna/Lohn daten/ä;#=x");
    EXPECT_TRUE(profile.contains("Options", "DZ7"));
    EXPECT_FALSE(profile.contains("Options", "DZ8"));
    EXPECT_EQ(profile.readInt("Options", "Missing", 173), 173);
    EXPECT_EQ(profile.readString("Options", "Missing", "0.53"), "0.53");
    // The file lies in the folder the test chose, never in the user's configuration.
    EXPECT_EQ(profile.fileName().parent_path().parent_path(), folder);
}

TEST_F(ProfileTest, ATextWhereANumberBelongsGivesTheDefault) {
    Profile profile("Orvelle", "ProfileTest");
    profile.writeString("Options", "Copy", "drei");
    EXPECT_EQ(profile.readInt("Options", "Copy", 1), 1);
}

// A value typed into the file by hand with a comma in it is the text typed, not a list
// of its pieces: a rate in the options page's format, a folder name with a comma.
TEST_F(ProfileTest, HandWrittenValuesWithACommaReadAsTyped) {
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"DZ3", "0,38"},
        {"Datenpfad", "/srv/x, y"},
        {"DZ7", "0,45"},
        {"Ordner", "/srv/Lohn,  alt/ä,b"},
        {"Zitat", "a \"b\", c"},
        {"Stufe", "1,5"},
    };
    std::filesystem::path file;
    {
        Profile profile("Orvelle", "ProfileTest");
        file = profile.fileName();
    }
    std::filesystem::create_directories(file.parent_path());
    {
        std::ofstream out(file);
        out << "[General]\nDZ3=9,99\n\n[Options]\nDZ3=0,38\nDatenpfad=/srv/x, y\n  DZ7 =  0,45  \r\n"
               "Ordner=/srv/Lohn,  alt/\xc3\xa4,b\nZitat=a \\\"b\\\", c\n[Andere]\nStufe=7\n"
               "[Options]\nStufe=1,5\n";
    }
    // Read straight away, and again after the program saved another value into the same file.
    for (int round = 0; round < 2; ++round) {
        Profile profile("Orvelle", "ProfileTest");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.key) + (round == 0 ? "" : " after a save"));
            EXPECT_EQ(profile.readString("Options", c.key, "leer"), c.expected);
        }
        profile.writeInt("Options", "Copy", 2);
        profile.sync();
    }
}
