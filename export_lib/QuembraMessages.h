#pragma once

#include <string>
#include <string_view>

// The converter library's message texts by string id, in UTF-8. Ids 3, 4, 6, 7, 8, 11 and 12
// also name the error of a rejected record in the error log.

namespace quembra {

enum MessageId : int {
    MsgDateiNichtGeoeffnet = 1,
    MsgGelesenGeschrieben = 2,
    MsgZuVieleStellen = 3,
    MsgZuVieleNachkommastellen = 4,
    MsgFehlerhafteDatensaetze = 5,
    MsgAlphanumerisch = 6,
    MsgMehrereDezimalzeichen = 7,
    MsgTrennzeichen = 8,
    MsgGeschriebeneAnzeigen = 9,
    MsgKeineDatensaetze = 10,
    MsgKeinFeld = 11,
    MsgDivisionDurchNull = 12,
    MsgFeldZuLang = 13,
};

// Title of every message box of the library.
inline constexpr std::string_view kMessageTitle = "Quembra";

// The text of a string id; empty for an unknown id.
std::string messageText(int id);

// The text with %1 and %2 replaced.
std::string formatMessage(int id, std::string_view arg1, std::string_view arg2 = {});

}  // namespace quembra
