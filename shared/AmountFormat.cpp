#include "shared/AmountFormat.h"

#include "platform/text/GermanFormat.h"

std::string FormatBetrag(double amount) { return platform::formatGermanNumber(amount, 2); }

std::string FormatZahl(long number) { return platform::formatGermanInteger(number); }

std::string FormatStunden(double hours) { return FormatBetrag(hours) + "h"; }
