#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads the records of a decrypted parameter file. Tokens are separated by runs of line feed,
// tab, carriage return, form feed and vertical tab (a blank belongs to its token, so names keep
// their blanks); text is Windows-1252. A field missing at the very end reads as 0 or empty
// text. Because the check header does not cover the content, a damaged body decrypts to
// noise: every field is checked and a bad one raises a std::runtime_error naming file, record
// and field. Numbers are read without regard to the locale.
class ParamTokenizer {
public:
    // text must outlive the tokenizer.
    ParamTokenizer(std::string_view text, std::string fileName);

    // Starts the next record; false once only separators are left.
    bool NextRecord();

    // A whole number within minimum..maximum.
    long IntegerField(const char* field, long minimum, long maximum);
    // A percentage 0 to 100, rounded to 2 decimals.
    double RateField(const char* field);
    // Any finite number.
    double AmountField(const char* field);
    // The token as UTF-8; control characters are refused.
    std::string TextField(const char* field);

private:
    std::optional<std::string_view> NextToken();
    std::optional<double> NumberField(const char* field);
    [[noreturn]] void Fail(const char* field, const char* problem) const;

    std::string_view m_text;
    std::size_t m_position = 0;
    std::string m_fileName;
    int m_record = 0;
};
