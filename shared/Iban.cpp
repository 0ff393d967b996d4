#include "shared/Iban.h"

#include <array>
#include <cstddef>

namespace {

struct CountryLength {
    char code[3];
    int length;
    bool digitsOnly;  // the domestic part holds digits only
};

// The IBAN countries of the SEPA area with their lengths and, where the domestic account number is
// digits only, that rule too (SWIFT's IBAN registry, the registration authority of ISO 13616).
// Albania and Montenegro joined the SEPA schemes' geographical scope by the EPC's decision of
// November 2024, North Macedonia and Moldova in March 2025 and Serbia in May 2025
// (europeanwesternbalkans.com 2025-03-07 and 2025-05-23, thepaypers.com).
constexpr std::array<CountryLength, 42> kCountries = {{
    {"AD", 24, false}, {"AL", 28, false}, {"AT", 20, true},  {"BE", 16, true},  {"BG", 22, false},
    {"CH", 21, false}, {"CY", 28, false}, {"CZ", 24, true},  {"DE", 22, true},  {"DK", 18, true},
    {"EE", 20, true},  {"ES", 24, true},  {"FI", 18, true},  {"FR", 27, false}, {"GB", 22, false},
    {"GI", 23, false}, {"GR", 27, false}, {"HR", 21, true},  {"HU", 28, true},  {"IE", 22, false},
    {"IS", 26, true},  {"IT", 27, false}, {"LI", 21, false}, {"LT", 20, true},  {"LU", 20, false},
    {"LV", 21, false}, {"MC", 27, false}, {"MD", 24, false}, {"ME", 22, true},  {"MK", 19, false},
    {"MT", 31, false}, {"NL", 18, false}, {"NO", 15, true},  {"PL", 28, true},  {"PT", 25, true},
    {"RO", 24, false}, {"RS", 22, true},  {"SE", 24, true},  {"SI", 19, true},  {"SK", 24, true},
    {"SM", 27, false}, {"VA", 22, true},
}};

const CountryLength* Country(std::string_view code) {
    for (const CountryLength& c : kCountries) {
        if (code == c.code) return &c;
    }
    return nullptr;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The number of the IBAN with its first four characters moved to the end and every letter as two
// digits (A = 10 .. Z = 35), modulo 97, digit by digit.
int Mod97(const std::string& iban) {
    const std::string moved = iban.substr(4) + iban.substr(0, 4);
    int rest = 0;
    for (char c : moved) {
        if (IsDigit(c)) {
            rest = (rest * 10 + (c - '0')) % 97;
        } else {
            const int value = c - 'A' + 10;
            rest = (rest * 100 + value) % 97;
        }
    }
    return rest;
}



}  // namespace

int IbanLength(std::string_view country) {
    const CountryLength* c = Country(country);
    return c != nullptr ? c->length : 0;
}

IbanCheck CheckIban(std::string_view typed) {
    IbanCheck check;
    std::string iban;
    for (std::size_t i = 0; i < typed.size(); ++i) {
        const char c = typed[i];
        if (c == ' ') continue;
        const char u = Upper(c);
        if (!IsDigit(u) && !IsUpper(u)) {
            // One character of a multi-byte letter is enough to name the position.
            check.reason = "Die IBAN darf nur Buchstaben und Ziffern enthalten (Stelle " +
                           std::to_string(iban.size() + 1) + ").";
            return check;
        }
        iban.push_back(u);
    }
    if (iban.empty()) {
        check.reason = "Die IBAN ist leer.";
        return check;
    }
    if (iban.size() < 2 || !IsUpper(iban[0]) || !IsUpper(iban[1])) {
        check.reason = "Eine IBAN beginnt mit dem Ländercode aus zwei Buchstaben.";
        return check;
    }
    const CountryLength* country = Country(std::string_view(iban).substr(0, 2));
    if (country == nullptr) {
        check.reason = "Der Ländercode " + iban.substr(0, 2) + " ist kein Land des SEPA-Raums.";
        return check;
    }
    if (static_cast<int>(iban.size()) != country->length) {
        check.reason = "Eine IBAN aus " + iban.substr(0, 2) + " hat " + std::to_string(country->length) +
                       " Stellen, diese hat " + std::to_string(iban.size()) + ".";
        return check;
    }
    for (std::size_t i = 2; i < iban.size(); ++i) {
        if ((i < 4 || country->digitsOnly) && !IsDigit(iban[i])) {
            check.reason = "An Stelle " + std::to_string(i + 1) + " gehört eine Ziffer, nicht „" +
                           std::string(1, iban[i]) + "“.";
            return check;
        }
    }
    if (Mod97(iban) != 1) {
        check.reason = "Die Prüfziffern der IBAN stimmen nicht: sie ist vertippt.";
        return check;
    }
    check.ok = true;
    check.iban = std::move(iban);
    return check;
}

std::string IbanInGroups(std::string_view iban) {
    std::string shown;
    for (std::size_t i = 0; i < iban.size(); ++i) {
        if (i > 0 && i % 4 == 0) shown.push_back(' ');
        shown.push_back(iban[i]);
    }
    return shown;
}

BicCheck CheckBic(std::string_view typed) {
    BicCheck check;
    std::string bic;
    for (char c : typed) {
        if (c != ' ') bic.push_back(Upper(c));
    }
    if (bic.empty()) {
        check.ok = true;
        return check;
    }
    // Bank (4 letters), country (2 letters), place (2), branch (3, optional).
    bool form = bic.size() == 8 || bic.size() == 11;
    for (std::size_t i = 0; form && i < bic.size(); ++i) {
        const char c = bic[i];
        form = i < 6 ? IsUpper(c) : (IsUpper(c) || IsDigit(c));
    }
    if (!form) {
        check.reason = "Ein BIC hat 8 oder 11 Stellen: 6 Buchstaben, dann Buchstaben oder Ziffern.";
        return check;
    }
    check.ok = true;
    check.bic = std::move(bic);
    return check;
}
