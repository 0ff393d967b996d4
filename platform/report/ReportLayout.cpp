/*
 * Turns the XML bytes of a layout into a checked ReportLayout, or into a German error text that
 * names the line. readLayout parses the bytes with pugixml, hands the children of the root to
 * their readers, and checks width and height once the whole layout is known. The readers share one
 * Source, which turns pugixml's offsets back into lines; the first problem throws LayoutError,
 * which ReadReportLayout catches. CheckReportLayout is a separate step on a finished layout: it
 * compares placeholders and fields with the names a report knows and collects its findings instead
 * of stopping at the first.
 */
#include "platform/report/ReportLayout.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <system_error>
#include <utility>

namespace platform::report {
namespace {

// Thrown inside the reader only; ReadReportLayout turns it into the error text.
struct LayoutError {
    // The complete message, already with the "Zeile n: " that Source::fail puts in front.
    std::string text;
};

// Limits for what attributes may say. parseNumber accepts both ends of a range, so a margin of 100
// passes and 100.001 is refused.
constexpr double kMaxMarginMm = 100;
constexpr double kMaxGapMm = 100;
constexpr double kMaxColumnMm = 500;
constexpr double kMaxRelativeWidth = 100;
// Being above 0, the minimum keeps a written size apart from the 0 that lineMm reads as "the
// page's size".
constexpr double kMinPointSize = 4;
constexpr double kMaxPointSize = 72;
constexpr double kMaxRuleMm = 5;

// The source bytes, for turning pugixml's byte offsets into line numbers.
class Source {
public:
    // Keeps a view and no copy, so the bytes must outlive this object and be the same ones pugixml
    // was given; otherwise its offsets would point elsewhere.
    explicit Source(std::string_view bytes) : bytes_(bytes) {}

    // A line's closing '\n' belongs to it, so an offset at the end of a file that ends with one
    // names the last line.
    int lineAt(std::ptrdiff_t offset) const {
        if (bytes_.empty() || offset < 0) return 1;
        const std::size_t end = std::min(static_cast<std::size_t>(offset), bytes_.size() - 1);
        int line = 1;
        for (std::size_t i = 0; i < end; ++i) {
            if (isLineBreak(i)) ++line;
        }
        return line;
    }
    // "\n", "\r\n" and a lone "\r" end a line, as pugixml reads them into text.
    bool isLineBreak(std::size_t i) const {
        // In "\r\n" the '\r' is passed over and the '\n' counts, so the pair adds one line and not
        // two.
        return bytes_[i] == '\n' || (bytes_[i] == '\r' && (i + 1 == bytes_.size() || bytes_[i + 1] != '\n'));
    }

    // A character reference to a control character ("&#10;") would put line breaks into a text
    // that the file doesn't have, and no layout needs one.
    void refuseControlReferences() const {
        // Scans the raw bytes, because after parsing a referenced character looks the same as one
        // written directly. The scan knows nothing of XML structure, so a reference inside a
        // comment or CDATA is refused too.
        for (std::size_t at = bytes_.find("&#"); at != std::string_view::npos; at = bytes_.find("&#", at + 2)) {
            std::size_t i = at + 2;
            const bool hex = i < bytes_.size() && (bytes_[i] == 'x' || bytes_[i] == 'X');
            if (hex) ++i;
            unsigned long value = 0;
            // Stops once the value reaches 0x20: it can only grow from there, and stopping keeps
            // long digit runs from overflowing. "&#x0A;" comes to 10 at the ';' and is refused,
            // "&#65;" stops at 65 and passes, and a reference without ';' is left to the parser.
            for (; i < bytes_.size() && value < 0x20; ++i) {
                const char c = bytes_[i];
                const int digit = c >= '0' && c <= '9' ? c - '0'
                                  : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                                  : hex && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                : -1;
                if (digit < 0) break;
                value = value * (hex ? 16 : 10) + static_cast<unsigned long>(digit);
            }
            if (i < bytes_.size() && bytes_[i] == ';' && value < 0x20) {
                fail(lineAt(static_cast<std::ptrdiff_t>(at)), "Verweis auf ein Steuerzeichen.");
            }
        }
    }
    // A text node is named by its first visible character, not by the line break before it.
    int lineOf(const pugi::xml_node& node) const {
        std::ptrdiff_t offset = node.offset_debug();
        if (node.type() == pugi::node_pcdata && offset >= 0) {
            const std::size_t visible = bytes_.find_first_not_of(" \t\r\n", static_cast<std::size_t>(offset));
            if (visible != std::string_view::npos) offset = static_cast<std::ptrdiff_t>(visible);
        }
        return lineAt(offset);
    }

