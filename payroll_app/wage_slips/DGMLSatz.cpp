/*
 * Keeps one employee line as raw bytes and decodes a field each time it is asked for; nothing
 * decoded is cached, so a new text or layout takes effect at once. The public getters only name a
 * field and pass it to one of a few private readers for amounts, texts, numbers and flags. These
 * look up the field's place for the stored layout and leave the parsing to the readers in dgm. A
 * record must therefore have its layout as well as its text before the field getters give anything
 * but empty texts and zeros.
 */
#include "payroll_app/wage_slips/DGMLSatz.h"

#include <algorithm>

#include "platform/text/CodePage.h"

using dgm::LField;

DGMLSatz::DGMLSatz() { m_Text.fill('\0'); }

// Layout and number are stored before the length check, so they are set even when false is
// returned. The text is then all zero bytes: amounts read as 0, and nothing of an earlier line can
// show through.
bool DGMLSatz::SetSatz(int layout, std::int32_t nummer, std::string_view line) {
    m_Text.fill('\0');
    m_nLayout = layout;
    m_nNummer = nummer;
    const int length = dgm::LineLength(layout);
    if (length == 0 || line.size() != static_cast<std::size_t>(length)) return false;
    SetText(line);
    return true;
}

std::string DGMLSatz::GetText() const { return std::string(m_Text.data(), m_Text.size()); }

void DGMLSatz::SetText(std::string_view text) {
    // Replaces only the front of the buffer. After a 1000-character text, a 700-character one
    // would leave the last 300 old bytes in place, so the buffer has to be cleared first when it
    // is reused. A full text has no closing zero byte.
    std::copy_n(text.begin(), std::min(text.size(), m_Text.size()), m_Text.begin());
}

// The result stays in Windows-1252, the form dgm::FoldCase1252 expects; Text is the converted
// counterpart. An absent field and a blank one both give an empty text.
std::string DGMLSatz::FieldBytes(LField field) const {
    const dgm::FieldSpot spot = dgm::LFieldSpot(m_nLayout, field);
    return spot.present() ? dgm::GetFieldText(m_Text.data() + spot.offset, spot.width) : std::string{};
}

// The sign stands at its own offset, apart from the digits. With two implied decimals, digits
// "0012345" and sign '-' become "-00123.45", which is -123.45. A field the layout lacks gives 0.0,
// just like a field that holds zero.
double DGMLSatz::Amount(LField field) const {
    const dgm::FieldSpot spot = dgm::LFieldSpot(m_nLayout, field);
    if (!spot.present()) return 0.0;
    // The offset must be a real position: the default of -1 would turn into a huge index here, so
    // this reader is for amount fields only.
    const char sign = m_Text[static_cast<std::size_t>(spot.sign)];
    const char* source = m_Text.data() + spot.offset;
    // Whole-number amounts go through the integer reader and so are held at the 32-bit limits.
    if (spot.decimals == 0) return dgm::GetFieldInt(source, spot.width, sign);
    return dgm::GetFieldAmount(source, spot.width, sign, spot.decimals);
}

std::string DGMLSatz::Text(LField field) const {
    return platform::toUtf8(FieldBytes(field), platform::CodePage::Windows1252);
}

// The fixed '+' means that no sign is looked up in the record. 0 can mean a missing field, a blank
// one or a real zero.
std::int32_t DGMLSatz::Number(LField field) const {
    const dgm::FieldSpot spot = dgm::LFieldSpot(m_nLayout, field);
    return spot.present() ? dgm::GetFieldInt(m_Text.data() + spot.offset, spot.width, '+') : 0;
}

std::string DGMLSatz::Flag(LField field) const {
    const dgm::FieldSpot spot = dgm::LFieldSpot(m_nLayout, field);
    if (!spot.present()) return {};
    // Only a capital 'J' counts as set; a blank or a zero byte gives "0". The empty text above is
    // kept for layouts without the field, so callers can tell the two apart.
    return m_Text[static_cast<std::size_t>(spot.offset)] == 'J' ? "1" : "0";
}

