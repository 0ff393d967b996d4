#pragma once

#include "doc_reader/help_core/tests/HelpDbFolder.h"

#include <string>
#include <string_view>

// Writes the help database of the folder with a contents and an index document given in UTF-8;
// they are stored in Windows-1252, as every help database holds them. No pages.
void WritePaneHelpDb(const HelpDbFolder& folder, std::string_view contentsXml, std::string_view indexXml);

// A contents document whose Site holds the given Topic elements.
std::string ContentsXml(std::string_view topics, std::string_view siteName = "Hilfe");
// An index document of the given Topic elements.
std::string IndexXml(std::string_view topics);