    // pugixml keeps no offsets for attributes: the attribute is looked up in the element's start
    // tag, so that a tag spread over several lines names the attribute's own line.
    // `skip` passes over that many earlier uses of the name.
    int lineOf(const pugi::xml_node& element, std::string_view attribute, int skip = 0) const {
        // For an element the offset points at its name, just behind the '<'. The scan passes over
        // that name and then goes from attribute to attribute until the tag ends.
        const std::ptrdiff_t start = element.offset_debug();
        if (start < 0 || static_cast<std::size_t>(start) >= bytes_.size()) return lineOf(element);
        std::size_t i = static_cast<std::size_t>(start);
        const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (i < bytes_.size() && !isSpace(bytes_[i]) && bytes_[i] != '>' && bytes_[i] != '/') ++i;
        while (i < bytes_.size()) {
            while (i < bytes_.size() && isSpace(bytes_[i])) ++i;
            if (i >= bytes_.size() || bytes_[i] == '>' || bytes_[i] == '/') break;
            const std::size_t nameStart = i;
            while (i < bytes_.size() && !isSpace(bytes_[i]) && bytes_[i] != '=' && bytes_[i] != '>') ++i;
            // `skip` is lowered only when the name matches: with skip 1 the first match brings it
            // to 0 and the second one is answered.
            if (bytes_.substr(nameStart, i - nameStart) == attribute && skip-- == 0) return lineAt(static_cast<std::ptrdiff_t>(nameStart));
            while (i < bytes_.size() && bytes_[i] != '"' && bytes_[i] != '\'' && bytes_[i] != '>') ++i;
            if (i >= bytes_.size() || bytes_[i] == '>') break;
            // The value ends at the same quote that opened it, so a '>' or a name inside a value
            // is not taken for part of the tag.
            const char quote = bytes_[i++];
            while (i < bytes_.size() && bytes_[i] != quote) ++i;
            ++i;
        }
        // Reached when the attribute is not there, for example a missing version on the root: the
        // element's own line is the nearest place to name.
        return lineOf(element);
    }

    // Leaves the whole read by an exception. Being [[noreturn]], it can stand where a value would
    // have to be returned, as at the end of choice().
    [[noreturn]] void fail(int line, const std::string& text) const {
        throw LayoutError{"Zeile " + std::to_string(line) + ": " + text};
    }

private:
    std::string_view bytes_;
};

std::string tag(const pugi::xml_node& node) { return std::string("<") + node.name() + ">"; }

// Plain ASCII ranges do not depend on the locale, and they leave out the bytes of UTF-8 umlauts,
// so "Größe" is no valid name.
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

bool isValidName(std::string_view name) {
    // The test for empty must stay in front of front(), which is undefined on an empty view.
    // "Feld1" passes; "1Feld" does not, as a digit may not come first.
    return !name.empty() && name.size() <= kMaxNameLength && isNameStart(name.front()) &&
           std::all_of(name.begin(), name.end(), isNameChar);
}

// Refuses attributes outside `allowed` and attributes given twice (pugixml keeps both).
void checkAttributes(const Source& src, const pugi::xml_node& element, std::initializer_list<std::string_view> allowed) {
    for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
        const std::string_view name = a.name();
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) {
            src.fail(src.lineOf(element, name), "Unbekanntes Attribut \"" + std::string(name) + "\" an " + tag(element) + ".");
        }
        // Looks only at the attributes behind `a`, so a pair is found from its first member; skip
        // 1 in the message then names the line of the second.
        for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
            if (name == b.name()) {
                src.fail(src.lineOf(element, name, 1), "Das Attribut \"" + std::string(name) + "\" steht mehrmals an " + tag(element) + ".");
            }
        }
    }
}

// The element's child elements; text between them is refused.
std::vector<pugi::xml_node> childElements(const Source& src, const pugi::xml_node& parent) {
    // With parse_default pugixml makes no nodes for comments or for text of whitespace alone, so
    // indentation is not refused as text. The nodes are handles into the document and hold only as
    // long as it lives.
    std::vector<pugi::xml_node> children;
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) {
            children.push_back(c);
        } else if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) {
            src.fail(src.lineOf(c), "Unerwarteter Text in " + tag(parent) + ".");
        }
    }
    return children;
}