double DGMLSatz::GetKZ210() const { return Amount(LField::KZ210); }
double DGMLSatz::GetKZ215() const { return Amount(LField::KZ215); }
double DGMLSatz::GetKZ220() const { return Amount(LField::KZ220); }
double DGMLSatz::GetSVBeitraege() const { return Amount(LField::SVBeitraege); }
double DGMLSatz::GetKZ225() const { return Amount(LField::KZ225); }
double DGMLSatz::GetKZ226() const { return Amount(LField::KZ226); }
double DGMLSatz::GetKZ230() const { return Amount(LField::KZ230); }
double DGMLSatz::GetKZ240() const { return Amount(LField::KZ240); }
double DGMLSatz::GetAuslandstaetigkeit() const { return Amount(LField::Auslandstaetigkeit); }
double DGMLSatz::GetPendlerpauschale() const { return Amount(LField::Pendlerpauschale); }
double DGMLSatz::GetFreiwilligeBeitraege() const { return Amount(LField::FreiwilligeBeitraege); }
double DGMLSatz::GetBezuegeFesteSaetze() const { return Amount(LField::BezuegeFesteSaetze); }
double DGMLSatz::GetSonstigeSteuerfrei() const { return Amount(LField::SonstigeSteuerfrei); }
double DGMLSatz::GetKZ243() const { return Amount(LField::KZ243); }
double DGMLSatz::GetKZ245() const { return Amount(LField::KZ245); }
double DGMLSatz::GetLStInsgesamt() const { return Amount(LField::LStInsgesamt); }
double DGMLSatz::GetLStFesteSaetze() const { return Amount(LField::LStFesteSaetze); }
double DGMLSatz::GetKZ260() const { return Amount(LField::KZ260); }
double DGMLSatz::GetSonstigeBezuegeTarif() const { return Amount(LField::SonstigeBezuegeTarif); }
double DGMLSatz::GetFreibetrag105() const { return Amount(LField::Freibetrag105); }
double DGMLSatz::GetSVGrundlageSZ() const { return Amount(LField::SVGrundlageSZ); }
double DGMLSatz::GetFreibetrag63() const { return Amount(LField::Freibetrag63); }
double DGMLSatz::GetKirchenOEGB() const { return Amount(LField::KirchenOEGB); }
double DGMLSatz::GetFreibetrag35() const { return Amount(LField::Freibetrag35); }
double DGMLSatz::GetNichtZuErfassen() const { return Amount(LField::NichtZuErfassen); }
double DGMLSatz::GetPflegegeld() const { return Amount(LField::Pflegegeld); }
double DGMLSatz::GetSteuerfrei26() const { return Amount(LField::Steuerfrei26); }
double DGMLSatz::GetMVGrundlage() const { return Amount(LField::MVGrundlage); }
double DGMLSatz::GetMVBetrag() const { return Amount(LField::MVBetrag); }
double DGMLSatz::GetAllgBeitragsgrundlage() const { return Amount(LField::AllgBeitragsgrundlage); }

std::string DGMLSatz::GetVon() const { return Text(LField::Von); }
std::string DGMLSatz::GetBis() const { return Text(LField::Bis); }
std::int32_t DGMLSatz::GetJahr() const { return Number(LField::Jahr); }

// The one character untrimmed; a zero byte gives nothing.
std::string DGMLSatz::GetSozialeStellung() const {
    const dgm::FieldSpot spot = dgm::LFieldSpot(m_nLayout, LField::SozialeStellung);
    if (!spot.present()) return {};
    const char c = m_Text[static_cast<std::size_t>(spot.offset)];
    // A blank comes back as a blank here, where Text would trim it to nothing.
    return c == '\0' ? std::string{} : platform::toUtf8(std::string(1, c), platform::CodePage::Windows1252);
}

std::string DGMLSatz::GetVersNr() const { return Text(LField::VersNr); }
std::string DGMLSatz::GetGebDatum() const { return Text(LField::GebDatum); }
std::string DGMLSatz::GetName() const { return Text(LField::Name); }
std::string DGMLSatz::GetNameZeile2() const { return Text(LField::NameZeile2); }
std::string DGMLSatz::GetAdresse() const { return Text(LField::Adresse); }
std::string DGMLSatz::GetPLZ() const { return Text(LField::PLZ); }
std::string DGMLSatz::GetOrt() const { return Text(LField::Ort); }
// Read as a flag, so callers get "1" or "0" and not the character in the record.
std::string DGMLSatz::GetGeschlecht() const { return Flag(LField::Geschlecht); }
std::string DGMLSatz::GetGeringfuegig() const { return Flag(LField::Geringfuegig); }
std::string DGMLSatz::GetAVAB() const { return Flag(LField::AVAB); }
std::string DGMLSatz::GetPartnerVersNr() const { return Text(LField::PartnerVersNr); }
std::string DGMLSatz::GetPartnerGebDatum() const { return Text(LField::PartnerGebDatum); }
std::string DGMLSatz::GetAEAB() const { return Flag(LField::AEAB); }
std::string DGMLSatz::GetPflegegeldVon() const { return Text(LField::PflegegeldVon); }
std::string DGMLSatz::GetPflegegeldBis() const { return Text(LField::PflegegeldBis); }
std::int32_t DGMLSatz::GetFinanzamtNr() const { return Number(LField::FinanzamtNr); }
std::int32_t DGMLSatz::GetSteuerNr() const { return Number(LField::SteuerNr); }
