#pragma once

#include <array>
#include <cstdint>

class CDb;
class CTarvCalc;

namespace platform::dao {
class Database;
}

// The columns of Berechnungsbasis that keep a month's tax-free bonuses (one per kind of
// calc_legal::PraemieArt): the amount paid and its part free of wage tax, which the later months
// of the year count against the yearly limits.
namespace praemie_columns {

inline constexpr std::array<const char*, 5> kBetrag = {"Praemie00", "Praemie01", "Praemie02", "Praemie03",
                                                       "Praemie04"};
inline constexpr std::array<const char*, 5> kLStFrei = {"PraemieLStFrei00", "PraemieLStFrei01", "PraemieLStFrei02",
                                                        "PraemieLStFrei03", "PraemieLStFrei04"};
// 1: the employee bonus is paid every month (SV current pay); 0: once or quarterly (SV special payment).
inline constexpr const char* kMonatlich = "PraemieMonatlich";

}  // namespace praemie_columns

// Gives a client file's Berechnungsbasis the bonus columns it lacks, all in one transaction (a
// savepoint inside a caller's), leaving every row and column as it is; the rows read 0 there.
// Throws platform::dao::DatabaseError, with nothing added, when a column cannot be made.
void AddBonusColumns(platform::dao::Database& db);