[[noreturn]] void failUnknownElement(const Source& src, const pugi::xml_node& element, const pugi::xml_node& parent) {
    src.fail(src.lineOf(element), "Unbekanntes Element " + tag(element) + " in " + tag(parent) + ".");
}

// A plain decimal ("12.5") between min and max. `what` names the attribute and its element.
double parseNumber(const Source& src, int line, std::string_view text, const std::string& what, double min, double max) {
    // The sign is split off so that "-5" is told as negative rather than as no number. "-0" is
    // refused the same way.
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = negative ? text.substr(1) : text;
    // Digits with at most one decimal point, nothing else: no signs, exponents, inf or nan.
    const std::size_t point = digits.find('.');
    // Without a point `point` is npos and substr takes everything, so "100" is all `whole`.
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view{} : digits.substr(point + 1);
    const auto allDigits = [](std::string_view s) { return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }); };
    // At most six digits before the point and three behind it. "12.5" and "100" pass; ".5", "5.",
    // "1e3" and "1.2.3" do not, the last because the second point lands in `fraction`.
    const bool wellFormed = !whole.empty() && whole.size() <= 6 && allDigits(whole) && fraction.size() <= 3 && allDigits(fraction) &&
                            (point == std::string_view::npos || !fraction.empty());
    if (!wellFormed) src.fail(line, "\"" + std::string(text) + "\" ist keine Zahl (" + what + ").");
    if (negative) src.fail(line, what + " darf nicht negativ sein.");
    double value = 0;
    // from_chars reads the point as decimal separator whatever the locale. Its result needs no
    // check, as the form was settled above.
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (value < min || value > max) {
        const auto show = [](double v) {
            // to_string writes six decimals: "100.000000" loses its zeros and then the point and
            // shows as "100", while 0.05 shows as "0.05".
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.back() == '.') s.pop_back();
            return s;
        };
        src.fail(line, what + " muss zwischen " + show(min) + " und " + show(max) + " liegen, nicht " + std::string(text) + ".");
    }
    return value;
}

double number(const Source& src, const pugi::xml_node& element, const char* name, double min, double max) {
    // A missing attribute reads as empty text and would fail as no number, so callers test for an
    // optional attribute first and leave the default when it is absent.
    return parseNumber(src, src.lineOf(element, name), element.attribute(name).value(), std::string(name) + " an " + tag(element),
                       min, max);
}

template <typename T>
T choice(const Source& src, const pugi::xml_node& element, const char* name,
         std::initializer_list<std::pair<std::string_view, T>> values) {
    // The comparison is exact, case included, so "a4" is no page size. The words passed over are
    // gathered on the way; when none fits, the message can list all the permitted ones.
    const std::string_view text = element.attribute(name).value();
    std::string listed;
    for (const auto& [word, value] : values) {
        if (word == text) return value;
        listed += (listed.empty() ? "" : ", ") + std::string(word);
    }
    src.fail(src.lineOf(element, name),
             "\"" + std::string(text) + "\" ist kein gültiger Wert für " + name + " an " + tag(element) + " (" + listed + ").");
}

bool yesNo(const Source& src, const pugi::xml_node& element, const char* name) {
    return choice<bool>(src, element, name, {{"yes", true}, {"no", false}});
}

Alignment alignment(const Source& src, const pugi::xml_node& element) {
    return choice<Alignment>(src, element, "align",
                             {{"left", Alignment::Left}, {"right", Alignment::Right}, {"center", Alignment::Center}});
}

// A plain text attribute: bounded, without control characters.
std::string plainText(const Source& src, const pugi::xml_node& element, const char* name, bool mayBeEmpty) {
    const std::string_view value = element.attribute(name).value();
    const int line = src.lineOf(element, name);
    if (value.empty() && !mayBeEmpty) src.fail(line, std::string(name) + " an " + tag(element) + " darf nicht leer sein.");
    // size() counts bytes, so an umlaut, two bytes in UTF-8, uses up the limit twice as fast as a
    // plain letter.
    if (value.size() > kMaxTextLength) src.fail(line, std::string(name) + " an " + tag(element) + " ist zu lang.");
    // The cast matters where char is signed: the bytes of UTF-8 characters would be negative there
    // and count as control characters.
    if (std::any_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
        src.fail(line, std::string(name) + " an " + tag(element) + " enthält Steuerzeichen.");
    }
    return std::string(value);
}

