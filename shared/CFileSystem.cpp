#include "shared/CFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

std::size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// Converts backslashes so that the file system can use a path the program was given.
fs::path toNative(const std::string& path) {
    std::string native = path;
    std::replace(native.begin(), native.end(), '\\', '/');
    return fs::path(native);
}

bool matchFrom(const std::string& name, std::size_t n, const std::string& mask, std::size_t m) {
    while (m < mask.size()) {
        if (mask[m] == '*') {
            while (m < mask.size() && mask[m] == '*') ++m;
            if (m == mask.size()) return true;
            for (std::size_t k = n; k <= name.size(); ++k) {
                if (matchFrom(name, k, mask, m)) return true;
            }
            return false;
        }
        if (n >= name.size()) return false;
        if (mask[m] != '?' && std::tolower(static_cast<unsigned char>(mask[m])) !=
                                  std::tolower(static_cast<unsigned char>(name[n]))) {
            return false;
        }
        ++m;
        ++n;
    }
    return n == name.size();
}

}  // namespace

bool CFileSystem::FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::exists(fs::symlink_status(toNative(path), error));
}

bool CFileSystem::RemoveFile(const std::string& path) {
    std::error_code error;
    const fs::path native = toNative(path);
    if (fs::is_directory(fs::symlink_status(native, error))) return false;
    return fs::remove(native, error) && !error;
}

std::string CFileSystem::GetFileName(const std::string& path) {
    const std::size_t pos = lastSeparator(path);
    return pos == std::string::npos ? path : path.substr(pos + 1);
}

std::string CFileSystem::GetDirectory(const std::string& path, bool keepDrive) {
    const std::size_t pos = lastSeparator(path);
    if (pos == std::string::npos) return {};
    std::string directory = path.substr(0, pos + 1);
    if (!keepDrive) {
        const std::size_t colon = directory.find(':');
        if (colon != std::string::npos) directory = directory.substr(colon + 1);
    }
    return directory;
}

std::string CFileSystem::AppendPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || isSeparator(folder.back())) return folder + name;
    return folder + "/" + name;
}

std::string CFileSystem::GetCurrentDriveRoot() { return "/"; }

std::string CFileSystem::ResolveDirectory(const std::string& folder) {
    std::error_code error;
    if (folder.empty()) {
        const fs::path current = fs::current_path(error);
        return error ? std::string() : current.string();
    }
    const fs::path resolved = fs::canonical(fs::absolute(toNative(folder), error), error);
    if (error || !fs::is_directory(resolved, error)) return {};
    // A folder the user may not enter is as unusable as a missing one.
    if (::access(resolved.c_str(), X_OK) != 0) return {};
    return resolved.string();
}

int CFileSystem::AttributesOf(const fs::path& path) {
    std::error_code error;
    const fs::file_status linkStatus = fs::symlink_status(path, error);
    if (error) return 0;
    fs::file_status status = fs::status(path, error);
    if (error) status = linkStatus;  // a dangling link is described by the link itself

    int attributes = 0;
    const std::string name = path.filename().string();
    if (!name.empty() && name.front() == '.') attributes |= Hidden;
    switch (status.type()) {
    case fs::file_type::directory: attributes |= Directory; break;
    case fs::file_type::regular: attributes |= Archive; break;
    case fs::file_type::symlink: break;
    default: attributes |= Device; break;
    }
    if (status.type() == fs::file_type::regular && (status.permissions() & fs::perms::owner_write) == fs::perms::none) {
        attributes |= ReadOnly;
    }
    if (attributes == 0) attributes = Normal;
    return attributes;
}

bool CFileSystem::PassesFilter(int attributes, int filter) {
    if (filter == -1) return true;
    if (filter == 0 || filter == Normal) {
        return (attributes & (Hidden | System | 0x08 | Directory | Device)) == 0;
    }
    return (attributes & filter) != 0;
}

bool CFileSystem::MatchesMask(const std::string& name, const std::string& mask) {
    if (mask == "*.*" || mask == "*") return true;
    return matchFrom(name, 0, mask, 0);
}

void CFileSystem::EndSearch() {
    m_searchEntries.clear();
    m_searchMask.clear();
    m_searchNext = 0;
}

