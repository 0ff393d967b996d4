#include "payroll_app/core/CIniFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/ui/Profile.h"

using platform::ui::Profile;

namespace {

class CIniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("inifile_test_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        Profile::setStorageFolder(folder);
        profile = std::make_unique<Profile>("Orvelle", "Tarvenza");
    }
    void TearDown() override {
        profile.reset();
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
    std::unique_ptr<Profile> profile;
};

}  // namespace

TEST_F(CIniFileTest, StartsWithTheDocumentedDefaults) {
    const CIniFile ini;
    EXPECT_EQ(ini.m_nStartUp, 0);
    EXPECT_EQ(ini.m_nUeberstunden, 1);
    EXPECT_EQ(ini.m_nUeberteiler, 173);
    EXPECT_EQ(ini.m_nMehrstunden, 1);
    EXPECT_EQ(ini.m_nMehrteiler, 173);
    EXPECT_EQ(ini.m_nBundesland, 2);
    EXPECT_EQ(ini.m_nDlgClear, 1);
    EXPECT_EQ(ini.m_nCopy, 1);
    EXPECT_EQ(ini.m_nNeufoeg, 0);
    EXPECT_EQ(ini.m_strDZ, "0.53");
    EXPECT_EQ(ini.m_strDatenpfad, "");
}

TEST_F(CIniFileTest, RoundTripsEveryMemberUnderTheClientsSuffix) {
    CIniFile saved;
    saved.m_nStartUp = 3;
    saved.m_nDialogs = 1;
    saved.m_nDialog1 = 1;
    saved.m_nDialog3 = 1;
    saved.m_nDialog4 = 1;
    saved.m_nDialog6 = 1;
    saved.m_nDialog15 = 1;
    saved.m_nNeufoeg = 1;
    saved.m_nUeberstunden = 0;
    saved.m_nUeberteiler = 167;
    saved.m_nMehrstunden = 0;
    saved.m_nMehrteiler = 160;
    saved.m_nBundesland = 0;
    saved.m_nUBahn = 1;
    saved.m_nLohnstufen = 1;
    saved.m_nSvSymbol = 20;
    saved.m_nDlgClear = 0;
    saved.m_nNettoBrutto = 1;
    saved.m_nCopy = 4;
    saved.m_strDZ = "0,45";
    saved.m_strDatenpfad = "/srv/lohn/Mandanten";
    saved.Save(7, *profile);

    EXPECT_EQ(profile->readInt("Options", "Überstunden7", -1), 0);
    EXPECT_EQ(profile->readString("Options", "DZ7", ""), "0,45");
    EXPECT_FALSE(profile->contains("Options", "StartUp7"));  // common keys carry no suffix

    CIniFile loaded;
    loaded.Load(7, *profile);
    EXPECT_EQ(loaded.m_nStartUp, 3);
    EXPECT_EQ(loaded.m_nDialogs + loaded.m_nDialog1 + loaded.m_nDialog3 + loaded.m_nDialog4 + loaded.m_nDialog6 +
                  loaded.m_nDialog15,
              6);
    EXPECT_EQ(loaded.m_nNeufoeg, 1);
    EXPECT_EQ(loaded.m_nUeberstunden, 0);
    EXPECT_EQ(loaded.m_nUeberteiler, 167);
    EXPECT_EQ(loaded.m_nMehrstunden, 0);
    EXPECT_EQ(loaded.m_nMehrteiler, 160);
    EXPECT_EQ(loaded.m_nBundesland, 0);
    EXPECT_EQ(loaded.m_nUBahn, 1);
    EXPECT_EQ(loaded.m_nLohnstufen, 1);
    EXPECT_EQ(loaded.m_nSvSymbol, 20);
    EXPECT_EQ(loaded.m_nDlgClear, 0);
    EXPECT_EQ(loaded.m_nNettoBrutto, 1);
    EXPECT_EQ(loaded.m_nCopy, 4);
    EXPECT_EQ(loaded.m_strDZ, "0,45");
    EXPECT_EQ(loaded.m_strDatenpfad, "/srv/lohn/Mandanten");
}