FontStyle fontStyle(const Source& src, const pugi::xml_node& element) {
    // What the element doesn't say keeps FontStyle's defaults; lineMm takes a size that is not
    // above 0 as the page's size.
    FontStyle font;
    if (element.attribute("bold")) font.bold = yesNo(src, element, "bold");
    if (element.attribute("font-size")) font.pointSize = number(src, element, "font-size", kMinPointSize, kMaxPointSize);
    return font;
}

// Width and height of the sheet as it lies.
std::pair<double, double> paperMm(const PageLayout& page) {
    // The last branch stands for Letter. A further PageSize would be measured as Letter too until
    // it gets a branch here. Landscape swaps the pair below, so A4 becomes 297 x 210.
    const std::pair<double, double> portrait = page.size == PageSize::A4   ? std::pair{210.0, 297.0}
                                               : page.size == PageSize::A5 ? std::pair{148.0, 210.0}
                                                                           : std::pair{215.9, 279.4};
    return page.orientation == Orientation::Portrait ? portrait : std::pair{portrait.second, portrait.first};
}

PageLayout readPage(const Source& src, const pugi::xml_node& element) {
    checkAttributes(src, element,
                    {"size", "orientation", "margin-left", "margin-right", "margin-top", "margin-bottom", "font", "font-size"});
    PageLayout page;
    page.line = src.lineOf(element);
    if (element.attribute("size")) {
        page.size = choice<PageSize>(src, element, "size", {{"A4", PageSize::A4}, {"A5", PageSize::A5}, {"Letter", PageSize::Letter}});
    }
    if (element.attribute("orientation")) {
        page.orientation = choice<Orientation>(src, element, "orientation",
                                               {{"portrait", Orientation::Portrait}, {"landscape", Orientation::Landscape}});
    }
    const auto margin = [&](const char* name, double& out) {
        // An absent margin keeps the default from PageLayout, and that default counts in the space
        // check below.
        if (element.attribute(name)) out = number(src, element, name, 0, kMaxMarginMm);
    };
    margin("margin-left", page.marginLeftMm);
    margin("margin-right", page.marginRightMm);
    margin("margin-top", page.marginTopMm);
    margin("margin-bottom", page.marginBottomMm);
    if (element.attribute("font")) page.fontFamily = plainText(src, element, "font", false);
    if (element.attribute("font-size")) page.fontPointSize = number(src, element, "font-size", kMinPointSize, kMaxPointSize);

    // Comes after all attributes, because size, orientation and margins work together. Side
    // margins of 74 mm each use up the 148 mm of an upright A5 page and are refused, but leave 62
    // mm when it lies landscape.
    const auto [width, height] = paperMm(page);
    if (page.marginLeftMm + page.marginRightMm >= width || page.marginTopMm + page.marginBottomMm >= height) {
        src.fail(page.line, "Die Ränder von <page> lassen keinen Platz für den Druck.");
    }
    return page;
}

// Splits a line's text into literal parts and placeholders. `starts` gives, for each piece of
// text the line was put together from, where it begins in `text` and on which line.
std::vector<TextPart> splitPlaceholders(const Source& src, const std::string& text,
                                        const std::vector<std::pair<std::size_t, int>>& starts) {
    const auto lineAt = [&](std::size_t pos) {
        std::pair<std::size_t, int> from{0, starts.empty() ? 0 : starts.front().second};
        for (const auto& s : starts) {
            if (s.first <= pos) from = s;
        }
        return from.second + static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(from.first),
                                                         text.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    };
    std::vector<TextPart> parts;
    std::string literal;
    std::size_t literalStart = 0;
    // Has to run before a placeholder is added, so that the parts keep the order of the text. An
    // empty literal adds nothing: "${A}${B}" gives exactly two parts.
    const auto flush = [&] {
        if (!literal.empty()) parts.push_back({false, literal, lineAt(literalStart)});
        literal.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (literal.empty()) literalStart = i;
        // Both characters are used up at once, so "$${x}" becomes the literal "${x}" and no
        // placeholder. compare() clips at the end of the text, and a '$' followed by anything
        // else, or by nothing, stays as it is.
        if (text.compare(i, 2, "$$") == 0) {
            literal += '$';
            i += 2;
        } else if (text.compare(i, 2, "${") == 0) {
            const std::size_t close = text.find('}', i + 2);
            const std::size_t lineEnd = text.find('\n', i + 2);
            // A '}' on a later line does not close the placeholder. On the last line `lineEnd` is
            // npos, which is larger than any position found.
            if (close == std::string::npos || close > lineEnd) src.fail(lineAt(i), "Platzhalter \"${\" ohne schließende \"}\".");
            // In "${Name}" at i = 0 the '}' is at 6, so four characters from position 2 are the
            // name and reading goes on at 7.
            const std::string name = text.substr(i + 2, close - i - 2);
            if (!isValidName(name)) src.fail(lineAt(i), "\"${" + name + "}\" ist kein gültiger Platzhalter.");
            flush();
            parts.push_back({true, name, lineAt(i)});
            i = close + 1;
        } else {
            literal += text[i++];
        }
    }
    flush();
    return parts;
}

