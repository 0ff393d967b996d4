/*
 * Parses an XML text into a table of element positions and keeps that table in step with the text
 * while elements are inserted. Load passes its bytes through LoadBytes to SetDocument, and
 * ParseElement then recurses through the text, taking tokens from FindToken and entries from
 * NewPos. Entry 0 is no element but the parent of the top-level one, so index 0 means "none" for a
 * child, sibling or current element. Navigation moves only indices and a level count; names and
 * texts are cut from the document on request. An insertion links its new entry first and then
 * shifts the positions behind it.
 */
#include "payroll_app/wage_slips/CIFXml.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <limits>
#include <new>
#include <system_error>

#include "platform/ui/FileReplace.h"

namespace {

// Positions are 32-bit; half the range leaves room for what a writer inserts.
constexpr std::size_t kMaxDocument = std::numeric_limits<std::int32_t>::max() / 2;

std::int32_t Length(std::string_view text) { return static_cast<std::int32_t>(text.size()); }

}  // namespace

// Parsing an empty text sets up entry 0, which FindElement and AddElement read without asking
// whether the table has entries.
CIFXml::CIFXml() { SetDocument({}); }

// ---------------------------------------------------------------------------------------------
// Reading

bool CIFXml::FindChar(std::int32_t& pos, char c) const {
    while (pos < Size() && m_strDoc[static_cast<std::size_t>(pos)] != c) ++pos;
    // On a miss pos is left at Size(), which serves as the end of an unclosed string and as nNext
    // of an element with no tag behind it.
    return pos < Size();
}

std::int32_t CIFXml::FindText(std::int32_t from, std::string_view what) const {
    if (from > Size()) return -1;
    const std::size_t found = m_strDoc.find(what, static_cast<std::size_t>(from));
    return found == std::string::npos ? -1 : static_cast<std::int32_t>(found);
}

// Skips white space, then takes a quoted string, a run of ordinary characters or one separator.
// Starting behind the '<' of "</Name >", successive calls give "/", "Name" and ">". The caller
// sets nNext once; each call leaves it behind the token just read.
bool CIFXml::FindToken(TokenPos& token) const {
    static constexpr std::string_view kWhiteSpace = " \t\n\r";
    static constexpr std::string_view kSeparators = "<>=\\/?!";
    const auto at = [this](std::int32_t pos) { return m_strDoc[static_cast<std::size_t>(pos)]; };
    std::int32_t pos = token.nNext;
    while (pos < Size() && kWhiteSpace.find(at(pos)) != std::string_view::npos) ++pos;
    token.bIsString = false;
    if (pos >= Size()) {
        // An empty range, nR one below nL, for which GetTokenText gives an empty text.
        token.nL = token.nNext = pos;
        token.nR = pos - 1;
        return false;
    }
    if (at(pos) == '"') {
        // The range leaves out the quotes: for "ab" with its opening quote at 10, nL is 11, nR is
        // 12 and nNext becomes 14.
        token.nL = ++pos;
        FindChar(pos, '"');
        token.nR = pos - 1;
        if (pos < Size()) ++pos;
        token.bIsString = true;
    } else {
        token.nL = pos;
        while (pos < Size() && kSeparators.find(at(pos)) == std::string_view::npos &&
               kWhiteSpace.find(at(pos)) == std::string_view::npos) {
            ++pos;
        }
        if (pos == token.nL) ++pos;  // a separator is a token of its own
        token.nR = pos - 1;
    }
    token.nNext = pos;
    return true;
}

std::string_view CIFXml::GetTokenText(const TokenPos& token) const {
    if (token.nR < token.nL) return {};
    return std::string_view(m_strDoc).substr(static_cast<std::size_t>(token.nL),
                                             static_cast<std::size_t>(token.nR - token.nL + 1));
}

std::int32_t CIFXml::NewPos() {
    // Grows by half, and by at least one: 8 entries become 12, then 18. The resize may move the
    // table, so no reference to an entry may be held across a call.
    if (static_cast<std::size_t>(m_iPosFree) >= m_aPos.size()) {
        m_aPos.resize(static_cast<std::size_t>(std::max(m_iPosFree + m_iPosFree / 2, m_iPosFree + 1)));
    }
    // The slot may still hold positions from an entry that was given back or from an earlier
    // document.
    m_aPos[static_cast<std::size_t>(m_iPosFree)] = ElemPos{};
    return m_iPosFree++;
}

