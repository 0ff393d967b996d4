// Feeds arbitrary bytes to the reader of a month's kept inputs as a row of Berechnungsbasis holds
// them: the first four bytes choose the period and the two flags, the rest is the
// children's text and, after a line feed, the client SV group's. A part is either taken (and then
// holds only what the pages can enter) or damaged; a crash, a sanitizer report, an exception, a
// value out of those bounds or children that read back otherwise is a finding.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "payroll_app/core/db/StoredMonthInputs.h"

namespace {

void Require(bool holds) {
    if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    StoredInputColumns row;
    row.jahr = 2015 + data[0] % 15;
    row.monat = 1 + data[1] % 12;
    row.landarbeiter = static_cast<std::int8_t>(data[3]) % 3;
    row.alterspensionPV = static_cast<std::int8_t>(data[3] >> 2) % 3;
    for (double& amount : row.praemieFreiBisher) amount = (data[3] & 0x80) != 0 ? -1.0 : 1500.0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 4), size - 4);
    const std::size_t line = rest.find('\n');
    row.kinder = rest.substr(0, line);
    row.svGruppe = line == std::string_view::npos ? std::string_view() : rest.substr(line + 1);

    const StoredInputsRead read = ReadStoredInputs(row);
    const int yearMonth = row.jahr * 100 + row.monat;
    Require(read.kinder.size() <= kStoredKinderMax);
    std::string again;
    for (const FamilienbonusKind& kind : read.kinder) {
        const int born = kind.geburtsdatum / 100;
        Require(born / 100 >= 1900 && born % 100 >= 1 && born % 100 <= 12 && born <= yearMonth);
        Require(kind.prozent == 50 || kind.prozent == 100);
        if (!again.empty()) again += ';';
        again += std::to_string(born) + ":" + std::to_string(kind.prozent);
    }
    if (row.jahr >= 2019 && (read.damaged & kStoredKinder) == 0) Require(again == row.kinder);
    if (read.svGruppe) {
        Require((read.damaged & kStoredSvGruppe) == 0);
        Require(read.svGruppe->first >= 1 && read.svGruppe->first <= 0x7FFF - 1000);
        const UserSvSymbol& s = read.svGruppe->second;
        for (const double rate : {s.DNSV, s.DNSVSZ, s.DGSV, s.DGSVSZ}) Require(std::isfinite(rate) && std::fabs(rate) <= 999.99);
        for (const int flag : {s.KU, s.WF, s.LKU, s.SW, s.AV, s.UV}) Require(flag == 0 || flag == 1);
    }
    Require(read.landarbeiter == 0 || read.landarbeiter == 1);
    Require(read.alterspensionPV == 0 || read.alterspensionPV == 1);
    for (const double amount : read.praemieFreiBisher) Require(std::isfinite(amount) && amount >= 0);
    return 0;
}