TextLine readLine(const Source& src, const pugi::xml_node& element) {
    checkAttributes(src, element, {"align", "bold", "font-size"});
    TextLine line;
    // Kept in the layout because the height check and later messages still need the line after the
    // XML document is gone.
    line.line = src.lineOf(element);
    if (element.attribute("align")) line.align = alignment(src, element);
    line.font = fontStyle(src, element);
    std::vector<std::pair<std::size_t, int>> starts;
    for (pugi::xml_node c = element.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_element) failUnknownElement(src, c, element);
        // A line's text may come in several nodes, such as plain text followed by CDATA; they are
        // joined into one text before placeholders are looked for.
        if (c.type() != pugi::node_pcdata && c.type() != pugi::node_cdata) continue;
        // Uses lineAt and not lineOf: lineOf would jump over leading line breaks, which are still
        // in the text and which splitPlaceholders counts itself, so the lines would come out too
        // high.
        starts.emplace_back(line.text.size(), src.lineAt(c.offset_debug()));
        line.text += c.value();
        if (line.text.size() > kMaxTextLength) src.fail(line.line, "Der Text von <line> ist zu lang.");
    }
    // Unlike plainText, this lets tabs and line breaks through, since element text may run over
    // several lines.
    if (std::any_of(line.text.begin(), line.text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t'; })) {
        src.fail(line.line, "Der Text von <line> enthält Steuerzeichen.");
    }
    line.parts = splitPlaceholders(src, line.text, starts);
    return line;
}

std::vector<TextLine> readLines(const Source& src, const pugi::xml_node& block) {
    checkAttributes(src, block, {});
    std::vector<TextLine> lines;
    for (const pugi::xml_node& c : childElements(src, block)) {
        if (std::string_view(c.name()) != "line") failUnknownElement(src, c, block);
        // Asked before adding, so exactly kMaxLines lines are accepted and the message names the
        // first one too many.
        if (lines.size() == kMaxLines) src.fail(src.lineOf(c), "Mehr als " + std::to_string(kMaxLines) + " Zeilen in " + tag(block) + ".");
        lines.push_back(readLine(src, c));
    }
    return lines;
}

TableColumn readColumn(const Source& src, const pugi::xml_node& element) {
    checkAttributes(src, element, {"field", "caption", "width", "align", "bold", "font-size"});
    TableColumn column;
    column.line = src.lineOf(element);
    for (const char* required : {"field", "width"}) {
        // Asked first, so that a missing attribute is told as missing and not as an invalid name
        // or number.
        if (!element.attribute(required)) src.fail(column.line, "<column> fehlt das Attribut \"" + std::string(required) + "\".");
    }
    column.field = element.attribute("field").value();
    if (!isValidName(column.field)) src.fail(src.lineOf(element, "field"), "\"" + column.field + "\" ist kein gültiger Feldname.");
    // The caption may be missing or empty; both give an empty text.
    column.caption = plainText(src, element, "caption", true);
    const std::string_view width = element.attribute("width").value();
    // A closing '*' makes the width relative: "2.5*" becomes {true, 2.5}, and "40" becomes {false,
    // 40} in mm. "*" alone needs its own case, because the text before the star would be empty and
    // fail as a number.
    if (width == "*") {
        column.width = {true, 1};
    } else if (!width.empty() && width.back() == '*') {
        // With three decimals at most, 0.001 is the smallest value above 0 that can be written, so
        // the lower limit refuses just zero.
        column.width = {true, parseNumber(src, src.lineOf(element, "width"), width.substr(0, width.size() - 1),
                                          "width an <column>", 0.001, kMaxRelativeWidth)};
    } else {
        column.width = {false, number(src, element, "width", 0.1, kMaxColumnMm)};
    }
    if (element.attribute("align")) column.align = alignment(src, element);
    column.font = fontStyle(src, element);
    return column;
}

