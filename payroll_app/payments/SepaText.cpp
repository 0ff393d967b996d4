#include "payroll_app/payments/SepaText.h"

#include <QList>
#include <QString>

#include "platform/text/Transliteration.h"

namespace payments {

namespace {

bool InSet(char32_t c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
    case ' ': case '/': case '-': case '?': case ':': case '(': case ')': case '.': case ',': case '\'': case '+':
        return true;
    default:
        return false;
    }
}

const char* Replacement(char32_t c) {
    switch (c) {
    case U'ä': return "ae";
    case U'ö': return "oe";
    case U'ü': return "ue";
    case U'Ä': return "Ae";
    case U'Ö': return "Oe";
    case U'Ü': return "Ue";
    case U'ß': return "ss";
    case U'ẞ': return "SS";
    case U'&': return "+";
    case U'‘': case U'’': case U'‚': case U'‛': case U'`': case U'´': case U'"': case U'“': case U'”':
    case U'„': case U'«': case U'»': case U'‹': case U'›': case U'ʼ':
        return "'";
    case U'‐': case U'‑': case U'‒': case U'–': case U'—': case U'−': case U'_':
        return "-";
    default:
        return nullptr;
    }
}

// Every character outside the set replaced as the header says; changed when any was.
std::string Transliterated(std::string_view utf8, bool& changed) {
    const QString composed = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()))
                                 .normalized(QString::NormalizationForm_C);
    if (composed.toUtf8() != QByteArray(utf8.data(), static_cast<qsizetype>(utf8.size()))) changed = true;
    std::string text;
    for (char32_t c : composed.toUcs4()) {
        if (InSet(c)) {
            text.push_back(static_cast<char>(c));
            continue;
        }
        changed = true;
        // A pasted invisible character (a zero-width space, a soft hyphen) is left off.
        if (QChar::category(c) == QChar::Other_Format) continue;
        if (const char* r = Replacement(c)) {
            text += r;
            continue;
        }
        std::string base = platform::latinBaseLetters(c);
        bool usable = !base.empty();
        for (char b : base) usable = usable && InSet(static_cast<unsigned char>(b));
        text += usable ? base : std::string(" ");
    }
    return text;
}

}  // namespace

SepaText ToSepaText(std::string_view utf8, std::size_t maxLength) {
    SepaText out;
    std::string text;
    if (IsSepaText(utf8)) {
        // Already of the set, as nearly every name and text is: nothing to compose or replace.
        text.assign(utf8);
    } else {
        text = Transliterated(utf8, out.changed);
    }
    const std::size_t first = text.find_first_not_of(' ');
    const std::size_t last = text.find_last_not_of(' ');
    std::string trimmed = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    if (trimmed.size() != text.size() && out.changed) {
        // a character written as a space at either end: already counted
    } else if (trimmed.size() != text.size()) {
        out.changed = true;
    }
    if (trimmed.size() > maxLength) {
        trimmed.resize(maxLength);
        while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
        out.changed = true;
    }
    out.text = std::move(trimmed);
    return out;
}

bool IsSepaText(std::string_view text) {
    for (char c : text) {
        if (!InSet(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace payments
