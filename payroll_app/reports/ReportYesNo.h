#pragma once

#include <string>

class CTarvCalc;

// The calculator's tax features as the annual gross/net sheet prints them: "ja" or "nein".
std::string GetAlleinverdienerJaNein(const CTarvCalc& calc);
// Predominantly night work: a night-work factor above 1.
std::string GetNachtarbeitJaNein(const CTarvCalc& calc);
std::string GetPendlerpauschaleJaNein(const CTarvCalc& calc);
// Public transport is reasonable for the commute: "nein" when the clerk ticked "nicht zumutbar".
std::string GetZumutbarJaNein(const CTarvCalc& calc);
