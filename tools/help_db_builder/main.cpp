// help_db_builder: makes the reader's help databases.
//   help_db_builder site <site folder> <output.lmx>
//     the folder holds contents.xml, index.xml and pages/*.htm, all UTF-8; every page is stored
//     under the page key of its file name. Texts and names are stored as Windows-1252, which
//     is what the XML declarations in the sources announce.
//   help_db_builder fixtures <output folder>
//     the test databases, each named after its fault or purpose.
#include "tools/help_db_builder/HelpDbFixtures.h"
#include "tools/help_db_builder/HelpDbWriter.h"
#include "tools/help_db_builder/SourceText.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string readSource(const fs::path& path) { return ToWindows1252(readFile(path), path.string()); }

void buildSite(const fs::path& site, const fs::path& output) {
    std::vector<fs::path> pages;
    for (const fs::directory_entry& entry : fs::directory_iterator(site / "pages")) {
        if (entry.is_regular_file() && entry.path().extension() == ".htm") pages.push_back(entry.path());
    }
    std::sort(pages.begin(), pages.end());
    if (pages.empty()) throw std::runtime_error((site / "pages").string() + ": no pages");

    // Written beside the output and renamed at the end, so that a failed run leaves no half file.
    const fs::path partial = output.string() + ".partial";
    {
        HelpDbWriter db(partial);
        db.WriteContents(readSource(site / "contents.xml"));
        db.WriteIndex(readSource(site / "index.xml"));
        for (const fs::path& page : pages) {
            db.WritePage(ToWindows1252(page.filename().string(), page.string()), readSource(page));
        }
        db.Commit();
    }
    fs::rename(partial, output);
}

int usage() {
    std::cerr << "usage: help_db_builder site <site folder> <output.lmx>\n"
                 "       help_db_builder fixtures <output folder>\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() == 3 && args[0] == "site") {
            buildSite(args[1], args[2]);
        } else if (args.size() == 2 && args[0] == "fixtures") {
            WriteHelpDbFixtures(args[1]);
        } else {
            return usage();
        }
    } catch (const std::exception& error) {
        std::cerr << "help_db_builder: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