std::vector<TableColumn> readTable(const Source& src, const pugi::xml_node& table) {
    checkAttributes(src, table, {});
    std::vector<TableColumn> columns;
    for (const pugi::xml_node& c : childElements(src, table)) {
        if (std::string_view(c.name()) != "column") failUnknownElement(src, c, table);
        if (columns.size() == kMaxColumns) src.fail(src.lineOf(c), "Mehr als " + std::to_string(kMaxColumns) + " Spalten in <table>.");
        columns.push_back(readColumn(src, c));
    }
    // Every layout that gets through the reader therefore has at least one column.
    if (columns.empty()) src.fail(src.lineOf(table), "<table> hat keine Spalte.");
    return columns;
}

GroupStyles readGroups(const Source& src, const pugi::xml_node& groups) {
    checkAttributes(src, groups, {});
    GroupStyles styles;
    styles.line = src.lineOf(groups);
    // The views point at names inside the XML document, which outlives this function.
    std::vector<std::string_view> seen;
    for (const pugi::xml_node& c : childElements(src, groups)) {
        const std::string_view name = c.name();
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            src.fail(src.lineOf(c), tag(c) + " steht mehrmals in <groups>.");
        }
        if (name == "begin") {
            checkAttributes(src, c, {"gap"});
            if (c.attribute("gap")) styles.beginGapMm = number(src, c, "gap", 0, kMaxGapMm);
        } else if (name == "line") {
            checkAttributes(src, c, {"thickness"});
            // A gap may be 0, but a rule needs some thickness, so its range starts above 0.
            if (c.attribute("thickness")) styles.ruleThicknessMm = number(src, c, "thickness", 0.05, kMaxRuleMm);
        } else if (name == "header") {
            checkAttributes(src, c, {"gap"});
            if (c.attribute("gap")) styles.headerGapMm = number(src, c, "gap", 0, kMaxGapMm);
        } else {
            failUnknownElement(src, c, groups);
        }
        // childElements also refuses text, so "<line>abc</line>" fails inside this call although
        // it has no child element.
        if (!childElements(src, c).empty()) failUnknownElement(src, childElements(src, c).front(), c);
        seen.push_back(name);
    }
    return styles;
}

// The columns given in mm must fit between the page's side margins.
void checkTableWidth(const Source& src, const ReportLayout& layout) {
    const PageLayout& page = layout.page;
    // On upright A4 with side margins of 20 mm the room is 170 mm: fixed columns of 100 and 70
    // fit, 100 and 71 do not.
    const double room = paperMm(page).first - page.marginLeftMm - page.marginRightMm;
    double used = 0;
    for (const TableColumn& c : layout.columns) {
        // Relative columns are left out of the sum, so they are accepted even where the fixed ones
        // fill the room.
        if (!c.width.relative) used += c.width.value;
    }
    // The small allowance absorbs rounding from adding decimals, so columns that fill the room
    // exactly are not refused.
    if (used > room + 1e-9) {
        src.fail(layout.tableLine, "Die Spalten von <table> sind breiter als der Platz zwischen den Rändern (" +
                                       std::to_string(static_cast<int>(used)) + " mm > " + std::to_string(static_cast<int>(room)) + " mm).");
    }
}

// A point is 1/72 inch and an inch 25.4 mm: 12 points come to 12 * 25.4 / 72 = 4.23 mm, which
// kLineEm scales to the line's height.
double lineMm(const PageLayout& page, const FontStyle& font) {
    return (font.pointSize > 0 ? font.pointSize : page.fontPointSize) * kLineEm * 25.4 / 72;
}

