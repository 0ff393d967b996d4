#include "payroll_app/core/ProgramCalcEnvironment.h"

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/UserSvSymbolLookup.h"

CalcSettings ProgramCalcEnvironment::Settings() const {
    CalcSettings settings;
    settings.SvSymbol = m_settings.m_nSvSymbol;
    settings.Lohnstufen = m_settings.m_nLohnstufen;
    settings.Ueberteiler = m_settings.m_nUeberteiler;
    settings.Mehrteiler = m_settings.m_nMehrteiler;
    settings.Bundesland = m_settings.m_nBundesland;
    settings.DZ = m_settings.m_strDZ;
    settings.DBGesenkt = m_settings.m_nDBGesenkt;
    return settings;
}

std::optional<UserSvSymbol> ProgramCalcEnvironment::FindUserSvSymbol(int id) const {
    if (!m_symbols.IsOpen()) return std::nullopt;
    return LookUpUserSvSymbol(m_symbols, id);
}
