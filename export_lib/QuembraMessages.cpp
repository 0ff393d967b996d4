#include "export_lib/QuembraMessages.h"

namespace quembra {

std::string messageText(int id) {
    switch (id) {
    case MsgDateiNichtGeoeffnet: return "Datei: %1\nkonnte nicht geöffnet werden!";
    case MsgGelesenGeschrieben: return "%1 Datensätze gelesen\n%2 Datensätze geschrieben ";
    case MsgZuVieleStellen: return "Die übergebene Zahl hat zuviele Stellen!";
    case MsgZuVieleNachkommastellen: return "Die übergebene Zahl hat zuviele Nackkommastellen!";
    case MsgFehlerhafteDatensaetze:
        return "%1 Datensätze verarbeitet\n%2 Datensätze geschrieben\n\nFehlerhafte Datensätze anzeigen?\n"
               "Es werden keine Datensätze übertragen.  ";
    case MsgAlphanumerisch: return "Die übergebene Zahl enthält alphanumerische Zeichen!";
    case MsgMehrereDezimalzeichen: return "Die übergebene Zahl enthält mehrere Dezimalzeichen!";
    case MsgTrennzeichen: return "Kein oder ein falsches Trennzeichen angegeben!";
    case MsgGeschriebeneAnzeigen:
        return "%1 Datensätze verarbeitet\n%2 Datensätze geschrieben\n\nGeschriebene Datensätze anzeigen?";
    case MsgKeineDatensaetze: return "Keine Datensätze in der ausgewählten Datei vorhanden!";
    case MsgKeinFeld: return "Die Feldbeschreibung verweist auf kein Feld!";
    case MsgDivisionDurchNull: return "Division durch Null!";
    case MsgFeldZuLang: return "Feldbeschreibung Zeile %1:\nDie Feldlänge %2 ist größer als 1048576 Zeichen!";
    default: return {};
    }
}

std::string formatMessage(int id, std::string_view arg1, std::string_view arg2) {
    const std::string text = messageText(id);
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            result += text[i + 1] == '1' ? arg1 : arg2;
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

}  // namespace quembra
