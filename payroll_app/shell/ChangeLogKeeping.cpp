#include "payroll_app/shell/ChangeLogKeeping.h"

#include <string>

#include "login_lib/Pelmora.h"

using change_log::Summary;

namespace {

constexpr const char* kAdminFile = "tzuser.mdb";

}  // namespace

change_log::Notes AdminChangeLogNotes(int mandant) {
    change_log::Notes notes;
    notes.read = [mandant]() -> std::optional<std::optional<Summary>> {
        long long count = 0;
        char hash[65] = {};
        const int read = ReadChangeLogNote(kAdminFile, mandant, &count, hash);
        if (read < 0) return std::nullopt;
        if (read == 0) return std::optional<Summary>();
        return std::optional<Summary>(Summary{count, hash});
    };
    notes.keep = [mandant](const std::optional<Summary>& expected, const Summary& now) {
        return KeepChangeLogNote(kAdminFile, mandant, expected ? 1 : 0, expected ? expected->count : 0,
                                 expected ? expected->newestHash.c_str() : "", now.count, now.newestHash.c_str());
    };
    return notes;
}

