#include "payroll_app/core/ClientDatabase.h"

#include <cstdio>

#include "platform/ui/DataFolder.h"

std::string ClientDatabaseName(long mandant) {
    char name[32];
    std::snprintf(name, sizeof name, "Tarv%03ld.mdb", mandant);
    return name;
}

std::filesystem::path ClientDatabasePath(const std::string& datenpfad, long mandant) {
    return platform::ui::resolveDataFolder(datenpfad) / ClientDatabaseName(mandant);
}
