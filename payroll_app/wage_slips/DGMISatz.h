#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/DGMFields.h"

// One employer record (kind 'I') of a wage-slip transfer file: its number, the file's layout
// code and billing year, and the line as read (Windows-1252, zero bytes after a 700-character
// line). A value kept in the list of CDGMIO. Text getters give UTF-8.
class DGMISatz {
public:
    DGMISatz();

    // Clears the text, then takes the line when its length is the layout's line length.
    bool SetSatz(int layout, int jahr, std::int32_t nummer, std::string_view line);

    // All 1000 text characters, zero bytes included.
    std::string GetText() const;
    // Copies at most 1000 characters of text.
    void SetText(std::string_view text);
    const char* TextData() const { return m_Text.data(); }

    std::string GetAusstellungsdatum() const;
    std::string GetName() const;
    std::string GetPLZ() const;
    std::string GetOrt() const;
    std::int32_t GetJahr() const;

    char m_cArt = 'I';
    std::int32_t m_nNummer = 0;
    std::int32_t m_nLayout = 0;
    std::int32_t m_nJahr = 0;

private:
    std::string Text(dgm::IField field) const;

    std::array<char, dgm::kTextSize> m_Text;
};
