#include "shared/CFileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

TEST(CFileSystem, SplitsAndJoinsPaths) {
    struct Case { const char* path; const char* fileName; const char* directory; const char* directoryNoDrive; };
    const Case cases[] = {
        {"abc", "abc", "", ""},
        {"x.mdb", "x.mdb", "", ""},
        {"D:\\x/y.txt", "y.txt", "D:\\x/", "\\x/"},
        {"D:\\Daten\\x.mdb", "x.mdb", "D:\\Daten\\", "\\Daten\\"},
        {"/home/anna/lohn/Tarv001.mdb", "Tarv001.mdb", "/home/anna/lohn/", "/home/anna/lohn/"},
        {"/home/anna/", "", "/home/anna/", "/home/anna/"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CFileSystem::GetFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(CFileSystem::GetDirectory(c.path, true), c.directory) << c.path;
        EXPECT_EQ(CFileSystem::GetDirectory(c.path, false), c.directoryNoDrive) << c.path;
    }

    struct JoinCase { const char* folder; const char* name; const char* joined; };
    const JoinCase joins[] = {
        {"", "a.txt", "a.txt"},
        {"D:\\Daten\\", "a.txt", "D:\\Daten\\a.txt"},
        {"D:\\Daten/", "a.txt", "D:\\Daten/a.txt"},
        {"/opt/tarvenza", "Tarvenz.chm", "/opt/tarvenza/Tarvenz.chm"},
        {"/opt/tarvenza/", "vorlagen", "/opt/tarvenza/vorlagen"},
    };
    for (const JoinCase& c : joins) EXPECT_EQ(CFileSystem::AppendPath(c.folder, c.name), c.joined) << c.folder;
}

TEST(CFileSystem, MasksMatchLikeDosMasks) {
    struct Case { const char* name; const char* mask; bool matches; };
    const Case cases[] = {
        {"a.tmp", "*.tmp", true},   {"A.TMP", "*.tmp", true},    {"a.tmp.bak", "*.tmp", false},
        {"seite.html", "*.htm*", true}, {"README", "*.*", true}, {"x1.err", "x?.err", true},
        {"x12.err", "x?.err", false}, {"", "*", true},           {"ab", "a*b*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(CFileSystem::MatchesMask(c.name, c.mask), c.matches) << c.name << ' ' << c.mask;
}

class CFileSystemFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("cfilesystem_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "tree");
    }
    void TearDown() override {
        fs::permissions(root, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(root);
    }
    void touch(const fs::path& p) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << "x";
    }
    std::string tree() const { return (root / "tree").string(); }
    fs::path root;
};

TEST_F(CFileSystemFolder, FilterNormalSkipsHiddenEntriesAndFolders) {
    touch(root / "tree" / "b.txt");
    touch(root / "tree" / "a.txt");
    touch(root / "tree" / ".versteckt.txt");
    touch(root / "tree" / "nur-lesen.txt");
    fs::permissions(root / "tree" / "nur-lesen.txt", fs::perms::owner_read | fs::perms::group_read);
    fs::create_directories(root / "tree" / "ordner.txt");

    CFileSystem files;
    const std::string t = tree() + "/";
    EXPECT_EQ(files.FindFiles(tree() + "/*.txt", 128),
              (std::vector<std::string>{t + "a.txt", t + "b.txt", t + "nur-lesen.txt"}));
    EXPECT_EQ(files.FindFiles(tree() + "/*.txt", 0), files.FindFiles(tree() + "/*.txt", 128));
    EXPECT_EQ(files.FindFiles(tree() + "/*.txt", 16), (std::vector<std::string>{t + "ordner.txt"}));
    EXPECT_EQ(files.FindFiles(tree() + "/*.txt", -1).size(), 5u);
    EXPECT_TRUE(files.FindFiles(root.string() + "/fehlt/*.*", -1).empty());
}

TEST_F(CFileSystemFolder, RecursiveListingPutsAFoldersEntriesBeforeItsSubFolders) {
    touch(root / "tree" / "z.err");
    touch(root / "tree" / "a" / "a1.err");
    touch(root / "tree" / "a" / "deep" / "d.err");
    touch(root / "tree" / "b" / "b1.err");
    touch(root / "tree" / "b" / "skip.txt");
    const std::string t = tree() + "/";

    CFileSystem files;
    EXPECT_EQ(files.FindFilesRecursive(tree() + "/*.err", 128, true),
              (std::vector<std::string>{t + "z.err", t + "a/a1.err", t + "a/deep/d.err", t + "b/b1.err"}));
    EXPECT_EQ(files.FindFilesRecursive(tree() + "/*.err", 128, false), std::vector<std::string>{t + "z.err"});
    EXPECT_EQ(files.GetSubDirectories(tree(), false), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(files.GetSubDirectories(tree(), true), (std::vector<std::string>{t + "a", t + "b"}));
}

TEST_F(CFileSystemFolder, FindFileContinuesTheSearchUnderWay) {
    touch(root / "tree" / "1.tmp");
    touch(root / "tree" / "2.tmp");
    CFileSystem files;
    EXPECT_EQ(files.FindFile(tree() + "/*.tmp", 128), "1.tmp");
    EXPECT_EQ(files.FindFile("", 128), "2.tmp");
    EXPECT_EQ(files.FindFile("", 128), std::nullopt);
}

TEST_F(CFileSystemFolder, DeleteFilesStaysInItsFolder) {
    touch(root / "outside" / "keep.tmp");
    touch(root / "outside" / "target.txt");
    touch(root / "tree" / "a.tmp");
    touch(root / "tree" / "b.TMP");
    touch(root / "tree" / "sub" / "c.tmp");
    touch(root / "tree" / "stay.txt");
    fs::create_directory_symlink(root / "outside", root / "tree" / "link.tmp");
    fs::create_symlink(root / "outside" / "target.txt", root / "tree" / "file-link.tmp");

    CFileSystem files;
    EXPECT_TRUE(files.DeleteFiles(tree() + "/*.tmp", 128));
    EXPECT_FALSE(fs::exists(root / "tree" / "a.tmp"));
    EXPECT_FALSE(fs::exists(root / "tree" / "b.TMP"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "tree" / "file-link.tmp")));
    EXPECT_TRUE(fs::exists(root / "outside" / "target.txt"));  // the link went, not its target
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.tmp"));
    EXPECT_TRUE(fs::exists(root / "tree" / "sub" / "c.tmp"));
    EXPECT_TRUE(fs::exists(root / "tree" / "stay.txt"));

    // With every entry wanted, the linked folder is a match: only the link may go.
    EXPECT_TRUE(files.DeleteFiles(tree() + "/*.tmp", -1));
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "tree" / "link.tmp")));
    EXPECT_TRUE(fs::exists(root / "outside" / "keep.tmp"));

    EXPECT_TRUE(files.DeleteFiles(tree() + "/*.nothing", 128));
}

