#include "tax_engine/ParamTokenizer.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "platform/text/CodePage.h"
#include "shared/NumericHelpers.h"

namespace {

bool isSeparator(char c) { return c == '\n' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Blanks around a number are allowed, as are a leading '+'.
std::string_view numberText(std::string_view token) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
    if (token.size() > 1 && token.front() == '+' && token[1] != '-') token.remove_prefix(1);
    return token;
}

}  // namespace

ParamTokenizer::ParamTokenizer(std::string_view text, std::string fileName)
    : m_text(text), m_fileName(std::move(fileName)) {}

bool ParamTokenizer::NextRecord() {
    while (m_position < m_text.size() && isSeparator(m_text[m_position])) ++m_position;
    if (m_position >= m_text.size()) return false;
    ++m_record;
    return true;
}

std::optional<std::string_view> ParamTokenizer::NextToken() {
    while (m_position < m_text.size() && isSeparator(m_text[m_position])) ++m_position;
    if (m_position >= m_text.size()) return std::nullopt;
    const std::size_t start = m_position;
    while (m_position < m_text.size() && !isSeparator(m_text[m_position])) ++m_position;
    return m_text.substr(start, m_position - start);
}

void ParamTokenizer::Fail(const char* field, const char* problem) const {
    throw std::runtime_error("FileCrypt ERROR: File " + m_fileName + " holds no valid parameters: record " +
                             std::to_string(m_record) + ", " + field + " " + problem + "!");
}

long ParamTokenizer::IntegerField(const char* field, long minimum, long maximum) {
    const auto token = NextToken();
    if (!token) return 0;
    const std::string_view text = numberText(*token);
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) Fail(field, "is no whole number");
    if (value < minimum || value > maximum) Fail(field, "is out of range");
    return value;
}

std::optional<double> ParamTokenizer::NumberField(const char* field) {
    const auto token = NextToken();
    if (!token) return std::nullopt;
    const std::string_view text = numberText(*token);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        Fail(field, "is no number");
    }
    return value;
}

double ParamTokenizer::RateField(const char* field) {
    const auto value = NumberField(field);
    if (!value) return 0.0;
    if (*value < 0.0 || *value > 100.0) Fail(field, "is out of range");
    return RoundValue(*value, 2);
}

double ParamTokenizer::AmountField(const char* field) { return NumberField(field).value_or(0.0); }

std::string ParamTokenizer::TextField(const char* field) {
    const auto token = NextToken();
    if (!token) return {};
    for (const char c : *token) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) Fail(field, "holds a control character");
    }
    return platform::toUtf8(*token, platform::CodePage::Windows1252);
}
