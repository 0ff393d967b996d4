// Figures for the reader's searches over a large help index: the 10,000 entries of the fixture
// index_10000.lmx (keys such as "lohnbetrag 1", ten pages in three chapters), loaded once
// through the help database as the index pane loads them.
#include "doc_reader/help_core/CQZHelpDb.h"
#include "doc_reader/help_core/CQZIndexEntryList.h"
#include "doc_reader/help_core/CQZIndexSearch.h"
#include "platform/ui/MessageBox.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace fs = std::filesystem;

namespace {

CQZIndexEntryList& entries() {
    static CQZIndexEntryList list;
    return list;
}

void QuickSearch(benchmark::State& state, const std::string& query) {
    const CQZIndexSearch search(entries());
    CQZSearchResults results;
    for (auto _ : state) benchmark::DoNotOptimize(search.QuickSearch(query, results));
    state.counters["rows"] = results.GetCount();
}

void AdvancedSearch(benchmark::State& state, const std::string& query, const std::string& scope, bool wholeWord) {
    const CQZIndexSearch search(entries());
    CQZSearchResults results;
    for (auto _ : state) benchmark::DoNotOptimize(search.AdvancedSearch(query, scope, wholeWord, results));
    state.counters["rows"] = results.GetCount();
}

void Register() {
    struct Quick {
        const char* name;
        const char* query;
    };
    for (const Quick& q : {Quick{"one word, many keys", "Lohn"}, Quick{"two words", "lohnsteuer meldung"},
                           Quick{"quoted phrase", "\"summe 2\""}, Quick{"no key", "reisekosten"}}) {
        benchmark::RegisterBenchmark((std::string("QuickSearch/") + q.name).c_str(), QuickSearch, std::string(q.query))
            ->Unit(benchmark::kMicrosecond);
    }
    struct Advanced {
        const char* name;
        const char* query;
        const char* scope;
        bool wholeWord;
    };
    for (const Advanced& a : {Advanced{"word in a chapter", "steuer", "kapitel b", false},
                              Advanced{"whole key", "\"Lohnsteuermeldung 3\"", "", true},
                              Advanced{"whole key in a chapter", "\"lohnbetrag 1\"", "Kapitel C", true}}) {
        benchmark::RegisterBenchmark((std::string("AdvancedSearch/") + a.name).c_str(), AdvancedSearch,
                                     std::string(a.query), std::string(a.scope), a.wholeWord)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string pattern = (fs::temp_directory_path() / "lumarex_bench_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return 1;
    const fs::path folder = pattern;
    fs::create_directories(folder / "lmx");
    fs::copy_file(fs::path(LUMAREX_LMX_FIXTURES) / "index_10000.lmx", folder / "lmx" / "lumarex.lmx");
    CQZHelpDb::SetProgramFolder(folder.string() + "/");
    // No question may hold a run up: a hit question would be answered No.
    platform::ui::ScriptedMessages messages;
    const bool loaded = entries().LoadFromDatabase();
    fs::remove_all(folder);
    if (!loaded) {
        std::cerr << "index_10000.lmx could not be loaded\n";
        return 1;
    }
    std::cerr << entries().GetCount() << " index entries\n";

    Register();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return messages.shown().empty() ? 0 : 1;
}