// A page must hold what every page repeats and one row below it. Names the first line of the file
// whose part no longer fits.
void checkPageHeight(const Source& src, const ReportLayout& layout) {
    const PageLayout& page = layout.page;
    const double room = paperMm(page).second - page.marginTopMm - page.marginBottomMm;
    double used = 0;
    // Keeps a running sum. The parts must be added from the top of the page down, because the line
    // given with the part that first exceeds the room is the one the message names.
    const auto add = [&](double mm, int line) {
        used += mm;
        if (used > room + 1e-9) {
            src.fail(line, PageHeightError(used, room));
        }
    };
    const auto addLines = [&](const std::vector<TextLine>& lines) {
        for (const TextLine& line : lines) add(lineMm(page, line.font), line.line);
    };
    addLines(layout.header);
    // The gap counts only between two blocks that both have lines, and is charged to the first
    // line of the lower one.
    if (!layout.employee.empty() && !layout.header.empty()) add(kBlockGapMm, layout.employee.front().line);
    addLines(layout.employee);
    // The size 0 makes lineMm reckon the captions at the page's font size, whatever sizes the
    // columns have.
    const FontStyle bold{true, 0};
    double row = 0;
    // The row is as high as the largest font among its columns.
    for (const TableColumn& column : layout.columns) row = std::max(row, lineMm(page, column.font));
    const double captions = lineMm(page, bold) + kRowPaddingMm + kCaptionRuleMm;
    // Captions and one row are added as a single part, so either one failing to fit is told at the
    // table's line. The gap above falls away when neither header nor employee block has lines.
    add((layout.header.empty() && layout.employee.empty() ? 0 : kBlockGapMm) + captions + row + kRowPaddingMm,
        layout.tableLine);
    if (!layout.footer.empty()) add(kBlockGapMm, layout.footer.front().line);
    addLines(layout.footer);
}

std::string parseErrorText(pugi::xml_parse_status status) {
    switch (status) {
        case pugi::status_end_element_mismatch:
            return "Ein Element ist nicht oder falsch geschlossen.";
        case pugi::status_bad_attribute:
            return "Ein Attribut ist fehlerhaft.";
        case pugi::status_bad_start_element:
        case pugi::status_bad_end_element:
        case pugi::status_unrecognized_tag:
            return "Ein Element ist fehlerhaft.";
        case pugi::status_no_document_element:
            return "Die Layoutdatei enthält kein Element.";
        // Parse failures without a case above, such as a broken comment, get this general
        // sentence; the line still comes from the parser's offset.
        default:
            return "Die Layoutdatei ist kein gültiges XML.";
    }
}

ReportLayout readLayout(std::string_view bytes) {
    const Source src(bytes);
    // The offset equal to the limit is the first byte too many, so the message names the line
    // where the file outgrows it.
    if (bytes.size() > kMaxLayoutFileBytes) {
        src.fail(src.lineAt(static_cast<std::ptrdiff_t>(kMaxLayoutFileBytes)),
                 "Die Layoutdatei ist größer als " + std::to_string(kMaxLayoutFileBytes / 1024) + " KiB.");
    }
    if (bytes.empty()) src.fail(1, "Die Layoutdatei ist leer.");
    src.refuseControlReferences();

    pugi::xml_document doc;
    // UTF-8 as given: no conversion, so pugixml's offsets are offsets into `bytes`.
    const pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) src.fail(src.lineAt(parsed.offset), parseErrorText(parsed.status));

    pugi::xml_node root;
    for (pugi::xml_node c = doc.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) src.fail(src.lineOf(c), "Unerwarteter Text außerhalb von <report>.");
        if (c.type() != pugi::node_element) continue;
        // pugixml accepts several elements at the top level, so the rule of a single root is kept
        // here.
        if (root) src.fail(src.lineOf(c), "Nach <report> steht ein weiteres Element " + tag(c) + ".");
        root = c;
    }
    if (!root) src.fail(1, "Die Layoutdatei enthält kein Element.");
    if (std::string_view(root.name()) != "report") {
        src.fail(src.lineOf(root), "Unbekanntes Element " + tag(root) + "; erwartet wird <report>.");
    }
    checkAttributes(src, root, {"version"});
    // Compares the text and not a number: "1.0" is refused, and so is a missing version, which
    // reads as empty.
    if (std::string_view(root.attribute("version").value()) != "1") {
        src.fail(src.lineOf(root, "version"), "<report> braucht version=\"1\".");
    }

    ReportLayout layout;
    // The parts may stand in any order in the file, but each at most once.
    std::vector<std::string_view> seen;
    for (const pugi::xml_node& c : childElements(src, root)) {
        const std::string_view name = c.name();
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) src.fail(src.lineOf(c), tag(c) + " steht mehrmals in <report>.");
        if (name == "page") {
            layout.page = readPage(src, c);
            if (!childElements(src, c).empty()) failUnknownElement(src, childElements(src, c).front(), c);
        } else if (name == "header") {
            layout.header = readLines(src, c);
        } else if (name == "employee") {
            layout.employee = readLines(src, c);
        } else if (name == "table") {
            layout.tableLine = src.lineOf(c);
            layout.columns = readTable(src, c);
        } else if (name == "groups") {
            layout.groups = readGroups(src, c);
        } else if (name == "footer") {
            layout.footer = readLines(src, c);
        } else {
            failUnknownElement(src, c, root);
        }
        seen.push_back(name);
    }
    // Lines count from 1, so a line still at 0 means that the element did not come.
    if (layout.page.line == 0) src.fail(src.lineOf(root), "<report> fehlt <page>.");
    if (layout.tableLine == 0) src.fail(src.lineOf(root), "<report> fehlt <table>.");
    // Both checks wait until here because <table> or <footer> may stand before <page>, and they
    // need its margins and font size.
    checkTableWidth(src, layout);
    checkPageHeight(src, layout);
    return layout;
}

