#pragma once

#include <QString>

#include <string>

// The one wording of the date fields for a typed text that is no date they can hold.
inline std::string DateRefusalText(const QString& typed) {
    return "\"" + typed.toStdString() + "\" ist kein gültiges Datum.";
}