TEST_F(CIniFileTest, DzIsWrittenOnlyWithoutAFederalState) {
    profile->writeString("Options", "DZ7", "0,40");
    CIniFile ini;
    ini.m_nBundesland = 3;
    ini.m_strDZ = "0,99";
    ini.Save(7, *profile);
    EXPECT_EQ(profile->readInt("Options", "Bundesland7", -1), 3);
    EXPECT_EQ(profile->readString("Options", "DZ7", ""), "0,40");

    ini.m_nBundesland = 0;
    ini.Save(7, *profile);
    EXPECT_EQ(profile->readString("Options", "DZ7", ""), "0,99");
}

TEST_F(CIniFileTest, ANewClientInheritsThePerClientValuesInMemoryButNotNeufoeg) {
    CIniFile ini;
    ini.m_nUeberteiler = 150;
    ini.m_nBundesland = 9;
    ini.m_nUBahn = 1;
    ini.m_nNeufoeg = 1;
    ini.m_strDZ = "0,36";
    ini.m_nCopy = 3;
    ini.Save(3, *profile);

    ini.Load(3, *profile);
    ini.Load(12, *profile);  // no keys of its own
    EXPECT_EQ(ini.m_nUeberteiler, 150);
    EXPECT_EQ(ini.m_nBundesland, 9);
    EXPECT_EQ(ini.m_nUBahn, 1);
    EXPECT_EQ(ini.m_strDZ, "0,36");
    EXPECT_EQ(ini.m_nNeufoeg, 0);
    EXPECT_EQ(ini.m_nCopy, 3);  // common key, read as saved
}

TEST_F(CIniFileTest, SuffixesOfIndexZeroAndNegativeIndex) {
    profile->writeInt("Options", "Überstunden", 0);
    profile->writeInt("Options", "Überstunden0", 1);
    profile->writeInt("Options", "Überteiler0", 170);

    CIniFile beforeLogin;
    beforeLogin.Load(-1, *profile);
    EXPECT_EQ(beforeLogin.m_nUeberstunden, 0);
    EXPECT_EQ(beforeLogin.m_nUeberteiler, 173);

    CIniFile client0;
    client0.Load(0, *profile);
    EXPECT_EQ(client0.m_nUeberstunden, 1);
    EXPECT_EQ(client0.m_nUeberteiler, 170);
}

TEST_F(CIniFileTest, LoadAndSaveWithoutAProfileUseTheApplicationsOne) {
    Profile::setApplicationProfile("Orvelle", "Tarvenza");
    CIniFile ini;
    ini.m_nMehrteiler = 168;
    ini.Save(5);
    EXPECT_EQ(profile->readInt("Options", "Mehrteiler5", -1), 168);
    CIniFile other;
    other.Load(5);
    EXPECT_EQ(other.m_nMehrteiler, 168);
}

TEST_F(CIniFileTest, TheBuiltInKeysAreReadButNeverWrittenBack) {
    CIniFile fresh;
    EXPECT_EQ(fresh.m_strDbPassword, "");
    EXPECT_EQ(fresh.m_strParamFileKey, "");
    EXPECT_EQ(fresh.m_strInitialPassword, "");

    profile->writeString("Options", "Datenbankkennwort", "Ahorn-17");
    profile->writeString("Options", "Parameterschluessel", "Schlüssel 9");
    CIniFile ini;
    ini.Load(4, *profile);
    EXPECT_EQ(ini.m_strDbPassword, "Ahorn-17");
    EXPECT_EQ(ini.m_strParamFileKey, "Schlüssel 9");
    EXPECT_EQ(ini.m_strInitialPassword, "");

    ini.m_strDbPassword = "Geaendert-2";
    ini.m_strInitialPassword = "Erst-1";
    ini.Save(4, *profile);
    EXPECT_EQ(profile->readString("Options", "Datenbankkennwort", ""), "Ahorn-17");
    EXPECT_FALSE(profile->contains("Options", "Erstkennwort"));
    EXPECT_FALSE(profile->contains("Options", "Erstkennwort4"));
    const std::string written = [&] {
        std::ifstream in(profile->fileName());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    EXPECT_EQ(written.find("Geaendert-2"), std::string::npos);
    EXPECT_EQ(written.find("Erst-1"), std::string::npos);
}
