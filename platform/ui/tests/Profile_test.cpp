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