TEST_F(CFileSystemFolder, RecursionDoesNotEnterLinkedFolders) {
    touch(root / "outside" / "x.err");
    fs::create_directory_symlink(root / "outside", root / "tree" / "link");
    fs::create_directory_symlink(root / "tree", root / "tree" / "loop");
    touch(root / "tree" / "y.err");
    CFileSystem files;
    EXPECT_EQ(files.FindFilesRecursive(tree() + "/*.err", 128, true), std::vector<std::string>{tree() + "/y.err"});
}

TEST_F(CFileSystemFolder, ResolveDirectoryLeavesTheCurrentFolderAlone) {
    const fs::path before = fs::current_path();
    EXPECT_EQ(CFileSystem::ResolveDirectory(""), before.string());
    EXPECT_EQ(CFileSystem::ResolveDirectory(tree() + "/../tree"), fs::canonical(root / "tree").string());
    EXPECT_EQ(CFileSystem::ResolveDirectory(root.string() + "/fehlt"), "");
    touch(root / "datei");
    EXPECT_EQ(CFileSystem::ResolveDirectory((root / "datei").string()), "");
    EXPECT_EQ(fs::current_path(), before);
}

TEST_F(CFileSystemFolder, ExistsAndRemove) {
    touch(root / "tree" / "f.txt");
    EXPECT_TRUE(CFileSystem::FileExists((root / "tree" / "f.txt").string()));
    EXPECT_TRUE(CFileSystem::FileExists(tree()));
    EXPECT_FALSE(CFileSystem::FileExists(""));
    EXPECT_FALSE(CFileSystem::RemoveFile(tree()));  // folders are not files
    EXPECT_TRUE(fs::exists(root / "tree"));
    EXPECT_TRUE(CFileSystem::RemoveFile((root / "tree" / "f.txt").string()));
    EXPECT_FALSE(CFileSystem::RemoveFile((root / "tree" / "f.txt").string()));
}

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(CFileSystemFolder, CreateDirectoryMakesOneFolderOnly) {
    const std::string folder = (root / "neu").string();
    EXPECT_TRUE(CFileSystem::CreateDirectory(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_FALSE(CFileSystem::CreateDirectory(folder));  // exists already
    EXPECT_FALSE(CFileSystem::CreateDirectory((root / "fehlt" / "neu").string()));
    EXPECT_FALSE(fs::exists(root / "fehlt"));
}

TEST_F(CFileSystemFolder, CloseFileClosesOnceAndClearsTheHandle) {
    std::FILE* file = std::fopen((root / "f.txt").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(CFileSystem::CloseFile(file));
    EXPECT_EQ(file, nullptr);
    EXPECT_FALSE(CFileSystem::CloseFile(file));
}

TEST_F(CFileSystemFolder, CopyFileCopiesBytesAndNeverOverwrites) {
    const fs::path source = root / "quelle.bin";
    const std::string bytes = std::string("ab\0cd\xFF", 6) + std::string(25, 'x');
    std::ofstream(source, std::ios::binary) << bytes;
    touch(root / "leer");
    std::ofstream(root / "leer", std::ios::trunc);

    // Blocks smaller than the file, and an empty file.
    EXPECT_TRUE(CFileSystem::CopyFile(source.string(), (root / "kopie.bin").string(), 4));
    EXPECT_EQ(readAll(root / "kopie.bin"), bytes);
    EXPECT_TRUE(CFileSystem::CopyFile((root / "leer").string(), (root / "leer-kopie").string(), 10240));
    ASSERT_TRUE(fs::is_regular_file(root / "leer-kopie"));
    EXPECT_EQ(fs::file_size(root / "leer-kopie"), 0u);

    // An existing target stays as it is, also a link whose target would be created.
    std::ofstream(root / "alt.bin") << "alt";
    EXPECT_FALSE(CFileSystem::CopyFile(source.string(), (root / "alt.bin").string(), 4));
    EXPECT_EQ(readAll(root / "alt.bin"), "alt");
    fs::create_symlink(root / "ziel-des-links", root / "link.bin");
    EXPECT_FALSE(CFileSystem::CopyFile(source.string(), (root / "link.bin").string(), 4));
    EXPECT_FALSE(fs::exists(root / "ziel-des-links"));

    // A missing source, and a folder that cannot be read as a file, leave no target behind.
    EXPECT_FALSE(CFileSystem::CopyFile((root / "fehlt").string(), (root / "t1").string(), 4));
    EXPECT_FALSE(fs::exists(root / "t1"));
    EXPECT_FALSE(CFileSystem::CopyFile(tree(), (root / "t2").string(), 4));
    EXPECT_FALSE(fs::exists(root / "t2"));
}

TEST_F(CFileSystemFolder, CopyFilesStopsAtTheFirstFailureUnlessToldToGoOn) {
    struct Case { const char* name; bool continueOnFailure; bool cCopied; bool dCopied; };
    const Case cases[] = {
        {"stop at b", false, false, false},
        {"go on after b", true, true, true},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "quelle");
        fs::remove_all(root / "ziel");
        for (const char* name : {"a.png", "b.png", "c.png", "d"}) touch(root / "quelle" / name);
        fs::create_directories(root / "quelle" / "unterordner");
        touch(root / "ziel" / "b.png");
        std::ofstream(root / "ziel" / "b.png") << "alt";

        CFileSystem files;
        EXPECT_FALSE(files.CopyFiles((root / "quelle" / "*.*").string(), (root / "ziel").string(),
                                     c.continueOnFailure, 128)) << c.name;
        EXPECT_TRUE(fs::exists(root / "ziel" / "a.png")) << c.name;
        EXPECT_EQ(readAll(root / "ziel" / "b.png"), "alt") << c.name;
        EXPECT_EQ(fs::exists(root / "ziel" / "c.png"), c.cCopied) << c.name;
        EXPECT_EQ(fs::exists(root / "ziel" / "d"), c.dCopied) << c.name;  // "*.*" takes a name without a dot
        EXPECT_FALSE(fs::exists(root / "ziel" / "unterordner")) << c.name;
    }
    CFileSystem files;
    fs::remove_all(root / "ziel");
    fs::create_directories(root / "ziel");
    EXPECT_TRUE(files.CopyFiles((root / "quelle" / "*.png").string(), (root / "ziel").string(), false, 128));
    EXPECT_TRUE(fs::exists(root / "ziel" / "c.png"));
}

TEST_F(CFileSystemFolder, RemoveFolderTakesTheTreeOnlyWhenAsked) {
    touch(root / "tree" / "README");
    touch(root / "tree" / ".versteckt");
    touch(root / "tree" / "a" / "b" / "tief.htm");
    touch(root / "tree" / "seite.htm");

    CFileSystem files;
    files.RemoveFolder(tree(), false);
    EXPECT_TRUE(fs::exists(root / "tree" / "README"));
    EXPECT_TRUE(fs::exists(root / "tree" / "a" / "b" / "tief.htm"));
    EXPECT_TRUE(fs::exists(root / "tree" / "seite.htm"));

    files.RemoveFolder(tree(), true);
    EXPECT_FALSE(fs::exists(root / "tree"));

    // An empty folder goes without the flag.
    fs::create_directories(root / "leer");
    files.RemoveFolder((root / "leer").string(), false);
    EXPECT_FALSE(fs::exists(root / "leer"));
}

TEST_F(CFileSystemFolder, RemoveFolderRemovesLinksNotWhatTheyPointTo) {
    touch(root / "outside" / "bleibt.txt");
    touch(root / "outside" / "innen" / "auch.txt");
    touch(root / "tree" / "x.htm");
    fs::create_directory_symlink(root / "outside", root / "tree" / "ordner-link");
    fs::create_symlink(root / "outside" / "bleibt.txt", root / "tree" / "datei-link");
    fs::create_directory_symlink(root / "outside", root / "link-oben");

    CFileSystem files;
    files.RemoveFolder(tree(), true);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "tree")));
    files.RemoveFolder((root / "link-oben").string(), true);
    EXPECT_FALSE(fs::exists(fs::symlink_status(root / "link-oben")));
    EXPECT_TRUE(fs::exists(root / "outside" / "bleibt.txt"));
    EXPECT_TRUE(fs::exists(root / "outside" / "innen" / "auch.txt"));
}

TEST_F(CFileSystemFolder, RemoveFolderOfAnEmptyNameLeavesTheCurrentFolderAlone) {
    touch(root / "tree" / "bleibt.txt");
    const fs::path before = fs::current_path();
    fs::current_path(root / "tree");
    CFileSystem files;
    files.RemoveFolder("", true);
    fs::current_path(before);
    EXPECT_TRUE(fs::exists(root / "tree" / "bleibt.txt"));
}
