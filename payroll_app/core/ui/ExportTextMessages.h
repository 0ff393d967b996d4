#pragma once

#include <string>
#include <vector>

#include "platform/text/ExportTexts.h"

// What the exports tell the clerk about names that their files' code page cannot hold as typed.

// The export stopped before writing anything: which text of whom holds which character.
void ShowUnwritableExportText(const platform::ExportTexts::Unwritable& text);
// After a written export: the records whose letters were written as their Latin base letters;
// nothing when there were none.
void ShowTransliteratedExportNames(const std::vector<std::string>& owners);
