#include "doc_reader/help_core/CQZXmlDocument.h"

#include "platform/text/CodePage.h"
#include "platform/ui/FileReplace.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

// Windows-1252 has no multibyte characters, so every scan steps one byte at a time.

namespace {

constexpr std::uint32_t kStartTagMask = 0x3FFFFF;
constexpr std::uint32_t kEndTagMax = 0x3FF;

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// ':', 'A' to 'Z', '_' and every byte above 0x60.
bool startsElementName(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b == ':' || (b >= 'A' && b <= 'Z') || b == '_' || b > 0x60;
}

bool endsTagName(char c) { return c == '\0' || isXmlSpace(c) || c == '/' || c == '>'; }

bool endsNavigationName(char c) {
    return c == '\0' || isXmlSpace(c) || std::strchr("<>=\\/?!", c) != nullptr;
}

// Where a name in a path or attribute request that begins at pos ends.
std::size_t pathNameEnd(std::string_view path, std::size_t pos) {
    while (pos < path.size() && std::strchr(" =/[]", path[pos]) == nullptr) ++pos;
    return pos;
}

// Tag lengths beyond their bit fields are kept at the field's maximum; nothing reads them back
// to find a position.
std::uint32_t packTagLengths(int startTag, int endTag) {
    const auto start = std::min(static_cast<std::uint32_t>(startTag), kStartTagMask);
    const auto end = std::min(static_cast<std::uint32_t>(endTag), kEndTagMax);
    return start | (end << 22);
}

std::string formatOffset(const char* what, int offset, const char* tail) {
    return std::string(what) + " at offset " + std::to_string(offset) + tail;
}

int digitValue(char c, int base) {
    if (c >= '0' && c <= '9') return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The Windows-1252 byte of a code point, if the code page has one.
std::optional<char> windows1252Byte(std::uint32_t codePoint) {
    if (codePoint == 0 || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return std::nullopt;
    if (codePoint < 0x80) return static_cast<char>(codePoint);
    std::string utf8;
    if (codePoint < 0x800) {
        utf8 += static_cast<char>(0xC0 | (codePoint >> 6));
    } else if (codePoint < 0x10000) {
        utf8 += static_cast<char>(0xE0 | (codePoint >> 12));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    } else {
        utf8 += static_cast<char>(0xF0 | (codePoint >> 18));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
        utf8 += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    }
    utf8 += static_cast<char>(0x80 | (codePoint & 0x3F));
    bool lossy = false;
    const std::string bytes = platform::fromUtf8(utf8, platform::CodePage::Windows1252, &lossy);
    if (lossy || bytes.size() != 1) return std::nullopt;
    return bytes[0];
}

}  // namespace

CQZXmlDocument::CQZXmlDocument() { SetDocument(static_cast<const char*>(nullptr)); }

CQZXmlDocument::~CQZXmlDocument() = default;

bool CQZXmlDocument::SetDocument(const char* text) {
    return SetDocument(text ? std::string_view(text) : std::string_view());
}

bool CQZXmlDocument::SetDocument(std::string_view text) {
    m_errorText.clear();
    if (text.size() > kMaxTextSize) {
        m_text.clear();
        ParseDocument();
        m_errorText = "Document too large";
        return false;
    }
    m_text.assign(text);
    return ParseDocument();
}

void CQZXmlDocument::ResetPosition() {
    m_parentPosition = 0;
    m_currentPosition = 0;
    m_childPosition = 0;
    m_nodeKind = 0;
}

const CQZXmlDocument::Element* CQZXmlDocument::GetElement(int index) const {
    return InUse(index) ? &At(index) : nullptr;
}

std::string_view CQZXmlDocument::Slice(std::size_t start, std::size_t end) const {
    return std::string_view(m_text).substr(start, end - start);
}

std::string_view CQZXmlDocument::GetElementName(int index) const {
    if (index <= 0 || !InUse(index)) return {};
    std::size_t pos = static_cast<std::size_t>(At(index).start) + 1;
    while (isXmlSpace(Byte(pos))) ++pos;
    const std::size_t begin = pos;
    while (!endsNavigationName(Byte(pos))) ++pos;
    return Slice(begin, pos);
}

// ---- storage ----

void CQZXmlDocument::GrowElements(int requested) {
    if (requested == 0) requested = m_elementCount + m_elementCount / 2;
    if (m_capacity >= requested) return;
    const int lastPage = m_capacity == 0 ? 0 : (m_capacity - 1) >> 16;
    int newPage = (requested - 1) >> 16;
    if (newPage > lastPage + 1) {
        // One call adds at most one page.
        newPage = lastPage + 1;
        requested = (lastPage + 2) * kPageSize;
    }
    if (newPage >= m_pageTableCapacity) {
        const int tableCapacity = 2 * newPage + 4;
        auto table = std::make_unique<std::unique_ptr<Element[]>[]>(tableCapacity);
        for (int i = 0; i < m_pageTableCapacity; ++i) table[i] = std::move(m_pages[i]);
        m_pages = std::move(table);
        m_pageTableCapacity = tableCapacity;
    }
    const int heldInLastPage = m_capacity - lastPage * kPageSize;
    if (newPage > lastPage && heldInLastPage < kPageSize) {
        auto full = std::make_unique<Element[]>(kPageSize);
        if (heldInLastPage > 0) std::copy_n(m_pages[lastPage].get(), heldInLastPage, full.get());
        m_pages[lastPage] = std::move(full);
    }
    auto page = std::make_unique<Element[]>(requested - newPage * kPageSize);
    if (newPage == lastPage && heldInLastPage > 0) std::copy_n(m_pages[lastPage].get(), heldInLastPage, page.get());
    m_pages[newPage] = std::move(page);
    m_capacity = requested;
}

// ---- parsing ----

bool CQZXmlDocument::ParseDocument() {
    ResetPosition();
    m_tooDeep = false;
    m_elementCount = 1;
    GrowElements(static_cast<int>(m_text.size() / 64 + 8));
    At(0) = Element{};
    if (m_text.empty()) {
        m_errorText = "Empty document";
    } else {
        const int first = ParseElements(0, 0);
        At(0).length = static_cast<std::int32_t>(m_text.size());
        if (first == 0) {
            m_errorText = "No root element";
        } else {
            At(0).firstChild = first;
            // Stopping deep down leaves the lifted children as top-level siblings; the limit is the
            // message that explains the document.
            if (At(first).nextSibling != 0 && !m_tooDeep) m_errorText = "Root element has sibling";
        }
    }
    ResetPosition();
    return IsWellFormed();
}

bool CQZXmlDocument::IsWellFormed() const {
    if (m_capacity <= 0) return false;
    const Element& document = At(0);
    return (document.levelFlags & kIllFormed) == 0 && document.firstChild != 0 &&
           At(document.firstChild).nextSibling == 0;
}

void CQZXmlDocument::SetFirstError(std::string text) {
    if (m_errorText.empty()) m_errorText = std::move(text);
}

CQZXmlDocument::Node CQZXmlDocument::ScanNode(int offset) const {
    Node node;
    node.start = offset;
    const auto p = static_cast<std::size_t>(offset);
    // The offset of the zero byte that ends the text.
    const auto endOfText = [this](std::size_t from) {
        while (Byte(from) != '\0') ++from;
        return static_cast<int>(from);
    };
    const auto unterminated = [&](const char* what) {
        node.kind = kNodeError;
        node.error = formatOffset(what, offset, " unterminated");
        node.end = endOfText(p);
        return node;
    };
    // An error node runs to the next ">" or stops before the next "<".
    const auto incorrect = [&](const char* what) {
        std::size_t i = p + 1;
        for (char c = Byte(i); c != '>' && c != '<'; c = Byte(++i)) {
            if (c == '\0') return unterminated("tag");
        }
        node.kind = kNodeError;
        node.error = formatOffset((std::string("Incorrect ") + what).c_str(), offset, "");
        node.end = static_cast<int>(Byte(i) == '>' ? i + 1 : i);
        return node;
    };
    // Ends after the terminator, which must lie wholly at or after from.
    const auto terminated = [&](int kind, std::size_t from, std::string_view terminator, const char* what) {
        for (std::size_t i = from;; ++i) {
            const char c = Byte(i);
            if (c == '\0') return unterminated(what);
            if (c == '>' && i + 1 >= from + terminator.size() &&
                Slice(i + 1 - terminator.size(), i + 1) == terminator) {
                node.kind = kind;
                node.end = static_cast<int>(i + 1);
                return node;
            }
        }
    };

    const char c = Byte(p);
    if (c == '\0') {
        node.kind = kNodeEndOfText;
        node.end = offset;
        return node;
    }
    if (c != '<') {
        bool white = true;
        std::size_t i = p;
        for (char t = c; t != '\0' && t != '<'; t = Byte(++i)) white = white && isXmlSpace(t);
        node.kind = white ? kNodeWhiteSpace : kNodeText;
        node.end = static_cast<int>(i);
        return node;
    }

    const char next = Byte(p + 1);
    if (next == '\0') return unterminated("tag");
    if (next == '!') {
        const char kind = Byte(p + 2);
        if (kind == '\0') return unterminated("tag");
        if (kind == '-') {
            if (Byte(p + 3) == '\0') return unterminated("tag");
            if (Byte(p + 3) != '-') return incorrect("comment tag");
            return terminated(kNodeComment, p + 4, "-->", "Comment");
        }
        if (kind == '[') {
            if (Byte(p + 3) == '\0') return unterminated("tag");
            if (Byte(p + 3) != 'C') return incorrect("tag");
            return terminated(kNodeCData, p + 4, "]]>", "CDATA Section");
        }
        if (kind == 'D') {
            // Ends at the first ">" outside quotes that closes no declaration of the internal subset.
            bool inDouble = false, inSingle = false;
            int nested = 0;
            for (std::size_t i = p + 3;; ++i) {
                const char t = Byte(i);
                if (t == '\0') return unterminated("Doctype");
                if (t == '"' && !inSingle) {
                    inDouble = !inDouble;
                } else if (t == '\'' && !inDouble) {
                    inSingle = !inSingle;
                } else if (!inDouble && !inSingle && t == '<') {
                    ++nested;
                } else if (!inDouble && !inSingle && t == '>') {
                    if (nested == 0) {
                        node.kind = kNodeDeclaration;
                        node.end = static_cast<int>(i + 1);
                        return node;
                    }
                    --nested;
                }
            }
        }
        if (kind != 'E' && kind != 'A' && kind != 'N') return incorrect("! tag");
        return terminated(kNodeDeclaration, p + 3, ">", "Doctype");
    }
    if (next == '/') {
        std::size_t i = p + 2;
        while (!endsTagName(Byte(i))) ++i;
        node.nameStart = offset + 2;
        node.nameLength = static_cast<int>(i - (p + 2));
        return terminated(kNodeEndTag, i, ">", "Element end tag");
    }
    if (next == '?') return terminated(kNodeProcessingInstruction, p + 2, "?>", "Processing instruction");
    if (!startsElementName(next)) return incorrect("tag name character");

    std::size_t i = p + 1;
    while (!endsTagName(Byte(i))) ++i;
    const std::size_t nameEnd = i;
    node.nameStart = offset + 1;
    node.nameLength = static_cast<int>(nameEnd - (p + 1));
    // Quotes hide ">"; each kind toggles only while the other is closed.
    bool inDouble = false, inSingle = false;
    for (;; ++i) {
        const char t = Byte(i);
        if (t == '\0') return unterminated("Element tag");
        if (t == '"' && !inSingle) {
            inDouble = !inDouble;
        } else if (t == '\'' && !inDouble) {
            inSingle = !inSingle;
        } else if (t == '>' && !inDouble && !inSingle) {
            break;
        }
    }
    node.kind = kNodeStartTag;
    node.end = static_cast<int>(i + 1);
    // "/>" makes the tag empty unless the "/" ends an unquoted value: then it belongs to the value.
    if (i > nameEnd && Byte(i - 1) == '/') {
        const std::size_t slash = i - 1;
        const char before = Byte(slash - 1);
        node.emptyElement = slash == nameEnd || isXmlSpace(before) || before == '"' || before == '\'';
    }
    return node;
}

void CQZXmlDocument::LinkLastChild(int parent, int element) {
    Element& p = At(parent);
    if (p.firstChild == 0) {
        p.firstChild = element;
        At(element).prevSibling = element;
    } else {
        const int first = p.firstChild;
        const int last = At(first).prevSibling;
        At(last).nextSibling = element;
        At(element).prevSibling = last;
        At(first).prevSibling = element;
    }
}

void CQZXmlDocument::CloseWithoutEndTag(const OpenTag& tag) {
    const int index = tag.element;
    Element& element = At(index);
    element.levelFlags |= kNoEndTag;
    element.length = tag.length;
    element.tagLengths = packTagLengths(tag.length, 0);
    const int parent = element.parent;
    // An open element is always its parent's last child, so its children can follow it directly.
    if (const int first = element.firstChild; first != 0) {
        const int last = At(first).prevSibling;
        for (int child = first; child != 0; child = At(child).nextSibling) At(child).parent = parent;
        element.firstChild = 0;
        element.nextSibling = first;
        At(first).prevSibling = index;
        At(At(parent).firstChild).prevSibling = last;
    }
    if (At(index).levelFlags & kHoldsError) {
        At(index).levelFlags &= ~kHoldsError;
        At(parent).levelFlags |= kHoldsError;
    }
}

int CQZXmlDocument::ParseElements(int parent, int offset) {
    m_errorText.clear();
    std::vector<OpenTag> open;
    open.reserve(6);
    const auto baseLevel = static_cast<int>(At(parent).levelFlags & kLevelMask);
    int current = parent;
    int first = 0;
    const auto tagName = [this](int start, int length) { return Slice(start, start + length); };
    const auto markError = [this](int element) {
        At(0).levelFlags |= kIllFormed;
        At(element).levelFlags |= kHoldsError;
    };
    const auto closeAllOpen = [&] {
        if (!open.empty()) At(0).levelFlags |= kIllFormed;
        while (!open.empty()) {
            CloseWithoutEndTag(open.back());
            current = At(open.back().element).parent;
            open.pop_back();
        }
    };

    for (int pos = offset;;) {
        const Node node = ScanNode(pos);
        pos = node.end;
        switch (node.kind) {
        case kNodeStartTag: {
            const std::string_view name = tagName(node.nameStart, node.nameLength);
            if (baseLevel + static_cast<int>(open.size()) >= kMaxNesting) {
                m_tooDeep = true;
                markError(current);
                SetFirstError("Element '" + std::string(name) + "' at offset " + std::to_string(node.start) +
                              " nested too deeply");
                closeAllOpen();
                return first;
            }
            if (m_elementCount == m_capacity) GrowElements(0);
            const int index = m_elementCount++;
            const int startTagLength = node.end - node.start;
            At(index) = Element{node.start,
                                startTagLength,
                                packTagLengths(startTagLength, 0),
                                static_cast<std::uint32_t>(baseLevel + static_cast<int>(open.size())),
                                current,
                                0,
                                0,
                                0};
            LinkLastChild(current, index);
            if (first == 0) first = index;
            if (!node.emptyElement) {
                if (open.size() == open.capacity()) open.reserve(2 * open.capacity() + 6);
                open.push_back(OpenTag{node.start, startTagLength, node.nameStart, node.nameLength, index});
                current = index;
            }
            break;
        }
        case kNodeEndTag: {
            const std::string_view name = tagName(node.nameStart, node.nameLength);
            auto match = open.rbegin();
            while (match != open.rend() && tagName(match->nameStart, match->nameLength) != name) ++match;
            if (match == open.rend()) {
                markError(current);
                SetFirstError("No start tag for end tag '" + std::string(name) + "' at offset " +
                              std::to_string(node.start));
                break;
            }
            if (match != open.rbegin()) {
                At(0).levelFlags |= kIllFormed;
                const OpenTag innermost = open.back();
                const auto keep = static_cast<std::size_t>(open.rend() - match);
                while (open.size() > keep) {
                    CloseWithoutEndTag(open.back());
                    open.pop_back();
                }
                SetFirstError("End tag '" + std::string(name) + "' at offset " + std::to_string(node.start + 1) +
                              " does not match start tag '" +
                              std::string(tagName(innermost.nameStart, innermost.nameLength)) + "' at offset " +
                              std::to_string(innermost.start));
            }
            Element& element = At(open.back().element);
            element.length = node.end - element.start;
            element.tagLengths = packTagLengths(open.back().length, node.end - node.start);
            current = element.parent;
            open.pop_back();
            break;
        }
        case kNodeError:
            markError(current);
            SetFirstError(node.error);
            break;
        case kNodeEndOfText:
            if (!open.empty()) {
                const OpenTag innermost = open.back();
                closeAllOpen();
                SetFirstError("Element '" + std::string(tagName(innermost.nameStart, innermost.nameLength)) +
                              "' at offset " + std::to_string(innermost.start) + " not ended");
            }
            return first;
        default:
            break;
        }
    }
}

// ---- navigation ----

bool CQZXmlDocument::NameMatches(int element, std::string_view name) const {
    return name == "*" || GetElementName(element) == name;
}

int CQZXmlDocument::FirstChildOrNext(int element) const {
    if (At(element).firstChild != 0) return At(element).firstChild;
    for (int e = element; e != 0; e = At(e).parent) {
        if (At(e).nextSibling != 0) return At(e).nextSibling;
    }
    return 0;
}

int CQZXmlDocument::NthSibling(int element, std::string_view name, int n) const {
    for (int e = element; e != 0; e = At(e).nextSibling) {
        if (NameMatches(e, name) && --n == 0) return e;
    }
    return 0;
}

bool CQZXmlDocument::HasChild(int element, std::string_view name) const {
    for (int child = At(element).firstChild; child != 0; child = At(child).nextSibling) {
        if (GetElementName(child) == name) return true;
    }
    return false;
}

int CQZXmlDocument::SearchPath(int parent, int current, std::string_view path) const {
    if (m_capacity <= 0 || !InUse(parent) || !InUse(current)) return 0;
    const int root = At(0).firstChild;
    bool descendant = false;
    std::size_t pos = 0;
    int candidate = 0;
    if (path.starts_with("//")) {
        descendant = true;
        pos = 2;
        candidate = current == 0 ? root : FirstChildOrNext(current);
    } else if (path.starts_with("/")) {
        pos = 1;
        candidate = root;
    } else {
        candidate = current != 0 ? At(current).nextSibling : At(parent).firstChild;
    }
    if (pos == path.size()) return candidate;

    while (candidate != 0) {
        const std::size_t nameEnd = pathNameEnd(path, pos);
        const std::string_view step = path.substr(pos, nameEnd - pos);
        bool holds = NameMatches(candidate, step);
        std::size_t after = nameEnd;
        if (holds && after < path.size() && path[after] == '[') {
            const std::size_t close = std::min(path.find(']', after + 1), path.size());
            const std::string_view predicate = path.substr(after + 1, close - after - 1);
            after = std::min(close + 1, path.size());
            if (!predicate.empty() && predicate[0] >= '1' && predicate[0] <= '9') {
                int n = 0;
                for (std::size_t i = 0; i < predicate.size() && predicate[i] >= '0' && predicate[i] <= '9'; ++i) {
                    n = n > 100'000'000 ? n : n * 10 + (predicate[i] - '0');
                }
                candidate = NthSibling(candidate, step, n);
                if (candidate == 0) return 0;
            } else if (!predicate.empty() && predicate[0] == '@') {
                std::string_view value;
                holds = FindAttribute(candidate, predicate.substr(1, pathNameEnd(predicate, 1) - 1), value);
            } else {
                holds = HasChild(candidate, predicate.substr(0, pathNameEnd(predicate, 0)));
            }
        }
        if (holds && after == path.size()) return candidate;
        if (holds && path[after] == '/') {
            // A descendant step cannot be followed by a further step.
            if (descendant) return 0;
            pos = after + 1;
            candidate = At(candidate).firstChild;
            continue;
        }
        candidate = descendant ? FirstChildOrNext(candidate) : At(candidate).nextSibling;
    }
    return 0;
}

bool CQZXmlDocument::FindPath(std::string_view path) {
    if (m_capacity <= 0) return false;
    const int found = SearchPath(m_parentPosition, m_currentPosition, path);
    if (found == 0) return false;
    m_currentPosition = found;
    m_parentPosition = At(found).parent;
    m_childPosition = 0;
    m_nodeKind = 1;
    return true;
}

bool CQZXmlDocument::EnterElement() {
    if (m_currentPosition == 0 || m_nodeKind != 1) return false;
    m_parentPosition = m_currentPosition;
    m_currentPosition = m_childPosition;
    m_childPosition = 0;
    m_nodeKind = m_currentPosition != 0 ? 1 : 0;
    return true;
}

bool CQZXmlDocument::LeaveElement() {
    if (m_parentPosition == 0) return false;
    m_childPosition = m_currentPosition;
    m_currentPosition = m_parentPosition;
    m_parentPosition = At(m_currentPosition).parent;
    m_nodeKind = 1;
    return true;
}

// ---- attributes ----

bool CQZXmlDocument::FindAttribute(int element, std::string_view name, std::string_view& value) const {
    std::size_t i = static_cast<std::size_t>(At(element).start) + 1;
    bool elementNameRead = false;
    bool afterEquals = false;
    std::string_view matched;
    for (;;) {
        while (isXmlSpace(Byte(i))) ++i;
        const char c = Byte(i);
        if (c == '\0') return false;
        if (c == '"' || c == '\'') {
            const std::size_t begin = i + 1;
            std::size_t end = begin;
            while (Byte(end) != '\0' && Byte(end) != c) ++end;
            i = Byte(end) == c ? end + 1 : end;
            if (!matched.empty()) {
                value = afterEquals ? Slice(begin, end) : matched;
                return true;
            }
            afterEquals = false;
            continue;
        }
        if (afterEquals) {
            const std::size_t begin = i;
            while (Byte(i) != '\0' && !isXmlSpace(Byte(i)) && Byte(i) != '>') ++i;
            if (!matched.empty()) {
                value = Slice(begin, i);
                return true;
            }
            afterEquals = false;
            continue;
        }
        if (c == '=') {
            afterEquals = true;
            ++i;
            continue;
        }
        if (c == '>' || c == '/' || c == '?') {
            if (matched.empty()) return false;
            value = matched;
            return true;
        }
        const std::size_t begin = i;
        while (Byte(i) != '\0' && Byte(i) != '=' && !isXmlSpace(Byte(i)) && Byte(i) != '>' && Byte(i) != '/' &&
               Byte(i) != '?') {
            ++i;
        }
        const std::string_view token = Slice(begin, i);
        if (!elementNameRead) {
            elementNameRead = true;
        } else if (!matched.empty()) {
            value = matched;
            return true;
        } else if (token == name) {
            matched = token;
        }
    }
}

std::string CQZXmlDocument::GetElementAttribute(int element, std::string_view name) const {
    if (element <= 0 || !InUse(element) || m_nodeKind != 1) return {};
    std::string_view value;
    if (!FindAttribute(element, name, value)) return {};
    return UnescapeText(value);
}

std::string CQZXmlDocument::GetAttribute(std::string_view name) const {
    return GetElementAttribute(m_currentPosition, name);
}

std::string CQZXmlDocument::UnescapeText(std::string_view text) {
    static constexpr std::pair<std::string_view, char> kNamed[] = {
        {"lt;", '<'}, {"amp;", '&'}, {"gt;", '>'}, {"apos;", '\''}, {"quot;", '"'}};
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != '&') {
            out += text[i++];
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        const auto named = std::find_if(std::begin(kNamed), std::end(kNamed),
                                        [&](const auto& entry) { return rest.starts_with(entry.first); });
        if (named != std::end(kNamed)) {
            out += named->second;
            i += 1 + named->first.size();
            continue;
        }
        if (rest.starts_with('#')) {
            const bool hex = rest.size() > 1 && rest[1] == 'x';
            const int base = hex ? 16 : 10;
            const std::size_t digits = hex ? 2 : 1;
            // The ";" lies at most 7 characters after the digits begin.
            const std::size_t semicolon = rest.substr(0, digits + 8).find(';', digits);
            if (semicolon != std::string_view::npos && digits < rest.size() && digitValue(rest[digits], base) >= 0) {
                std::uint32_t codePoint = 0;
                for (std::size_t d = digits; d < semicolon && digitValue(rest[d], base) >= 0; ++d) {
                    codePoint = codePoint * static_cast<std::uint32_t>(base) +
                                static_cast<std::uint32_t>(digitValue(rest[d], base));
                }
                if (const std::optional<char> byte = windows1252Byte(codePoint)) {
                    out += *byte;
                    i += 1 + semicolon + 1;
                    continue;
                }
            }
        }
        out += text[i++];
    }
    return out;
}

// ---- saving ----

bool CQZXmlDocument::SaveTextFile(const std::string& path, std::string_view text) {
    return platform::ui::replaceFileContents(path, text);
}
