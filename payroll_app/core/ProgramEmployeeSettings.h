#pragma once

#include "payroll_app/core/db/EmployeeSettings.h"

class CIniFile;

// The employee table's view of the settings object: the default SV symbol and the client's
// new-business flag, read when a row needs them. Holds a reference only, so the program can
// build it before the settings object.
class ProgramEmployeeSettings : public EmployeeSettings {
public:
    constexpr explicit ProgramEmployeeSettings(const CIniFile& settings) : m_settings(settings) {}

    int DefaultSvSymbol() const override;
    int DefaultNeuFoeg() const override;

private:
    const CIniFile& m_settings;
};