std::int32_t CIFXml::ParseError(const char* format, std::string_view name) {
    std::string text = format;
    if (const std::size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
    m_strError = std::move(text);
    return -1;
}

bool CIFXml::SetDocument(std::string_view text) {
    // The free index and the current indices refer to the old table and start over; entry 0 is
    // never handed out.
    m_iPosFree = 1;
    m_iPos = m_iPosChild = 0;
    m_nLevel = 0;
    m_strError.clear();
    // Checked before the text is taken: a text past the limit is neither copied nor indexed.
    if (text.size() > kMaxDocument) {
        m_strDoc.clear();
        m_aPos.assign(8, ElemPos{});
        m_strError = "Document too large";
        return false;
    }
    m_strDoc.assign(text);
    // One entry per 64 bytes plus 8, so 6400 bytes give 108; NewPos adds more where elements are
    // denser.
    m_aPos.resize(std::max(m_aPos.size(), text.size() / 64 + 8));
    m_aPos[0] = ElemPos{};
    if (!m_strDoc.empty()) {
        const std::int32_t root = ParseElement(0, 1);
        // A result of 0, from a text whose first tag is an end tag, fails like -1 but leaves the
        // error message empty.
        if (root > 0) {
            m_aPos[0] = ElemPos{};
            m_aPos[0].iElemChild = root;
            m_iPos = m_iPosChild = 0;
            m_nLevel = 0;
            return true;
        }
    }
    // A failed parse keeps the text but no elements, so FindElement finds nothing and AddElement
    // can start a new document.
    m_aPos[0] = ElemPos{};
    m_iPosFree = 1;
    return false;
}

// Returns the element's index, 0 when an end tag stands where an element should, -1 on error.
// The parent's end-tag start serves as its cursor while its children are parsed.
std::int32_t CIFXml::ParseElement(std::int32_t iPosParent, int nesting) {
    // Taken before it is known whether an element follows; fail and the end-tag return give it
    // back.
    const std::int32_t iPos = NewPos();
    m_aPos[static_cast<std::size_t>(iPos)].iElemParent = iPosParent;
    auto& doc = m_strDoc;
    // Looks the entry up by index each time, because the recursive calls run NewPos, which may
    // move the table.
    const auto pos = [this](std::int32_t i) -> ElemPos& { return m_aPos[static_cast<std::size_t>(i)]; };
    const auto at = [&doc](std::int32_t i) { return doc[static_cast<std::size_t>(i)]; };
    const auto fail = [this, iPos](const char* format, std::string_view name = {}) {
        m_iPosFree = iPos;
        return ParseError(format, name);
    };

    std::int32_t cursor = pos(iPosParent).nEndL;
    std::string_view name;
    std::int32_t startTagEnd = -1;
    while (startTagEnd < 0) {
        if (!FindChar(cursor, '<')) return fail("Element tag not found");
        pos(iPos).nStartL = cursor;
        // If this '<' turns out to open the parent's end tag, the parent finds its nEndL already
        // on it.
        pos(iPosParent).nEndL = cursor;
        TokenPos token;
        token.nNext = cursor + 1;
        if (!FindToken(token)) return fail("Abrupt end within tag");
        if (token.bIsString) return fail("Tag starts with quote");
        const char first = at(token.nL);
        if (first == '/') {
            m_iPosFree = iPos;
            return 0;
        }
        // A comment or CDATA section may contain a '>', so each is searched for its own closing
        // mark.
        std::string_view close = ">";
        if (first == '?') close = "?>";
        if (first == '!' && token.nL + 1 < Size()) {
            if (at(token.nL + 1) == '[') close = "]]>";
            if (at(token.nL + 1) == '-') close = "-->";
        }
        const std::int32_t end = FindText(token.nL + 1, close);
        if (end < 0) return fail("End of tag not found");
        if (first == '?' || first == '!') {
            cursor = end + Length(close);  // declarations, comments, CDATA: passed over
            continue;
        }
        // The top-level element has nesting 1. The test comes after the end-tag return, so an
        // element at the limit can still be closed.
        if (nesting > kMaxNesting) return fail("Element nesting too deep");
        name = GetTokenText(token);
        startTagEnd = end;
    }

    pos(iPos).nStartR = startTagEnd;
    // For "<P/>" at 0, nEndL is 2 while nStartR and nEndR are both 3; HasContent knows an empty
    // element by that adjacency.
    if (at(startTagEnd - 1) == '/') {
        pos(iPos).nEndL = startTagEnd - 1;
        pos(iPos).nEndR = startTagEnd;
    } else {
        pos(iPos).nEndL = startTagEnd + 1;
        std::int32_t last = 0;
        for (;;) {
            const std::int32_t child = ParseElement(iPos, nesting + 1);
            if (child < 0) return -1;
            if (child == 0) break;
            if (last != 0) {
                pos(last).iElemNext = child;
            } else {
                pos(iPos).iElemChild = child;
            }
            last = child;
            // Moves the cursor behind the child's '>', where the next call starts looking.
            pos(iPos).nEndL = pos(child).nEndR + 1;
        }
        std::int32_t endTag = pos(iPos).nEndL;
        if (!FindChar(endTag, '<')) return fail("End tag of %s element not found", name);
        pos(iPos).nEndL = endTag;
        TokenPos token;
        token.nNext = endTag + 1;
        if (!FindToken(token) || token.bIsString || at(token.nL) != '/') {
            return fail("Expecting end tag of element %s", name);
        }
        if (!FindToken(token)) return fail("End tag not completed for element %s", name);
        if (token.bIsString || GetTokenText(token) != name) return fail("End tag does not correspond to %s", name);
        // Anything between the name and the '>' is passed over.
        do {
            if (!FindToken(token)) return fail("End tag not completed for element %s", name);
        } while (token.bIsString || at(token.nL) != '>');
        pos(iPos).nEndR = token.nL;
    }
    std::int32_t next = pos(iPos).nEndR;
    // Stops at the next '<', be it a sibling, a comment or the parent's end tag, or at the end of
    // the text. InsertElement puts a following sibling there, behind any line break.
    FindChar(next, '<');
    pos(iPos).nNext = next;
    return iPos;
}

// An empty document that says why: the file or text was past the limit, or the memory ran out.
bool CIFXml::TooLarge() {
    // SetDocument clears the message, so it is set afterwards.
    SetDocument({});
    m_strError = "Document too large";
    return false;
}

bool CIFXml::LoadBytes(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    try {
        std::string text;
        text.reserve(bytes.size() + bytes.size() / 16);
        for (const char c : bytes) {
            // "a\n\nb" becomes "a\r\n\r\nb", while an existing "\r\n" stays as it is.
            if (c == '\n' && (text.empty() || text.back() != '\r')) text += '\r';
            text += c;
        }
        // The size limit is tested on the final text, since the added CRs may push it past the
        // limit.
        return SetDocument(text);
    } catch (const std::bad_alloc&) {
        return TooLarge();
    }
}

bool CIFXml::Load(const std::filesystem::path& path) {
    std::error_code ec;
    // Failing to open or read the file leaves the document already held untouched, whereas
    // TooLarge empties it.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // The size first: a file past the limit is refused before a byte of it is held.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxDocument) return TooLarge();
    try {
        std::string bytes(ec ? 0 : static_cast<std::size_t>(size), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        // What lies past the size the file had when asked (it grew meanwhile, or the size was
        // unknown) is read in blocks, no further than one past the limit either.
        std::array<char, 1 << 16> block;
        // A short first read has already put the stream in its end state and the loop is skipped;
        // after a full one it runs until a read comes up short.
        while (in && bytes.size() <= kMaxDocument) {
            in.read(block.data(), static_cast<std::streamsize>(block.size()));
            bytes.append(block.data(), static_cast<std::size_t>(in.gcount()));
        }
        // Reaching the end sets only eof and fail; bad marks a real read error, after which a
        // partial text must not be parsed.
        if (in.bad()) return false;
        if (bytes.size() > kMaxDocument) return TooLarge();
        return LoadBytes(bytes);
    } catch (const std::bad_alloc&) {
        return TooLarge();
    }
}

bool CIFXml::Save(const std::filesystem::path& path) const {
    return platform::ui::replaceFileContents(path, m_strDoc);
}

// ---------------------------------------------------------------------------------------------
// Navigation

std::string CIFXml::GetTagName(std::int32_t iPos) const {
    if (iPos <= 0) return {};
    TokenPos token;
    // The table holds no names; the name is the token behind the '<'.
    token.nNext = m_aPos[static_cast<std::size_t>(iPos)].nStartL + 1;
    if (!FindToken(token)) return {};
    return std::string(GetTokenText(token));
}

bool CIFXml::Matches(std::int32_t iPos, std::string_view name) const {
    return name.empty() || GetTagName(iPos) == name;
}

bool CIFXml::HasContent(std::int32_t iPos) const {
    const ElemPos& e = m_aPos[static_cast<std::size_t>(iPos)];
    // With an end tag, nEndL lies behind nStartR, so the two sides cannot be equal: "<P></P>"
    // compares 2 with 4.
    return e.nStartR != e.nEndL + 1;
}

bool CIFXml::FindElement(std::string_view name) {
    // Starts at the top-level element or behind the current one, so repeated calls walk along one
    // level. A miss leaves the current element unchanged.
    std::int32_t i = m_iPos != 0 ? m_aPos[static_cast<std::size_t>(m_iPos)].iElemNext : m_aPos[0].iElemChild;
    for (; i != 0; i = m_aPos[static_cast<std::size_t>(i)].iElemNext) {
        if (Matches(i, name)) {
            m_iPos = i;
            m_iPosChild = 0;
            return true;
        }
    }
    return false;
}

bool CIFXml::FindChildElement(std::string_view name) {
    if (m_iPos == 0) FindElement();
    if (m_iPos == 0 || !HasContent(m_iPos)) return false;
    std::int32_t i = m_iPosChild != 0 ? m_aPos[static_cast<std::size_t>(m_iPosChild)].iElemNext
                                      : m_aPos[static_cast<std::size_t>(m_iPos)].iElemChild;
    for (; i != 0; i = m_aPos[static_cast<std::size_t>(i)].iElemNext) {
        if (Matches(i, name)) {
            m_iPosChild = i;
            return true;
        }
    }
    return false;
}

// Makes the current child, or the first one if none is chosen, the current element. LeaveElement
// turns it back into the current child, so the next FindChildElement goes on behind it.
bool CIFXml::EnterElement() {
    if (m_iPosChild == 0) FindChildElement();
    if (m_iPosChild == 0) return false;
    m_iPos = m_iPosChild;
    ++m_nLevel;
    m_iPosChild = 0;
    return true;
}

bool CIFXml::LeaveElement() {
    // At level 0 only entry 0 lies above, and that is no element to go to.
    if (m_iPos == 0 || m_nLevel <= 0) return false;
    m_iPosChild = m_iPos;
    m_iPos = m_aPos[static_cast<std::size_t>(m_iPos)].iElemParent;
    --m_nLevel;
    return true;
}

std::string CIFXml::GetElementText(std::int32_t iPos) const {
    if (iPos <= 0) return {};
    const ElemPos& e = m_aPos[static_cast<std::size_t>(iPos)];
    // An element with child elements gives an empty text, even if there is text between them.
    if (e.iElemChild != 0 || !HasContent(iPos)) return {};
    TokenPos token;
    token.nNext = e.nStartR + 1;
    static constexpr std::string_view kCData = "![CDATA[";
    if (FindToken(token) && !token.bIsString && m_strDoc[static_cast<std::size_t>(token.nL)] == '<' &&
        std::string_view(m_strDoc).substr(static_cast<std::size_t>(token.nL) + 1, kCData.size()) == kCData &&
        e.nEndL - token.nL > 11) {
        // The opening mark has 9 characters and the closing one 3, hence at least 12. In
        // "<A><![CDATA[x<y]]></A>" nL is 3, the content starts at 12 and close is 15, so "x<y" is
        // returned, with no entities replaced.
        const std::int32_t close = FindText(token.nL + 9, "]]>");
        if (close >= 0 && close + 3 <= e.nEndL) {
            return m_strDoc.substr(static_cast<std::size_t>(token.nL) + 9, static_cast<std::size_t>(close - token.nL - 9));
        }
    }
    return UnescapeText(e.nStartR + 1, e.nEndL);
}

// ---------------------------------------------------------------------------------------------
// Entities

namespace {
struct Entity {
    std::string_view name;  // after the ampersand
    char c;
};
constexpr Entity kEntities[] = {{"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
}  // namespace

// A zero byte ends the text, as in LoadBytes. InsertElement passes false, since quotes need no
// replacing in element text.
std::string CIFXml::EscapeText(std::string_view text, bool forAttribute) {
    text = text.substr(0, text.find('\0'));
    std::string out;
    out.reserve(text.size() + text.size() / 10 + 7);
    for (const char c : text) {
        switch (c) {
        case '<': out += "&lt;"; break;
        case '&': out += "&amp;"; break;
        case '>': out += "&gt;"; break;
        case '\'': out += forAttribute ? "&apos;" : "'"; break;
        case '"': out += forAttribute ? "&quot;" : "\""; break;
        default: out += c;
        }
    }
    return out;
}

// Works in one pass and does not look again at a character it has produced: "&amp;lt;" becomes
// "&lt;" and not '<'.
std::string CIFXml::UnescapeText(std::int32_t from, std::int32_t to) const {
    const std::string_view doc(m_strDoc);
    std::string out;
    out.reserve(static_cast<std::size_t>(std::max(0, to - from)));
    std::size_t i = static_cast<std::size_t>(from);
    const std::size_t end = static_cast<std::size_t>(std::max(from, to));
    while (i < end) {
        if (doc[i] != '&') {
            out += doc[i++];
            continue;
        }
        bool replaced = false;
        for (const Entity& e : kEntities) {
            if (i + 1 + e.name.size() <= end && doc.substr(i + 1, e.name.size()) == e.name) {
                out += e.c;
                i += 1 + e.name.size();
                replaced = true;
                break;
            }
        }
        // An ampersand that starts none of the five stays, so "&#65;" comes back unchanged.
        if (!replaced) out += doc[i++];
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Writing

bool CIFXml::AddElement(std::string_view name, std::string_view text) {
    const std::int32_t parent = m_iPos != 0 ? m_aPos[static_cast<std::size_t>(m_iPos)].iElemParent : 0;
    m_iPosChild = 0;
    if (parent == 0) {
        // A document has one top-level element, so a second is refused.
        if (m_aPos[0].iElemChild != 0) return false;
        // Drops what a failed parse may have left; nEndL of entry 0 is 0, so the element is
        // written at the start.
        m_strDoc.clear();
    }
    const std::int32_t n = InsertElement(parent, m_iPos, name, text);
    if (n == 0) return false;
    m_iPos = n;
    return true;
}

bool CIFXml::AddChildElement(std::string_view name, std::string_view text) {
    if (m_iPos == 0) return false;
    // Without a current child the new one goes last, otherwise directly behind the current one. As
    // it then becomes current, repeated calls append in order without walking the chain again.
    if (m_iPosChild == 0) {
        std::int32_t last = m_aPos[static_cast<std::size_t>(m_iPos)].iElemChild;
        while (last != 0 && m_aPos[static_cast<std::size_t>(last)].iElemNext != 0) {
            last = m_aPos[static_cast<std::size_t>(last)].iElemNext;
        }
        m_iPosChild = last;
    }
    const std::int32_t n = InsertElement(m_iPos, m_iPosChild, name, text);
    if (n == 0) return false;
    m_iPosChild = n;
    return true;
}

// Returns the new entry, or 0 when the text would outgrow the 32-bit positions.
std::int32_t CIFXml::InsertElement(std::int32_t iPosParent, std::int32_t iPosBefore, std::string_view name,
                                   std::string_view text) {
    const std::string escaped = EscapeText(text, false);
    std::string element = "<" + std::string(name);
    element += escaped.empty() ? "/>\r\n" : ">" + escaped + "</" + std::string(name) + ">\r\n";
    const std::string parentName = GetTagName(iPosParent);
    // Tested before table or text is touched, so a refusal changes neither. The 8 covers the five
    // characters that opening an empty parent adds besides its name.
    if (m_strDoc.size() + element.size() + parentName.size() + 8 > kMaxDocument) return 0;

    const std::int32_t n = NewPos();
    const auto pos = [this](std::int32_t i) -> ElemPos& { return m_aPos[static_cast<std::size_t>(i)]; };
    ElemPos e;
    e.iElemParent = iPosParent;
    std::int32_t insertAt = 0;
    std::int32_t replaced = 0;
    std::string inserted = element;
    std::int32_t offset = 0;  // of the element within the inserted text
    bool opening = false;
    if (iPosBefore != 0) {
        // The predecessor's nNext needs no change, as the new element starts exactly there.
        insertAt = pos(iPosBefore).nNext;
        e.iElemNext = pos(iPosBefore).iElemNext;
        pos(iPosBefore).iElemNext = n;
    } else {
        const std::int32_t first = pos(iPosParent).iElemChild;
        if (first != 0) {
            insertAt = pos(first).nStartL;
            e.iElemNext = first;
        } else if (iPosParent != 0 && !HasContent(iPosParent)) {
            // "<P/>" becomes "<P>", a line break, the element and "</P>" in place of the '/'.
            opening = true;
            // With "<P/>" at 0 and a new empty X, 12 characters replace the '/' at 2. X starts at
            // 5, behind the 3 of offset, and the old '>' moves from 3 to 14, where it closes
            // "</P>".
            insertAt = pos(iPosParent).nEndL;
            replaced = 1;
            inserted = ">\r\n" + element + "</" + parentName;
            offset = 3;
        } else {
            insertAt = pos(iPosParent).nEndL;
        }
        pos(iPosParent).iElemChild = n;
    }
    const std::int32_t base = insertAt + offset;
    const std::int32_t nameLength = Length(name);
    e.nStartL = base;
    if (escaped.empty()) {
        e.nEndL = base + 1 + nameLength;
        e.nStartR = e.nEndL + 1;
        e.nEndR = e.nStartR;
    } else {
        // These sums must match the markup built above: "<X>ab</X>" at base 0 gives nStartR 2,
        // nEndL 5 and nEndR 8.
        e.nStartR = base + 1 + nameLength;
        e.nEndL = e.nStartR + 1 + Length(escaped);
        e.nEndR = e.nEndL + 2 + nameLength;
    }
    // Behind the '>' and the CR LF that ends each inserted element.
    e.nNext = e.nEndR + 3;
    pos(n) = e;
    ReplaceText(insertAt, replaced, inserted);
    // The walk follows the parent and sibling links, so n must be linked by now. Its own positions
    // are final and are not moved.
    ShiftPositions(n, Length(inserted) - replaced);
    // Has to follow the shift, which has also moved the parent's nEndL. For the "<P/>" above,
    // nStartR becomes 2 and nEndL 11, while the shifted nEndR is already right.
    if (opening) {
        pos(iPosParent).nStartR = insertAt;
        pos(iPosParent).nEndL = base + Length(element);
    }
    return n;
}

void CIFXml::ReplaceText(std::int32_t pos, std::int32_t count, std::string_view text) {
    // Both values are forced into the document, because std::string::replace throws for a position
    // past the end.
    pos = std::clamp(pos, 0, Size());
    count = std::clamp(count, 0, Size() - pos);
    m_strDoc.replace(static_cast<std::size_t>(pos), static_cast<std::size_t>(count), text);
}

// Everything after iPos in document order moves by delta; its ancestors keep their start tags
// and move only their end tags and next. Walks without recursion.
void CIFXml::ShiftPositions(std::int32_t iPos, std::int32_t delta) {
    const auto pos = [this](std::int32_t i) -> ElemPos& { return m_aPos[static_cast<std::size_t>(i)]; };
    // Visits root and all below it: down to the first child, else on to the next sibling, else up
    // until an entry has one. The siblings of root are left to the outer loop.
    const auto shiftSubtree = [&](std::int32_t root) {
        std::int32_t i = root;
        for (;;) {
            ElemPos& e = pos(i);
            e.nStartL += delta;
            e.nStartR += delta;
            e.nEndL += delta;
            e.nEndR += delta;
            e.nNext += delta;
            if (e.iElemChild != 0) {
                i = e.iElemChild;
                continue;
            }
            while (i != root && pos(i).iElemNext == 0) i = pos(i).iElemParent;
            if (i == root) return;
            i = pos(i).iElemNext;
        }
    };
    for (std::int32_t i = iPos; i != 0;) {
        // Later siblings lie wholly behind the insertion and move as a whole; earlier ones lie
        // before it and stay.
        for (std::int32_t s = pos(i).iElemNext; s != 0; s = pos(s).iElemNext) shiftSubtree(s);
        i = pos(i).iElemParent;
        if (i != 0) {
            pos(i).nEndL += delta;
            pos(i).nEndR += delta;
            pos(i).nNext += delta;
        }
    }
}
