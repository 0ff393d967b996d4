#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

// Test support: makes the process's current folder one whose full path is exactly `length`
// characters long, inside a folder of the test, for as long as the object lives; the folder that
// was current before is current again afterwards. Dialogs that offer the current folder (output
// folders, the data folder) then show the same path on every machine, whatever folder the tests
// were started from.
class WorkingFolder {
public:
    WorkingFolder(const std::filesystem::path& inside, std::size_t length) : previous_(std::filesystem::current_path()) {
        std::filesystem::path folder = std::filesystem::absolute(inside) / "Lohnverrechnung" / "Dienstgebermeldungen 2018";
        const std::string base = folder.string();
        // The last name is padded to the length; a test folder too deep for it is the test's fault.
        if (base.size() + 2 > length) throw std::runtime_error("WorkingFolder: " + base + " is too long");
        folder += " " + std::string(length - base.size() - 1, 'x');
        std::filesystem::create_directories(folder);
        std::filesystem::current_path(folder);
        path_ = std::filesystem::current_path();
    }
    ~WorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(previous_, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
