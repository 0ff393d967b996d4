#include "platform/ui/CompanionLock.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "platform/testing/LockingProcess.h"
#include "platform/testing/TempFolder.h"

namespace fs = std::filesystem;
using platform::ui::CompanionLock;
using Taken = CompanionLock::Taken;

namespace {

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// Whoever holds the lock first, here or in another program, a shared lock is given beside
// shared ones and an exclusive one only to a single holder, never waiting; once the holder has
// let go, the exclusive one is given and the companion file goes with the last holder. The file
// itself is never touched.
TEST(CompanionLock, SharedBesideSharedExclusiveOnlyAloneAndNeverWaiting) {
    enum class Holder { Nobody, SharedHere, ExclusiveHere, SharedElsewhere, ExclusiveElsewhere };
    struct Case {
        const char* name;
        Holder holder;
        bool exclusive;  // what is asked for
        Taken expected;
    };
    const Case cases[] = {
        {"nobody, shared", Holder::Nobody, false, Taken::Held},
        {"nobody, exclusive", Holder::Nobody, true, Taken::Held},
        {"shared on another connection here, shared", Holder::SharedHere, false, Taken::Held},
        {"shared on another connection here, exclusive", Holder::SharedHere, true, Taken::InUse},
        {"exclusive on another connection here, shared", Holder::ExclusiveHere, false, Taken::InUse},
        {"exclusive on another connection here, exclusive", Holder::ExclusiveHere, true, Taken::InUse},
        {"shared by another program, shared", Holder::SharedElsewhere, false, Taken::Held},
        {"shared by another program, exclusive", Holder::SharedElsewhere, true, Taken::InUse},
        {"exclusive by another program, shared", Holder::ExclusiveElsewhere, false, Taken::InUse},
        {"exclusive by another program, exclusive", Holder::ExclusiveElsewhere, true, Taken::InUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder / "Daten.db";
        std::ofstream(file, std::ios::binary) << "Inhalt";
        {
            CompanionLock here;
            std::unique_ptr<LockingProcess> elsewhere;
            switch (c.holder) {
            case Holder::Nobody: break;
            case Holder::SharedHere: ASSERT_EQ(here.share(file), Taken::Held); break;
            case Holder::ExclusiveHere: ASSERT_EQ(here.takeExclusive(file), Taken::Held); break;
            case Holder::SharedElsewhere: elsewhere = std::make_unique<LockingProcess>(file, false); break;
            case Holder::ExclusiveElsewhere: elsewhere = std::make_unique<LockingProcess>(file, true); break;
            }
            if (elsewhere) { ASSERT_EQ(elsewhere->taken, Taken::Held); }

            CompanionLock asked;
            EXPECT_EQ(c.exclusive ? asked.takeExclusive(file) : asked.share(file), c.expected);
            EXPECT_EQ(asked.held(), c.expected == Taken::Held);
            EXPECT_EQ(folder.entries(), (std::vector<std::string>{"Daten.db", "Daten.db.lock"}));
            asked.release();
            here.release();
            elsewhere.reset();
        }
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Daten.db"}) << "the last holder removes the companion";
        CompanionLock alone;
        EXPECT_EQ(alone.takeExclusive(file), Taken::Held);
        alone.release();
        EXPECT_EQ(contents(file), "Inhalt");
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Daten.db"});
    }
}

// Of two programs sharing the lock, the one that lets go first leaves the companion to the other,
// whose lock still keeps an exclusive one out; a companion that cannot be made is no lock.
TEST(CompanionLock, TheCompanionStaysWhileAnyoneHoldsItAndNoFolderIsNoLock) {
    TempFolder folder;
    const fs::path file = folder / "Daten.db";
    CompanionLock first;
    ASSERT_EQ(first.share(file), Taken::Held);
    {
        LockingProcess second(file, false);
        ASSERT_EQ(second.taken, Taken::Held);
        first.release();
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Daten.db.lock"});
        CompanionLock deleting;
        EXPECT_EQ(deleting.takeExclusive(file), Taken::InUse);
    }
    EXPECT_TRUE(folder.entries().empty());

    CompanionLock nowhere;
    EXPECT_EQ(nowhere.share(folder / "fehlt" / "Daten.db"), Taken::Failed);
    EXPECT_EQ(nowhere.takeExclusive(folder / "fehlt" / "Daten.db"), Taken::Failed);
    EXPECT_FALSE(nowhere.held());
}
