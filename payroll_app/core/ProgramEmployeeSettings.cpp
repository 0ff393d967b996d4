#include "payroll_app/core/ProgramEmployeeSettings.h"

#include "payroll_app/core/CIniFile.h"

int ProgramEmployeeSettings::DefaultSvSymbol() const { return m_settings.m_nSvSymbol; }

int ProgramEmployeeSettings::DefaultNeuFoeg() const { return m_settings.m_nNeufoeg; }
