#pragma once

#include <string_view>

// The names the reader looks up in its two XML documents, shared by every pane. Names compare
// case-sensitively: "name" is not "Name".
//
// Contents XML: root QZCONTENTS, in it a Site (name, Location), under it Topic elements (File,
// content) nested to any depth. Index XML: Topic elements anywhere (isIndex, Index, File, Hints,
// Title, Keyword); its root's name is not checked. A missing attribute reads as an empty text.

// Contents: the root, found from the reset position.
inline constexpr std::string_view kXmlContentsRoot = "QZCONTENTS";
// Contents: the root's first Site child, found after entering the root.
inline constexpr std::string_view kXmlSite = "Site";
inline constexpr std::string_view kXmlSiteName = "name";
inline constexpr std::string_view kXmlSiteLocation = "Location";
// Contents: the Topic children of Site and of every Topic.
inline constexpr std::string_view kXmlTopic = "Topic";
// Both documents: repeated searches visit every Topic in document order.
inline constexpr std::string_view kXmlAllTopics = "//Topic";

// Attributes of a Topic.
inline constexpr std::string_view kXmlFile = "File";
inline constexpr std::string_view kXmlContent = "content";
inline constexpr std::string_view kXmlIsIndex = "isIndex";  // an index entry when "1"
inline constexpr std::string_view kXmlIndex = "Index";
inline constexpr std::string_view kXmlHints = "Hints";
inline constexpr std::string_view kXmlTitle = "Title";
inline constexpr std::string_view kXmlKeyword = "Keyword";
