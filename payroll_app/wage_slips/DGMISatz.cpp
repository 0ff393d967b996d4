/*
 * Holds one employer line in a fixed buffer of zero-filled bytes and cuts the fields out of it on
 * demand. The layout stored by SetSatz picks each field's position, so a field getter called
 * before a layout is set finds no field and gives an empty text or 0.
 */
#include "payroll_app/wage_slips/DGMISatz.h"

#include <algorithm>

#include "platform/text/CodePage.h"

DGMISatz::DGMISatz() { m_Text.fill('\0'); }

bool DGMISatz::SetSatz(int layout, int jahr, std::int32_t nummer, std::string_view line) {
    m_Text.fill('\0');
    m_nLayout = layout;
    m_nJahr = jahr;
    m_nNummer = nummer;
    const int length = dgm::LineLength(layout);
    // A refused line still leaves number, layout and year stored, with the text all zero bytes.
    if (length == 0 || line.size() != static_cast<std::size_t>(length)) return false;
    SetText(line);
    return true;
}

std::string DGMISatz::GetText() const { return std::string(m_Text.data(), m_Text.size()); }

void DGMISatz::SetText(std::string_view text) {
    // A shorter text leaves the bytes behind it standing, hence the fill in SetSatz.
    std::copy_n(text.begin(), std::min(text.size(), m_Text.size()), m_Text.begin());
}

std::string DGMISatz::Text(dgm::IField field) const {
    const dgm::FieldSpot spot = dgm::IFieldSpot(m_nLayout, field);
    if (!spot.present()) return {};
    return platform::toUtf8(dgm::GetFieldText(m_Text.data() + spot.offset, spot.width),
                            platform::CodePage::Windows1252);
}

std::string DGMISatz::GetAusstellungsdatum() const { return Text(dgm::IField::Ausstellungsdatum); }
std::string DGMISatz::GetName() const { return Text(dgm::IField::Name); }
std::string DGMISatz::GetPLZ() const { return Text(dgm::IField::PLZ); }
std::string DGMISatz::GetOrt() const { return Text(dgm::IField::Ort); }

std::int32_t DGMISatz::GetJahr() const {
    const dgm::FieldSpot spot = dgm::IFieldSpot(m_nLayout, dgm::IField::Jahr);
    return spot.present() ? dgm::GetFieldInt(m_Text.data() + spot.offset, spot.width, '+') : 0;
}
