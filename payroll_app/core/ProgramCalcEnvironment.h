#pragma once

#include "payroll_app/core/calc/CalcEnvironment.h"

class CIniFile;
class CSVSymboleRs;

// The calculator's view of the running program: the options of the settings object and the
// client's own SV symbols in the SVSymbole record set. A lookup moves the record set to the
// symbol's row; with the set closed there are no user symbols. Holds references only, so the
// program can build it before the objects it reads.
class ProgramCalcEnvironment : public CalcEnvironment {
public:
    constexpr ProgramCalcEnvironment(const CIniFile& settings, CSVSymboleRs& symbols)
        : m_settings(settings), m_symbols(symbols) {}

    CalcSettings Settings() const override;
    std::optional<UserSvSymbol> FindUserSvSymbol(int id) const override;

private:
    const CIniFile& m_settings;
    CSVSymboleRs& m_symbols;
};
