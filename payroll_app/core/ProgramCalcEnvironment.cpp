#include "payroll_app/core/ProgramCalcEnvironment.h"

#include "payroll_app/core/CIniFile.h"
#include "payroll_app/core/db/CSVSymboleRs.h"
#include "payroll_app/core/db/UserSvSymbolLookup.h"
#include "platform/dao/Database.h"
#include "platform/dao/DatabaseError.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"
#include "shared/db/ShowDaoError.h"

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

std::optional<std::vector<FamilienbonusKind>> ProgramCalcEnvironment::FamilienbonusKinder(int adrId) const {
    // The children live in the client file the symbols are read from.
    if (!m_symbols.IsOpen()) return std::nullopt;
    try {
        platform::dao::Statement read = m_symbols.database().prepare(
            "SELECT Geburtsdatum, Prozent, Von, Bis FROM Kinder WHERE AdrId = ? ORDER BY Geburtsdatum, Id");
        read.bind(1, platform::dao::Value(std::int64_t{adrId}));
        std::vector<FamilienbonusKind> kinder;
        while (read.step()) {
            kinder.push_back({static_cast<int>(read.columnInt64(0)), static_cast<int>(read.columnInt64(1)),
                              static_cast<int>(read.columnInt64(2)), static_cast<int>(read.columnInt64(3))});
        }
        return kinder;
    } catch (const platform::dao::DatabaseError& error) {
        // A file without the table keeps no children; any other failure is told, since the month
        // is then computed without them.
        bool table = true;
        try {
            table = m_symbols.database().hasTable("Kinder");
        } catch (const platform::dao::DatabaseError&) {
        }
        if (table) ShowDaoError(error);
        return std::nullopt;
    }
}
