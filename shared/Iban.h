#pragma once

#include <string>
#include <string_view>

// An account number as the clerk types it: an IBAN is checked for its country's length and its
// check digits (ISO 13616, MOD 97-10) before it is kept, so that a mistyped digit cannot pay the
// wrong person; a BIC for its form. Both are kept without spaces and in capitals.

struct IbanCheck {
    bool ok = false;
    std::string iban;    // without spaces, in capitals; set only when ok
    std::string reason;  // why it was refused; empty when ok
};

// Spaces between the characters are allowed (as printed in groups of four), and small letters.
IbanCheck CheckIban(std::string_view typed);

// The IBAN as printed: groups of four, "AT61 1904 3002 3457 3201".
std::string IbanInGroups(std::string_view iban);

// The IBAN's length in the country that issues it, or 0 for a country that issues none.
int IbanLength(std::string_view country);

struct BicCheck {
    bool ok = false;
    std::string bic;  // in capitals, without spaces; empty for an empty text
    std::string reason;
};

// An empty BIC is allowed (the bank finds the payee's bank from the IBAN).
BicCheck CheckBic(std::string_view typed);
