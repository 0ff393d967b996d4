#pragma once

#include <string>
#include <string_view>

// Banks take in a credit-transfer file only the basic Latin set of the SEPA schemes: a-z A-Z 0-9,
// space and / - ? : ( ) . , ' +. Every name and remittance text goes through here on its way into
// the file: umlauts become ae, oe, ue, ß ss, & a "+", typographic quotes an apostrophe, dashes a
// hyphen, other accented letters their base letter, anything else a space; spaces at either end
// are left off and the text is cut to its field.
namespace payments {

struct SepaText {
    std::string text;
    bool changed = false;  // the file holds it otherwise than it was typed
};

SepaText ToSepaText(std::string_view utf8, std::size_t maxLength);

// Whether every character is of the set.
bool IsSepaText(std::string_view text);

}  // namespace payments