std::optional<std::string> CFileSystem::FindFile(const std::string& pattern, int filter) {
    if (!pattern.empty()) {
        EndSearch();
        std::string folder = GetDirectory(pattern, true);
        m_searchMask = GetFileName(pattern);
        std::error_code error;
        for (fs::directory_iterator it(folder.empty() ? fs::path(".") : toNative(folder), error), end;
             !error && it != end; it.increment(error)) {
            m_searchEntries.push_back(it->path());
        }
        std::sort(m_searchEntries.begin(), m_searchEntries.end(),
                  [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    }
    while (m_searchNext < m_searchEntries.size()) {
        const fs::path& entry = m_searchEntries[m_searchNext++];
        const std::string name = entry.filename().string();
        if (MatchesMask(name, m_searchMask) && PassesFilter(AttributesOf(entry), filter)) return name;
    }
    return std::nullopt;
}

std::vector<std::string> CFileSystem::FindFiles(const std::string& pattern, int filter) {
    std::vector<std::string> list;
    const std::string folder = GetDirectory(pattern, true);
    for (auto name = FindFile(pattern, filter); name; name = FindFile({}, filter)) {
        if (*name != "." && *name != "..") list.push_back(folder + *name);
    }
    EndSearch();
    return list;
}

std::vector<std::string> CFileSystem::GetSubDirectories(const std::string& folder, bool fullPath) {
    std::vector<std::string> list;
    const std::string pattern = AppendPath(folder, "*.*");
    const std::string folderPart = GetDirectory(pattern, true);
    for (auto name = FindFile(pattern, Directory); name; name = FindFile({}, Directory)) {
        if (*name == "." || *name == "..") continue;
        list.push_back(fullPath ? folderPart + *name : *name);
    }
    EndSearch();
    return list;
}

std::vector<std::string>& CFileSystem::FindFilesRecursive(const std::string& pattern, int filter, bool recurse,
                                                          std::vector<std::string>& list) {
    std::vector<std::string> entries = FindFiles(pattern, filter);
    list.insert(list.end(), entries.begin(), entries.end());
    if (!recurse) return list;
    const std::string mask = GetFileName(pattern);
    for (const std::string& sub : GetSubDirectories(GetDirectory(pattern, true), true)) {
        // A linked folder may lead outside the tree or back into it.
        std::error_code error;
        if (fs::is_symlink(fs::symlink_status(toNative(sub), error))) continue;
        FindFilesRecursive(AppendPath(sub, mask), filter, recurse, list);
    }
    return list;
}

std::vector<std::string> CFileSystem::FindFilesRecursive(const std::string& pattern, int filter, bool recurse) {
    std::vector<std::string> list;
    FindFilesRecursive(pattern, filter, recurse, list);
    return list;
}

bool CFileSystem::DeleteFiles(const std::string& pattern, int filter) {
    bool allDeleted = true;
    for (const std::string& path : FindFilesRecursive(pattern, filter, false)) {
        if (!RemoveFile(path)) allDeleted = false;
    }
    return allDeleted;
}

bool CFileSystem::CreateDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::create_directory(toNative(path), error) && !error;
}

bool CFileSystem::CloseFile(std::FILE*& file) {
    if (!file) return false;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    return closed;
}

bool CFileSystem::CopyFile(const std::string& source, const std::string& target, std::size_t bufferSize) {
    if (bufferSize == 0 || FileExists(target)) return false;
    std::FILE* in = std::fopen(toNative(source).c_str(), "rb");
    if (!in) return false;
    // "x" creates the target or fails, so a file or link that appeared meanwhile is never written through.
    std::FILE* out = std::fopen(toNative(target).c_str(), "wbx");
    if (!out) {
        CloseFile(in);
        return false;
    }

    bool copied = true;
    struct stat sourceStatus {};
    if (::fstat(::fileno(in), &sourceStatus) != 0) copied = false;
    std::vector<char> buffer(bufferSize);
    auto remaining = static_cast<unsigned long long>(sourceStatus.st_size);
    while (copied && remaining > 0) {
        const std::size_t wanted = static_cast<std::size_t>(std::min<unsigned long long>(remaining, bufferSize));
        const std::size_t read = std::fread(buffer.data(), 1, wanted, in);
        if (std::ferror(in)) copied = false;
        if (read == 0) break;  // the file shrank meanwhile: what was there is copied
        if (std::fwrite(buffer.data(), 1, read, out) != read) copied = false;
        remaining -= read;
    }
    if (!CloseFile(out)) copied = false;
    CloseFile(in);
    if (!copied) RemoveFile(target);
    return copied;
}

bool CFileSystem::CopyFiles(const std::string& sourcePattern, const std::string& targetFolder,
                            bool continueOnFailure, int filter) {
    bool allCopied = true;
    for (const std::string& path : FindFilesRecursive(sourcePattern, filter, false)) {
        if (CopyFile(path, AppendPath(targetFolder, GetFileName(path)), kCopyBufferSize)) continue;
        allCopied = false;
        if (!continueOnFailure) break;
    }
    return allCopied;
}

void CFileSystem::RemoveFolder(const std::string& folder, bool subFolders) {
    // An empty name would stand for the current folder.
    if (folder.empty()) return;
    const fs::path native = toNative(folder);
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(native, error))) {
        fs::remove(native, error);
        return;
    }
    if (subFolders) {
        for (const std::string& sub : GetSubDirectories(folder, true)) RemoveFolder(sub, true);
        DeleteFiles(AppendPath(folder, "*.*"), -1);
    }
    ::rmdir(native.c_str());
}
