#include "payroll_app/core/db/UserSvSymbolLookup.h"

#include "payroll_app/core/db/CSVSymboleRs.h"

std::optional<UserSvSymbol> LookUpUserSvSymbol(CSVSymboleRs& rs, int id) {
    if (!rs.FindById(id, false)) return std::nullopt;
    UserSvSymbol symbol;
    symbol.Text = rs.Text;
    symbol.DNSV = rs.DNSV;
    symbol.DNSVSZ = rs.DNSVSZ;
    symbol.DGSV = rs.DGSV;
    symbol.DGSVSZ = rs.DGSVSZ;
    symbol.KU = rs.KU;
    symbol.WF = rs.WF;
    symbol.LKU = rs.LKU;
    symbol.SW = rs.SW;
    symbol.AV = rs.AV;
    symbol.UV = rs.UV;
    return symbol;
}
