#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::ui {
class Profile;
}

// All user options of the program as plain members. One instance lives for the whole program;
// everything reads and writes its members directly, and only Load and Save move them, always
// as a whole, to and from section "Options" of the application profile. Nine keys belong to a
// client and carry its number as suffix ("Überstunden7").
class CIniFile {
public:
    CIniFile();
    virtual ~CIniFile();

    // index: the client number, or a negative value before a client is chosen (no suffix).
    // A client without keys of its own keeps the per-client values now in memory, except
    // "Neufoeg", which falls back to 0.
    void Load(int index);
    void Save(int index);
    void Load(int index, platform::ui::Profile& profile);
    void Save(int index, platform::ui::Profile& profile);
    // The options that belong to a client and that Save writes (saved with its number), each key
    // with its value as the profile keeps it: what the change log compares.
    std::vector<std::pair<std::string, std::string>> ClientOptions() const;
    // ClientOptions as the last Load or Save left them: the values in force on file.
    const std::vector<std::pair<std::string, std::string>>& ClientOptionsOnFile() const { return m_clientOptionsOnFile; }

    int m_nStartUp;
    int m_nDialogs;
    int m_nDialog1;
    int m_nDialog3;
    int m_nDialog4;
    int m_nDialog6;
    int m_nNeufoeg;
    int m_nDialog15;
    int m_nUeberstunden;
    int m_nUeberteiler;
    int m_nMehrstunden;
    int m_nMehrteiler;
    int m_nBundesland;
    int m_nUBahn;
    // The client agreed the lower DB rate of 2023-2024 (3,7 %) for its staff.
    int m_nDBGesenkt;
    int m_nLohnstufen;
    int m_nSvSymbol;
    int m_nDlgClear;
    int m_nNettoBrutto;
    int m_nCopy;
    std::string m_strDZ;
    std::string m_strDatenpfad;

    // Keys the system once built into its code. An administrator may set them in the profile;
    // empty means the built-in value. They are read but never written back, so that a secret
    // only lands in the profile when someone puts it there.
    std::string m_strDbPassword;       // password of the client and administration databases
    std::string m_strParamFileKey;     // key of the engine's parameter files
    std::string m_strInitialPassword;  // the first user's password in a new administration database

private:
    std::vector<std::pair<std::string, std::string>> m_clientOptionsOnFile;
};
