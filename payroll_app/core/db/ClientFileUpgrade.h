#pragma once

#include <functional>
#include <string>
#include <vector>

namespace platform::dao {
class Database;
}

// The layout of a client file has a number, kept in the file's header. A file made before the
// layouts were numbered reads 0. Each step brings a file from the layout before it to its own:
// new tables and new columns, never a change of what is stored. A step that adds to the layout
// goes at the end of ClientFileSteps with the next number; the program's layout is the last one.
struct ClientFileStep {
    int version = 0;
    const char* name = "";
    // Throws DatabaseError; runs inside the upgrade's transaction, so it opens none of its own
    // beyond savepoints.
    std::function<void(platform::dao::Database&)> run;
};

const std::vector<ClientFileStep>& ClientFileSteps();
// The layout the program writes: the number of the last step.
int ProgramClientFileVersion();

// The layout number the file's header holds. Throws DatabaseError.
int ReadClientFileVersion(platform::dao::Database& db);

enum class ClientFileResult {
    Current,   // nothing to do: the file has the program's layout
    Upgraded,  // the steps the file lacked ran and were committed
    Newer,     // made by a newer program: refused, nothing written
};

struct ClientFileCheck {
    ClientFileResult result = ClientFileResult::Current;
    int fileVersion = 0;     // as found when opened
    int programVersion = 0;  // the layout of the steps
    // For the clerk after an upgrade that committed: what could not follow it (empty: nothing).
    std::string notice;
};

// Brings an open client file to the layout of `steps` (their last number). Every step the file
// lacks runs, in order, and the new number is written, all in one transaction: until it commits,
// the file on disk is the old one, and a failure (a step that throws, a full disk, a process
// killed half-way) leaves it as it was; the engine's journal undoes an unfinished upgrade when
// the file is opened next. The transaction takes the write lock first and reads the number again
// under it: of two users opening an old file together one upgrades, the other finds it done. A
// file of a higher number than the steps know is left untouched. Throws DatabaseError.
ClientFileCheck UpgradeClientFile(platform::dao::Database& db,
                                  const std::vector<ClientFileStep>& steps = ClientFileSteps());

// The message that refuses a file of a newer program.
std::string NewerClientFileText(const std::string& fileName, int fileVersion, int programVersion);
