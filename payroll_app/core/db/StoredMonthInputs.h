#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "payroll_app/core/calc/CalcEnvironment.h"
#include "payroll_app/core/calc/PraemienTables.h"

// What a month's row of Berechnungsbasis keeps of the inputs it took from outside it (see
// MonthInputs.h), as the file holds them: outside input, each value taken only when it is one
// the program writes there, i.e. what the pages can enter.
struct StoredInputColumns {
    int jahr = 0;
    int monat = 0;
    std::string_view kinder;    // "yyyymm:share;..."
    std::array<double, calc_legal::kPraemienArten> praemieFreiBisher{};
    int landarbeiter = 0;
    int alterspensionPV = 0;
    std::string_view svGruppe;  // "id;four rates;six flags;caption"
};

// The parts of them that can be found damaged; each one damaged is left out (no children, no
// earlier bonuses, no flag, no rates of the month's own: the client's symbol as on file now).
enum StoredInputPart : unsigned {
    kStoredKinder = 1u << 0,
    kStoredPraemien = 1u << 1,
    kStoredLandarbeiter = 1u << 2,
    kStoredAlterspensionPV = 1u << 3,
    kStoredSvGruppe = 1u << 4,
};

// The most children a month holds (the calculator's arrays of the Familienbonus Plus).
inline constexpr std::size_t kStoredKinderMax = 10;

struct StoredInputsRead {
    std::vector<FamilienbonusKind> kinder;  // valid in every month: the row keeps only its own month's
    std::array<double, calc_legal::kPraemienArten> praemieFreiBisher{};
    int landarbeiter = 0;
    int alterspensionPV = 0;
    std::optional<std::pair<int, UserSvSymbol>> svGruppe;
    unsigned damaged = 0;  // StoredInputPart bits
};

// The row's inputs, each part checked; the children only from the first year with the
// Familienbonus Plus (2019), as the months before it read none.
StoredInputsRead ReadStoredInputs(const StoredInputColumns& row);

// The children of "yyyymm:share;..." for the month yearMonth (yyyymm): a birth month from 1900
// to the month itself, a share of 50 or 100, at most kStoredKinderMax; nothing when any item is
// not. The empty text has none.
std::optional<std::vector<FamilienbonusKind>> KinderOfStoredText(std::string_view text, int yearMonth);

// The client SV group's rates a month keeps: its Id (the code less 1000, as a short code holds
// it), four rates in percent of at most three digits and two decimals, six flags 0 or 1, the
// caption. The empty text has none; damaged: text that is not that.
struct StoredSvGruppe {
    std::optional<std::pair<int, UserSvSymbol>> gruppe;
    bool damaged = false;
};
StoredSvGruppe SvGruppeOfStoredText(std::string_view text);
