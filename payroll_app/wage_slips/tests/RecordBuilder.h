#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Test support: builds transfer-file lines field by field, by the field's name ("KZ245",
// "Name", ...), in a line of the layout's length filled with blanks. It keeps its own table of
// field positions, so that a test compares the program's getters against an independent copy.
class RecordBuilder {
public:
    // kind 'I' (employer) or 'L' (employee); layout 2003 repeats it at offset 20.
    RecordBuilder(int layout, char kind);

    // Left-aligned, cut to the field's width; the value is UTF-8 and is written as Windows-1252.
    RecordBuilder& text(std::string_view field, std::string_view value);
    // Right-aligned digits with leading zeros.
    RecordBuilder& number(std::string_view field, long long value);
    // Sign character and digits with the field's implied decimals ('-' for a negative amount).
    RecordBuilder& amount(std::string_view field, double value);
    RecordBuilder& flag(std::string_view field, bool yes);
    RecordBuilder& raw(int offset, std::string_view bytes);

    const std::string& line() const { return line_; }

    // Whether the layout has the field; its width and implied decimals (-1: not an amount).
    static bool has(int layout, char kind, std::string_view field);
    static int width(int layout, char kind, std::string_view field);
    static int decimals(int layout, char kind, std::string_view field);

private:
    int layout_;
    char kind_;
    std::string line_;
};

// A whole transfer file from lines, each ended by LF (or CR LF).
std::string JoinLines(std::initializer_list<std::string> lines, bool crlf = false);
