#include "payroll_app/core/db/StoredMonthInputs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

#include "payroll_app/core/calc/SvSymbolTables.h"

namespace {

// The whole text as a number of T; nothing for text with anything before or after it.
template <class T>
std::optional<T> Whole(std::string_view text) {
    T value{};
    const char* const end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

// A percentage the SV group's page takes: three digits, two decimals, a sign.
std::optional<double> Rate(std::string_view text) {
    const std::optional<double> rate = Whole<double>(text);
    if (!rate || !std::isfinite(*rate) || std::fabs(*rate) > 999.99) return std::nullopt;
    const double hundredths = *rate * 100;
    if (std::fabs(hundredths - std::round(hundredths)) > 1e-6) return std::nullopt;
    return rate;
}

std::optional<int> Flag(std::string_view text) {
    if (text == "0") return 0;
    if (text == "1") return 1;
    return std::nullopt;
}

}  // namespace

std::optional<std::vector<FamilienbonusKind>> KinderOfStoredText(std::string_view text, int yearMonth) {
    std::vector<FamilienbonusKind> kinder;
    if (text.empty()) return kinder;
    for (std::size_t at = 0;;) {
        const std::size_t end = std::min(text.find(';', at), text.size());
        const std::string_view item = text.substr(at, end - at);
        const std::size_t colon = item.find(':');
        if (colon != 6 || !AllDigits(item.substr(0, 6))) return std::nullopt;
        const int born = *Whole<int>(item.substr(0, 6));
        const std::string_view share = item.substr(colon + 1);
        const int month = born % 100;
        if (born / 100 < 1900 || month < 1 || month > 12 || born > yearMonth) return std::nullopt;
        if (share != "100" && share != "50") return std::nullopt;
        if (kinder.size() == kStoredKinderMax) return std::nullopt;
        // Valid in every month: the row keeps only the children of its own month.
        kinder.push_back({born * 100 + 1, share == "100" ? 100 : 50, 0, 0});
        if (end == text.size()) break;
        at = end + 1;
    }
    return kinder;
}

StoredSvGruppe SvGruppeOfStoredText(std::string_view text) {
    StoredSvGruppe read;
    if (text.empty()) return read;
    read.damaged = true;
    std::string_view parts[11];
    std::size_t at = 0;
    for (std::string_view& part : parts) {
        const std::size_t next = text.find(';', at);
        if (next == std::string_view::npos) return read;
        part = text.substr(at, next - at);
        at = next + 1;
    }
    if (!AllDigits(parts[0])) return read;
    const std::optional<int> id = Whole<int>(parts[0]);
    if (!id || *id < 1 || *id > 0x7FFF - calc_legal::kUserSvSymbolBase) return read;
    UserSvSymbol s;
    double* const rates[] = {&s.DNSV, &s.DNSVSZ, &s.DGSV, &s.DGSVSZ};
    for (int i = 0; i < 4; ++i) {
        const std::optional<double> rate = Rate(parts[1 + i]);
        if (!rate) return read;
        *rates[i] = *rate;
    }
    int* const flags[] = {&s.KU, &s.WF, &s.LKU, &s.SW, &s.AV, &s.UV};
    for (int i = 0; i < 6; ++i) {
        const std::optional<int> flag = Flag(parts[5 + i]);
        if (!flag) return read;
        *flags[i] = *flag;
    }
    // The caption last: it may hold the separator.
    s.Text = std::string(text.substr(at));
    read.gruppe = std::make_pair(*id, std::move(s));
    read.damaged = false;
    return read;
}

StoredInputsRead ReadStoredInputs(const StoredInputColumns& row) {
    StoredInputsRead read;
    if (row.jahr >= 2019) {
        if (auto kinder = KinderOfStoredText(row.kinder, row.jahr * 100 + row.monat)) {
            read.kinder = std::move(*kinder);
        } else {
            read.damaged |= kStoredKinder;
        }
    }
    // The tax-free parts of the year's earlier bonuses: sums of what months stored, never below 0.
    bool bonuses = true;
    for (const double amount : row.praemieFreiBisher) bonuses = bonuses && std::isfinite(amount) && amount >= 0;
    if (bonuses) {
        read.praemieFreiBisher = row.praemieFreiBisher;
    } else {
        read.damaged |= kStoredPraemien;
    }
    // Flags of the master data and of the month: ticked or not.
    if (row.landarbeiter == 0 || row.landarbeiter == 1) {
        read.landarbeiter = row.landarbeiter;
    } else {
        read.damaged |= kStoredLandarbeiter;
    }
    if (row.alterspensionPV == 0 || row.alterspensionPV == 1) {
        read.alterspensionPV = row.alterspensionPV;
    } else {
        read.damaged |= kStoredAlterspensionPV;
    }
    StoredSvGruppe gruppe = SvGruppeOfStoredText(row.svGruppe);
    if (gruppe.damaged) read.damaged |= kStoredSvGruppe;
    read.svGruppe = std::move(gruppe.gruppe);
    return read;
}
