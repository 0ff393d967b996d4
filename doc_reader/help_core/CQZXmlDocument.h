#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

// The reader's XML document: the whole Windows-1252 text and, over it, a tree of element records
// that hold offsets into the text, never copies. Parsing never gives up: ill-formed text still
// yields a navigable tree, and the first problem met is kept as a text with its 0-based offset.
// Text, comments, CDATA, processing instructions and declarations are skipped; only elements
// get records. Each pane owns its documents; single-threaded.
class CQZXmlDocument {
public:
    // One element record. Index 0 is the document node: its first child is the root element and
    // its length is the length of the text.
    struct Element {
        std::int32_t start;        // offset of the "<"
        std::int32_t length;       // through the end tag; the start tag alone when it has none
        std::uint32_t tagLengths;  // start tag in the low 22 bits, end tag in the high 10
        std::uint32_t levelFlags;  // nesting level in the low 16 bits, flags above
        std::int32_t parent;
        std::int32_t firstChild;
        std::int32_t nextSibling;
        std::int32_t prevSibling;  // the first child's is the last child
    };

    static constexpr std::uint32_t kLevelMask = 0xFFFF;
    static constexpr std::uint32_t kNoEndTag = 0x100000;
    static constexpr std::uint32_t kHoldsError = 0x200000;
    static constexpr std::uint32_t kIllFormed = 0x800000;  // on the document node only

    // Deepest nesting the parser builds; it keeps the 16-bit level field and every recursive walk
    // over the tree (the contents pane's) bounded.
    static constexpr int kMaxNesting = 1024;
    // Offsets are 32-bit.
    static constexpr std::size_t kMaxTextSize = 0x7FFFFFFE;
    static constexpr int kPageSize = 65536;

    // Node kinds that ScanNode reports.
    enum NodeKind : int {
        kNodeEndOfText = -2,
        kNodeError = -1,
        kNodeEndTag = 0,
        kNodeStartTag = 1,
        kNodeText = 2,
        kNodeWhiteSpace = 4,
        kNodeCData = 8,
        kNodeProcessingInstruction = 16,
        kNodeComment = 32,
        kNodeDeclaration = 64,
    };

    CQZXmlDocument();
    ~CQZXmlDocument();
    CQZXmlDocument(const CQZXmlDocument&) = delete;
    CQZXmlDocument& operator=(const CQZXmlDocument&) = delete;

    // Parses the text (none counts as empty) and returns whether it is well-formed; the error
    // text then holds the first problem, or is empty. A zero byte ends the text.
    bool SetDocument(std::string_view text);
    bool SetDocument(const char* text);
    const std::string& GetErrorText() const { return m_errorText; }

    void ResetPosition();
    // Searches from the current position; a found element becomes current. False leaves the
    // position unchanged.
    bool FindPath(std::string_view path);
    // The index of the element the path leads to from that position, or 0.
    int SearchPath(int parent, int current, std::string_view path) const;
    bool EnterElement();
    bool LeaveElement();

    // Attribute values with references replaced; an empty text when there is no such attribute
    // or no current element. A bare attribute (no "=") reads as its own name.
    std::string GetAttribute(std::string_view name) const;
    std::string GetElementAttribute(int element, std::string_view name) const;

    // Replaces each reference once. Numeric references become the Windows-1252 byte of their
    // code point; 0 and code points the code page lacks stay as written.
    static std::string UnescapeText(std::string_view text);
    // Writes exactly the text's bytes (no BOM, no conversion) through a temporary file, so that
    // a failed write leaves the page there before whole.
    static bool SaveTextFile(const std::string& path, std::string_view text);

    int GetParentPosition() const { return m_parentPosition; }
    int GetCurrentPosition() const { return m_currentPosition; }
    int GetChildPosition() const { return m_childPosition; }
    int GetNodeKind() const { return m_nodeKind; }
    int GetElementCount() const { return m_elementCount; }
    int GetCapacity() const { return m_capacity; }
    // The record, or nullptr for an index not in use.
    const Element* GetElement(int index) const;
    // The name as navigation reads it from the start tag; empty for the document node.
    std::string_view GetElementName(int index) const;

protected:
    struct Node {
        int kind = kNodeEndOfText;
        int start = 0;
        int end = 0;  // offset after the node
        int nameStart = 0;
        int nameLength = 0;
        bool emptyElement = false;
        std::string error;
    };
    // Reads the node at the offset.
    Node ScanNode(int offset) const;

private:
    // A start tag not yet closed.
    struct OpenTag {
        int start;
        int length;
        int nameStart;
        int nameLength;
        int element;
    };

    bool ParseDocument();
    // Builds the records under parent from the offset on; returns the first record made, or 0.
    int ParseElements(int parent, int offset);
    // Closes an open element that has no end tag: its children become its following siblings.
    void CloseWithoutEndTag(const OpenTag& tag);
    void LinkLastChild(int parent, int element);
    void SetFirstError(std::string text);
    void GrowElements(int requested);
    bool IsWellFormed() const;

    Element& At(int index) { return m_pages[index >> 16][index & 0xFFFF]; }
    const Element& At(int index) const { return m_pages[index >> 16][index & 0xFFFF]; }
    bool InUse(int index) const { return index >= 0 && index < m_elementCount; }
    // The byte at an offset; the end of the text reads as a zero byte.
    char Byte(std::size_t offset) const { return offset < m_text.size() ? m_text[offset] : '\0'; }
    std::string_view Slice(std::size_t start, std::size_t end) const;

    bool NameMatches(int element, std::string_view name) const;
    // The first child, else the next element in document order, else 0.
    int FirstChildOrNext(int element) const;
    int NthSibling(int element, std::string_view name, int n) const;
    bool HasChild(int element, std::string_view name) const;
    // The value of the attribute (its own name for a bare one) as a slice of the text; false
    // when the start tag has no such attribute.
    bool FindAttribute(int element, std::string_view name, std::string_view& value) const;

    std::string m_text;
    std::string m_errorText;
    int m_parentPosition = 0;
    int m_currentPosition = 0;
    int m_childPosition = 0;
    int m_nodeKind = 0;
    int m_elementCount = 0;
    std::unique_ptr<std::unique_ptr<Element[]>[]> m_pages;
    int m_capacity = 0;
    int m_pageTableCapacity = 0;
    // Set when the parse stopped at kMaxNesting; its text then stays the final one.
    bool m_tooDeep = false;
};
