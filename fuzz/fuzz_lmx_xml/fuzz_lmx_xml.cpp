// Arbitrary bytes as a contents or index XML of the help database: the parse, the index pane's
// "//Topic" loop with its six attributes and the contents pane's walk. Whatever the parse
// repaired, the tree must stay a tree: "//*" reaches every record once, in index order.
#include "doc_reader/help_core/CQZXmlDocument.h"
#include "doc_reader/help_core/QZXmlNames.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition) __builtin_trap();
}

void walkTopics(CQZXmlDocument& doc, int depth) {
    check(depth <= CQZXmlDocument::kMaxNesting);
    check(doc.EnterElement());
    while (doc.FindPath(kXmlTopic)) {
        (void)doc.GetAttribute(kXmlContent);
        (void)doc.GetAttribute(kXmlFile);
        walkTopics(doc, depth + 1);
    }
    doc.LeaveElement();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CQZXmlDocument doc;
    const bool wellFormed = doc.SetDocument(input);
    check(wellFormed == doc.GetErrorText().empty());

    int expected = 1;
    while (doc.FindPath("//*")) {
        check(doc.GetCurrentPosition() == expected++);
        const CQZXmlDocument::Element* element = doc.GetElement(doc.GetCurrentPosition());
        check(static_cast<int>(element->levelFlags & CQZXmlDocument::kLevelMask) < CQZXmlDocument::kMaxNesting);
        check(element->start >= 0 && static_cast<std::size_t>(element->start) + element->length <= size);
    }
    check(expected == doc.GetElementCount());

    doc.ResetPosition();
    for (const std::string_view name : {kXmlIsIndex, kXmlIndex, kXmlFile, kXmlHints, kXmlTitle, kXmlKeyword}) {
        (void)doc.GetAttribute(name);
    }
    while (doc.FindPath(kXmlAllTopics)) {
        for (const std::string_view name : {kXmlIsIndex, kXmlIndex, kXmlFile, kXmlHints, kXmlTitle, kXmlKeyword}) {
            const std::string value = doc.GetAttribute(name);
            check(value.size() <= size);
        }
    }

    doc.ResetPosition();
    if (doc.FindPath(kXmlContentsRoot) && doc.EnterElement() && doc.FindPath(kXmlSite)) {
        (void)doc.GetAttribute(kXmlSiteName);
        (void)doc.GetAttribute(kXmlSiteLocation);
        walkTopics(doc, 0);
    }

    // The input's first line as a path over its own tree; a path may lead back to where it
    // started, so the searches are counted.
    const std::string_view path = input.substr(0, std::min<std::size_t>(input.find('\n'), 64));
    doc.ResetPosition();
    for (int i = 0; i < 64 && doc.FindPath(path); ++i) (void)doc.GetAttribute(path);
    return 0;
}