void checkLines(const std::vector<TextLine>& lines, std::span<const std::string> knownVariables, std::vector<std::string>& errors) {
    for (const TextLine& line : lines) {
        for (const TextPart& part : line.parts) {
            // The page number is accepted without being among the known variables, so callers need
            // not list it.
            if (!part.isVariable || part.text == kPageNumberVariable) continue;
            if (std::find(knownVariables.begin(), knownVariables.end(), part.text) == knownVariables.end()) {
                errors.push_back("Zeile " + std::to_string(part.line) + ": Unbekannte Variable ${" + part.text + "}.");
            }
        }
    }
}

}  // namespace

std::optional<ReportLayout> ReadReportLayout(std::string_view bytes, std::string* error) {
    try {
        return readLayout(bytes);
    } catch (const LayoutError& e) {
        // Callers may pass null when they don't want the text. On success *error is left as it
        // was, which is why SetPrinterToDefault clears its text beforehand.
        if (error) *error = e.text;
        return std::nullopt;
    }
}

std::string PageHeightError(double usedMm, double roomMm) {
    // The used height is rounded up and the room down, so the two numbers don't look equal: 250.2
    // against 250 reads "251 mm > 250 mm".
    return "Kopf, Dienstnehmerblock, Spaltenüberschriften, eine Zeile und Fußzeile passen nicht in die Druckhöhe der "
           "Seite (" + std::to_string(static_cast<int>(std::ceil(usedMm))) + " mm > " +
           std::to_string(static_cast<int>(roomMm)) + " mm).";
}

std::optional<ReportLayout> ReadReportLayoutFile(const std::filesystem::path& path, std::string* error) {
    const std::string name = path.filename().string();
    const auto fail = [&](const std::string& text) {
        if (error) *error = text;
        return std::nullopt;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // Asked before `ec`, so that a missing file gets its own message. The error_code overload
    // keeps a failing status from throwing.
    if (status.type() == std::filesystem::file_type::not_found) return fail("Die Layoutdatei \"" + path.string() + "\" fehlt.");
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory can be opened as a stream, so the file type is tested as well
    // as the stream.
    if (ec || !std::filesystem::is_regular_file(status) || !in) {
        return fail("Die Layoutdatei \"" + path.string() + "\" kann nicht gelesen werden.");
    }
    // One byte past the limit is enough for the reader to refuse the file, naming the line.
    std::string bytes(kMaxLayoutFileBytes + 1, '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets eof and fail, which is normal here; only bad() means a
    // read error. gcount then tells how many bytes really came.
    if (in.bad()) return fail("Die Layoutdatei \"" + path.string() + "\" kann nicht gelesen werden.");
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    std::optional<ReportLayout> layout = ReadReportLayout(bytes, error);
    // Puts the file name before the reader's text, as in "name, Zeile 3: ...". The messages from
    // `fail` above carry the path already.
    if (!layout && error) *error = name + ", " + *error;
    return layout;
}

std::vector<std::string> CheckReportLayout(const ReportLayout& layout, std::span<const std::string> knownVariables,
                                           std::span<const std::string> knownFields) {
    // An empty result means that all names are known. Otherwise the findings come in the order
    // header, employee block, columns, footer, which need not be the order of their lines in the
    // file.
    std::vector<std::string> errors;
    checkLines(layout.header, knownVariables, errors);
    checkLines(layout.employee, knownVariables, errors);
    for (const TableColumn& column : layout.columns) {
        if (std::find(knownFields.begin(), knownFields.end(), column.field) == knownFields.end()) {
            errors.push_back("Zeile " + std::to_string(column.line) + ": Unbekanntes Feld \"" + column.field + "\".");
        }
    }
    checkLines(layout.footer, knownVariables, errors);
    return errors;
}

}  // namespace platform::report
