#pragma once

#include <string>
#include <string_view>

// An address's country as a bank file writes it: the employee table's "Nation" holds the
// distinguishing sign of the country as Austrian clerks write it (the sign of vehicles in
// international traffic: "A", "D", "FL", "SLO"); the file needs the country's ISO 3166 alpha-2
// code ("AT", "DE", "LI", "SI").
namespace payments {

// The ISO 3166 alpha-2 code of the nation; empty for a text that names no country with such a
// code. Empty, "Ö" and "Österreich" are Austria, as the address page's default; a two-letter ISO
// code typed in its place is taken when it names a country of the table and is no sign itself.
std::string IsoCountryOfNation(std::string_view nation);

}  // namespace payments
