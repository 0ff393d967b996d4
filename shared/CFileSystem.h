#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Path and file operations of the programs: splitting and joining paths, listing folder entries
// that match a mask and an attribute filter (one folder or a tree), deleting by mask. Paths
// may use "/" or "\" as separator; joined paths get "/". An object runs one folder search at a
// time; callers make one on the stack where they need it.
//
// Attribute filter: -1 every entry; 0 or 128 plain entries only (no folders, no hidden entries,
// no devices); any other value: entries with at least one of its bits (16: folders).
class CFileSystem {
public:
    // Attribute bits of a folder entry.
    enum Attribute : int {
        ReadOnly = 0x01,
        Hidden = 0x02,  // the name starts with a dot
        System = 0x04,
        Directory = 0x10,
        Archive = 0x20,  // a regular file
        Device = 0x40,   // a device, pipe or socket
        Normal = 0x80,
    };

    CFileSystem() = default;
    virtual ~CFileSystem() = default;

    static bool FileExists(const std::string& path);
    // Deletes a file (never a folder; a symbolic link itself, not its target).
    static bool RemoveFile(const std::string& path);
    static std::string GetFileName(const std::string& path);
    // The path up to and including its last separator; without keepDrive a "X:" prefix goes.
    static std::string GetDirectory(const std::string& path, bool keepDrive);
    static std::string AppendPath(const std::string& folder, const std::string& name);
    // The root of the file system; there are no drives here.
    static std::string GetCurrentDriveRoot();
    // The full path of a folder that exists and can be entered ("" otherwise); an empty folder
    // gives the current folder. The process's current folder is never changed.
    static std::string ResolveDirectory(const std::string& folder);

    // The next entry name that passes the filter: a pattern ("folder/mask") starts a new search,
    // an empty pattern continues the one under way. None when the search is exhausted.
    std::optional<std::string> FindFile(const std::string& pattern, int filter);
    // Full paths of the matching entries of the pattern's folder, by name.
    std::vector<std::string> FindFiles(const std::string& pattern, int filter);
    // The folder's sub-folders (symbolic links to folders included), full paths or bare names.
    std::vector<std::string> GetSubDirectories(const std::string& folder, bool fullPath);
    // Appends the matching entries of the pattern's folder to list, then, with recurse, those of
    // each sub-folder with the same mask, depth first. Linked folders are not entered.
    std::vector<std::string>& FindFilesRecursive(const std::string& pattern, int filter, bool recurse,
                                                 std::vector<std::string>& list);
    std::vector<std::string> FindFilesRecursive(const std::string& pattern, int filter, bool recurse);
    // Deletes the matching entries of the pattern's folder (no recursion). True when every
    // deletion succeeded, also when nothing matched.
    bool DeleteFiles(const std::string& pattern, int filter);

    static int AttributesOf(const std::filesystem::path& path);
    static bool PassesFilter(int attributes, int filter);

    // Creates the one folder named; its parent must exist. False also when it exists already.
    static bool CreateDirectory(const std::string& path);
    // Closes the file and clears the handle; false when there was none or closing failed.
    static bool CloseFile(std::FILE*& file);
    // Copies the bytes of one file in blocks of bufferSize. An existing target (also a link) is
    // never overwritten: that is a failure. Read and write errors give false and take the
    // half-written target away again. Attributes and times are not copied.
    static bool CopyFile(const std::string& source, const std::string& target, std::size_t bufferSize);
    // Copies the matching entries of the pattern's folder (no sub-folders), by name, into
    // targetFolder under their names. Without continueOnFailure the first failure ends the
    // copying. True when every copy succeeded.
    bool CopyFiles(const std::string& sourcePattern, const std::string& targetFolder, bool continueOnFailure,
                   int filter);
    // Removes the folder; with subFolders its sub-folders and files first. A symbolic link is
    // removed as a link and never followed. Whatever cannot be removed stays, silently, and then
    // so does the folder that holds it.
    void RemoveFolder(const std::string& folder, bool subFolders);

    // The block size CopyFiles copies with.
    static constexpr std::size_t kCopyBufferSize = 10240;
    // DOS-style mask: '*' any run, '?' one character, letters without regard to case;
    // "*.*" matches every name.
    static bool MatchesMask(const std::string& name, const std::string& mask);

private:
    void EndSearch();

    std::vector<std::filesystem::path> m_searchEntries;
    std::string m_searchMask;
    std::size_t m_searchNext = 0;
};
