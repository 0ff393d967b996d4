#pragma once

namespace platform::dao {

// The page cache every connection is opened with: 16 MiB, so that a transaction of a few thousand
// stored months (the batch run's blocks) keeps its pages until its commit instead of writing them
// halfway, which costs the journal extra syncs, and pages read before stay at hand. Only what is
// used is taken. A plain connection measured against the program's is opened with it as well.
inline constexpr const char* kPageCacheSetting = "PRAGMA cache_size = -16384";

}  // namespace platform::dao
