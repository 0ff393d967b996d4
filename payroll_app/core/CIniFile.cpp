#include "payroll_app/core/CIniFile.h"

#include <variant>

#include "platform/ui/Profile.h"

namespace {

const char* const kSection = "Options";

enum class ReadDefault {
    Fixed,    // a missing key gives the table's default
    Current,  // a missing key keeps the value in memory, so a new client inherits it
};

enum class SaveRule {
    Always,
    // The typed-in DZ rate is only in force without a federal state; with one, the rate stored
    // before stays untouched.
    OnlyWithoutFederalState,
    // Read only: the program never writes it.
    Never,
};

struct SettingKey {
    const char* key;
    bool perClient;
    ReadDefault readDefault;
    SaveRule saveRule;
    std::variant<int CIniFile::*, std::string CIniFile::*> member;
    int intDefault;
    const char* textDefault;
};

// Every option once: its profile key, whether it belongs to a client, how a missing key reads,
// and the value the object starts with. Constant, so the program's settings object can be built
// before any other object of the program.
constexpr SettingKey kKeys[] = {
    {"StartUp", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nStartUp, 0, nullptr},
    {"Dialogs", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialogs, 0, nullptr},
    {"Dialog1", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialog1, 0, nullptr},
    {"Dialog3", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialog3, 0, nullptr},
    {"Dialog4", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialog4, 0, nullptr},
    {"Dialog6", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialog6, 0, nullptr},
    {"Neufoeg", true, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nNeufoeg, 0, nullptr},
    {"Dialog15", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDialog15, 0, nullptr},
    {"Überstunden", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nUeberstunden, 1, nullptr},
    {"Überteiler", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nUeberteiler, 173, nullptr},
    {"Mehrstunden", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nMehrstunden, 1, nullptr},
    {"Mehrteiler", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nMehrteiler, 173, nullptr},
    {"Bundesland", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nBundesland, 2, nullptr},
    {"UBahn", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nUBahn, 0, nullptr},
    // An agreement of the client's own: a client without the key has none.
    {"DBGesenkt", true, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDBGesenkt, 0, nullptr},
    {"Lohnstufen", true, ReadDefault::Current, SaveRule::Always, &CIniFile::m_nLohnstufen, 0, nullptr},
    {"SvSymbol", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nSvSymbol, 0, nullptr},
    {"DlgClear", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nDlgClear, 1, nullptr},
    {"NettoBrutto", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nNettoBrutto, 0, nullptr},
    {"Copy", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_nCopy, 1, nullptr},
    {"DZ", true, ReadDefault::Current, SaveRule::OnlyWithoutFederalState, &CIniFile::m_strDZ, 0, "0.53"},
    {"Datenpfad", false, ReadDefault::Fixed, SaveRule::Always, &CIniFile::m_strDatenpfad, 0, ""},
    {"Datenbankkennwort", false, ReadDefault::Fixed, SaveRule::Never, &CIniFile::m_strDbPassword, 0, ""},
    {"Parameterschluessel", false, ReadDefault::Fixed, SaveRule::Never, &CIniFile::m_strParamFileKey, 0, ""},
    {"Erstkennwort", false, ReadDefault::Fixed, SaveRule::Never, &CIniFile::m_strInitialPassword, 0, ""},
};

std::string keyName(const SettingKey& setting, int index) {
    std::string name = setting.key;
    if (setting.perClient && index >= 0) name += std::to_string(index);
    return name;
}

}  // namespace

CIniFile::CIniFile() {
    for (const SettingKey& setting : kKeys) {
        if (auto intMember = std::get_if<int CIniFile::*>(&setting.member)) this->*(*intMember) = setting.intDefault;
        else this->*std::get<std::string CIniFile::*>(setting.member) = setting.textDefault;
    }
}

CIniFile::~CIniFile() = default;

void CIniFile::Load(int index) { Load(index, platform::ui::Profile::application()); }

void CIniFile::Save(int index) { Save(index, platform::ui::Profile::application()); }

void CIniFile::Load(int index, platform::ui::Profile& profile) {
    for (const SettingKey& setting : kKeys) {
        const std::string key = keyName(setting, index);
        const bool keepCurrent = setting.readDefault == ReadDefault::Current;
        if (auto intMember = std::get_if<int CIniFile::*>(&setting.member)) {
            int& value = this->*(*intMember);
            value = profile.readInt(kSection, key, keepCurrent ? value : setting.intDefault);
        } else {
            std::string& value = this->*std::get<std::string CIniFile::*>(setting.member);
            value = profile.readString(kSection, key, keepCurrent ? value : std::string(setting.textDefault));
        }
    }
    m_clientOptionsOnFile = ClientOptions();
}

void CIniFile::Save(int index, platform::ui::Profile& profile) {
    for (const SettingKey& setting : kKeys) {
        if (setting.saveRule == SaveRule::Never) continue;
        if (setting.saveRule == SaveRule::OnlyWithoutFederalState && m_nBundesland != 0) continue;
        const std::string key = keyName(setting, index);
        if (auto intMember = std::get_if<int CIniFile::*>(&setting.member)) {
            profile.writeInt(kSection, key, this->*(*intMember));
        } else {
            profile.writeString(kSection, key, this->*std::get<std::string CIniFile::*>(setting.member));
        }
    }
    profile.sync();
    m_clientOptionsOnFile = ClientOptions();
}

std::vector<std::pair<std::string, std::string>> CIniFile::ClientOptions() const {
    std::vector<std::pair<std::string, std::string>> options;
    for (const SettingKey& setting : kKeys) {
        if (!setting.perClient || setting.saveRule == SaveRule::Never) continue;
        if (setting.saveRule == SaveRule::OnlyWithoutFederalState && m_nBundesland != 0) continue;
        if (auto intMember = std::get_if<int CIniFile::*>(&setting.member)) {
            options.emplace_back(setting.key, std::to_string(this->*(*intMember)));
        } else {
            options.emplace_back(setting.key, this->*std::get<std::string CIniFile::*>(setting.member));
        }
    }
    return options;
}
