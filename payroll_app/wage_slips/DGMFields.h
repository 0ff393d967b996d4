#pragma once

#include <cstdint>
#include <string>

// The field readers of the wage-slip records and where each field lies in each record layout.
// Record texts are Windows-1252 bytes; positions are 0-based offsets into them.

namespace dgm {

// Record layouts of the annual wage-slip transfer file.
inline constexpr int kLayout2001 = 2001;
inline constexpr int kLayout2002 = 2002;
inline constexpr int kLayout1003 = 1003;
inline constexpr int kLayout2003 = 2003;

inline constexpr int kTextSize = 1000;

// The line length of a layout; 0 for a code that is none of the four.
int LineLength(int layout);

// Employee-record fields.
enum class LField : int {
    // amounts
    KZ210, KZ215, KZ220, SVBeitraege, KZ225, KZ226, KZ230, KZ240, Auslandstaetigkeit, Pendlerpauschale,
    FreiwilligeBeitraege, BezuegeFesteSaetze, SonstigeSteuerfrei, KZ243, KZ245, LStInsgesamt, LStFesteSaetze,
    KZ260, SonstigeBezuegeTarif, Freibetrag105, SVGrundlageSZ, Freibetrag63, KirchenOEGB, Freibetrag35,
    NichtZuErfassen, Pflegegeld, Steuerfrei26, MVGrundlage, MVBetrag, AllgBeitragsgrundlage,
    // texts, numbers and flags
    Von, Bis, Jahr, SozialeStellung, VersNr, GebDatum, Name, NameZeile2, Adresse, PLZ, Ort, Geschlecht,
    Geringfuegig, AVAB, PartnerVersNr, PartnerGebDatum, AEAB, PflegegeldVon, PflegegeldBis, FinanzamtNr, SteuerNr,
    Count
};

// Employer-record fields.
enum class IField : int { Ausstellungsdatum, Name, PLZ, Ort, Jahr, Count };

// Where a field lies: offset and width; for amounts the offset of the sign character and the
// implied decimals (0: a whole number).
struct FieldSpot {
    int offset = -1;  // -1: the layout has no such field
    int width = 0;
    int sign = -1;
    int decimals = 0;
    constexpr bool present() const { return offset >= 0; }
};

// The spot of a field in a layout; an absent spot for a field the layout lacks and for any
// other layout code.
FieldSpot LFieldSpot(int layout, LField field);
FieldSpot IFieldSpot(int layout, IField field);

// At most `width` characters from source (fewer when a zero byte comes first), white space
// trimmed at both ends. The caller guarantees `width` readable bytes.
std::string GetFieldText(const char* source, int width);
// The leading decimal number of the trimmed text, with '-' put in front for signChar '-';
// 0 without one. Held at the 32-bit limits.
std::int32_t GetFieldInt(const char* source, int width, char signChar);
// As GetFieldInt, then with a '.' inserted `decimals` characters before the end when the text
// (with its '-') has at least that many characters.
double GetFieldAmount(const char* source, int width, char signChar, int decimals);

// Folds a Windows-1252 text to lower case (A-Z and the accented capitals), so that names compare
// without case, German letters included.
std::string FoldCase1252(std::string text);

}  // namespace dgm
