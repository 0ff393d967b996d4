#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;

// Writes one help database: the tables QZHTContents(Xml BLOB), QZHTIndex(Xml BLOB) and
// QZHTSource(Filename TEXT, Source BLOB), texts compressed as zlib's compress writes them. Texts
// and page names are given in Windows-1252. Throws std::runtime_error on any failure; the file
// is complete once the writer is destroyed after Commit.
class HelpDbWriter {
public:
    // Replaces an existing file. Without withIndexTable the table QZHTIndex is left out.
    explicit HelpDbWriter(const std::filesystem::path& path, bool withIndexTable = true);
    ~HelpDbWriter();
    HelpDbWriter(const HelpDbWriter&) = delete;
    HelpDbWriter& operator=(const HelpDbWriter&) = delete;

    void WriteContents(std::string_view xml);
    void WriteIndex(std::string_view xml);
    // Stores the page compressed under its page key; a second page with the same key is refused.
    void WritePage(std::string_view pageName, std::string_view html);
    // Stores bytes as they are (none: NULL), for damaged pages.
    void WriteStoredPage(std::string_view pageName, const std::optional<std::string>& stored);
    void Commit();

    static std::string Compress(std::string_view text);

private:
    void Exec(const char* sql);
    void InsertXml(const char* table, std::string_view xml);

    std::filesystem::path m_path;
    sqlite3* m_db = nullptr;
    std::set<std::string> m_keys;
};
