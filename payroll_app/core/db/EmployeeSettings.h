#pragma once

// The settings that a fresh employee row, and an old row without the new-business flag, take
// their values from. The program implements it over its settings object (the option "SvSymbol"
// and the client's "Neufoeg" of g_IniFile), so that a change of client or option shows at once.
class EmployeeSettings {
public:
    virtual ~EmployeeSettings() = default;
    virtual int DefaultSvSymbol() const = 0;
    virtual int DefaultNeuFoeg() const = 0;
};
