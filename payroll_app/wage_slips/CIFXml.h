#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The wage-slip module's small XML reader and writer. Keeps the whole document as one text (bytes
// in the code page they have in memory) and an index of element positions in it: reading parses
// once into the index, navigation moves a current element and child over it, writing inserts
// elements straight into the text and shifts the stored positions behind them. Elements, texts,
// CDATA and the five predefined entities; attributes are skipped and never read. Lives on the
// caller's stack for one load or one save.
class CIFXml {
public:
    // Far above the three levels of a project; deeper input ends the parse instead of the stack.
    static constexpr int kMaxNesting = 200;

    CIFXml();
    virtual ~CIFXml() = default;

    // Takes the text and parses it; true when it holds a well-formed top-level element.
    bool SetDocument(std::string_view text);
    // As a file is loaded: the text ends at its first zero byte, a bare LF gets a CR in front.
    bool LoadBytes(std::string_view bytes);
    bool Load(const std::filesystem::path& path);
    // Replaces the file whole (platform::ui::replaceFileContents): a failed save leaves an older
    // file as it was, a link stays a link to the file written, the permissions stay.
    bool Save(const std::filesystem::path& path) const;

    const std::string& GetDoc() const { return m_strDoc; }
    const std::string& GetError() const { return m_strError; }

    // An empty name matches any element.
    bool FindElement(std::string_view name = {});
    // Goes on after the current child; ResetChildPos first to search all children.
    bool FindChildElement(std::string_view name = {});
    bool EnterElement();
    bool LeaveElement();
    void ResetChildPos() { m_iPosChild = 0; }
    std::string GetChildText() const { return GetElementText(m_iPosChild); }
    std::string GetTagName() const { return GetTagName(m_iPos); }
    std::string GetChildTagName() const { return GetTagName(m_iPosChild); }

    bool AddElement(std::string_view name, std::string_view text = {});
    bool AddChildElement(std::string_view name, std::string_view text = {});

    static std::string EscapeText(std::string_view text, bool forAttribute);

private:
    bool TooLarge();

    struct ElemPos {
        std::int32_t nStartL = 0;     // '<' of the start tag
        std::int32_t nStartR = 0;     // '>' of the start tag
        std::int32_t nEndL = 0;       // '<' of the end tag; '/' of an empty element
        std::int32_t nEndR = 0;       // '>' of the end tag
        std::int32_t nNext = 0;       // where the next sibling may start
        std::int32_t iElemParent = 0;
        std::int32_t iElemChild = 0;
        std::int32_t iElemNext = 0;
    };
    struct TokenPos {
        std::int32_t nL = 0;
        std::int32_t nR = -1;  // inclusive
        std::int32_t nNext = 0;
        bool bIsString = false;
    };

    std::int32_t Size() const { return static_cast<std::int32_t>(m_strDoc.size()); }
    std::int32_t NewPos();
    bool FindToken(TokenPos& token) const;
    bool FindChar(std::int32_t& pos, char c) const;
    std::int32_t FindText(std::int32_t from, std::string_view what) const;
    std::string_view GetTokenText(const TokenPos& token) const;
    std::int32_t ParseElement(std::int32_t iPosParent, int nesting);
    std::int32_t ParseError(const char* format, std::string_view name = {});
    std::string GetTagName(std::int32_t iPos) const;
    std::string GetElementText(std::int32_t iPos) const;
    bool Matches(std::int32_t iPos, std::string_view name) const;
    bool HasContent(std::int32_t iPos) const;
    std::int32_t InsertElement(std::int32_t iPosParent, std::int32_t iPosBefore, std::string_view name,
                               std::string_view text);
    void ReplaceText(std::int32_t pos, std::int32_t count, std::string_view text);
    void ShiftPositions(std::int32_t iPos, std::int32_t delta);
    std::string UnescapeText(std::int32_t from, std::int32_t to) const;

    std::string m_strDoc;
    std::int32_t m_nLevel = 0;
    std::string m_strError;
    std::vector<ElemPos> m_aPos;
    std::int32_t m_iPos = 0;
    std::int32_t m_iPosChild = 0;
    std::int32_t m_iPosFree = 1;
};
