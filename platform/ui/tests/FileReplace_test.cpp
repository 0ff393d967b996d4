#include "platform/ui/FileReplace.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TempFolder.h"

namespace {

std::string contents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// A write that fails part-way leaves the old file as it was and no temporary file beside it;
// one that succeeds replaces it whole.
TEST(FileReplace, AFailedWriteLeavesTheOldFileByteForByte) {
    TempFolder folder;
    const auto target = folder / "Felder.txt";
    const std::string old = "Name;1;30\nBetrag;31;12\nDatum;43;10\n";
    std::ofstream(target, std::ios::binary) << old;
    const std::string longer(64 * 1024, 'x');
    for (const std::size_t size : {std::size_t{100}, std::size_t{10 * 1024}, longer.size()}) {
        SCOPED_TRACE(size);
        const FileSizeLimit limit(30);
        EXPECT_FALSE(platform::ui::replaceFileContents(target, std::string_view(longer).substr(0, size)));
        EXPECT_EQ(contents(target), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    }

    EXPECT_TRUE(platform::ui::replaceFileContents(target, longer));
    EXPECT_EQ(contents(target), longer);
    EXPECT_FALSE(platform::ui::replaceFileContents(folder / "fehlt" / "x.txt", "a"));
}

// A replaced file keeps its permissions, and a link to it stays a link to the new content.
TEST(FileReplace, KeepsPermissionsAndLinks) {
    namespace fs = std::filesystem;
    TempFolder folder;
    const auto target = folder / "Felder.txt";
    std::ofstream(target, std::ios::binary) << "alt";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    fs::create_symlink(target, folder / "Verweis.txt");

    ASSERT_TRUE(platform::ui::replaceFileContents(folder / "Verweis.txt", "neu"));
    EXPECT_TRUE(fs::is_symlink(folder / "Verweis.txt"));
    EXPECT_EQ(contents(target), "neu");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 2);
}

// A link whose target does not exist (yet) is written through to that target when the target's
// folder exists; otherwise the write fails and the link stays as it was, pointing nowhere.
TEST(FileReplace, ALinkPointingNowhereIsWrittenThroughOrRefused) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        fs::path target;  // relative to the folder, or absolute
        bool written;
    };
    TempFolder folder;
    fs::create_directory(folder / "Projekte");
    const Case cases[] = {
        {"a missing folder", folder / "fehlt" / "Projekt.vzp", false},
        {"a missing folder, relative", fs::path("fehlt") / "Projekt.vzp", false},
        {"a missing file in a folder there", folder / "Projekte" / "Neu.vzp", true},
        {"a missing file, relative", fs::path("Projekte") / "Relativ.vzp", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto link = folder / "Verweis.vzp";
        fs::remove(link);
        fs::create_symlink(c.target, link);
        const fs::path resolved = c.target.is_absolute() ? c.target : folder.path() / c.target;
        EXPECT_EQ(platform::ui::replaceFileContents(link, "neu"), c.written);
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), c.target);
        EXPECT_EQ(fs::exists(resolved), c.written);
        if (c.written) {
            EXPECT_EQ(contents(resolved), "neu");
        }
        EXPECT_FALSE(fs::exists(folder / "fehlt"));
    }
    // A loop of links is refused as well.
    fs::create_symlink(folder / "B", folder / "A");
    fs::create_symlink(folder / "A", folder / "B");
    EXPECT_FALSE(platform::ui::replaceFileContents(folder / "A", "neu"));
    EXPECT_TRUE(fs::is_symlink(folder / "A"));
}
