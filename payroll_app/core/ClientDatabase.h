#pragma once

#include <filesystem>
#include <string>

// The file name of a client's payroll database: "Tarv%03ld.mdb" (client 7: "Tarv007.mdb",
// client 1234: "Tarv1234.mdb").
std::string ClientDatabaseName(long mandant);

// The client's payroll database in the data folder named by the option "Datenpfad" (with or
// without a trailing separator); the login library finds the same file by the same rule.
std::filesystem::path ClientDatabasePath(const std::string& datenpfad, long mandant);
