#pragma once

#include <QByteArray>
#include <filesystem>
#include <string>

// The published schema of the European Payments Council for a customer's credit-transfer file
// (pain.001.001.09 as its 2023 guidelines narrow it), shipped beside the program in "sepa". A file
// is checked against it before it replaces anything: a bank refuses the whole file for one wrong
// element. The schema is read once per program run and kept.
namespace payments {

// The schema's file name in the program's "sepa" folder.
inline constexpr const char* kSepaSchemaName = "pain.001.001.09-EPC132-08-2023-V1.0-C2PSP.xsd";

// Empty when the file is valid against the schema; else its first error ("Zeile 12: ..."), or why
// it could not be checked (the schema missing or unreadable).
std::string FirstSchemaError(const QByteArray& file, const std::filesystem::path& schema);

}  // namespace payments
