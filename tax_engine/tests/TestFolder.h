#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

// A temporary folder for one test, removed with the object; fixtures are copied into it so
// that no test reads or changes the build's own files.
class TestFolder {
public:
    TestFolder() {
        static int counter = 0;
        m_path = std::filesystem::temp_directory_path() /
                 ("ranvold_test_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TestFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    // Path of a file in the folder.
    std::string file(const std::string& name) const { return (m_path / name).string(); }

    // Copies a fixture made by the tools (or, with shipped set, a parameter file the build
    // ships) into the folder and returns its path there.
    std::string copyFixture(const std::string& name, bool shipped = false) const {
        const std::filesystem::path source = std::filesystem::path(shipped ? RANVOLD_PARAM_DIR : RANVOLD_FIXTURE_DIR) / name;
        std::filesystem::copy_file(source, m_path / name, std::filesystem::copy_options::overwrite_existing);
        return file(name);
    }
    std::string copyShipped(const std::string& name) const { return copyFixture(name, true); }

    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(file(name), std::ios::binary) << bytes;
        return file(name);
    }

    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};
