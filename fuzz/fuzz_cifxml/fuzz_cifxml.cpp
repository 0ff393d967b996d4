// Feeds arbitrary bytes to CIFXml: the parse, then a walk over every element with the
// navigation and GetChildText, then a child written into the parsed document and the result
// parsed again. A refused document is an ordinary outcome; a crash, a sanitizer report, a walk
// that does not end, a written text that reads back otherwise or a written document that no
// longer parses is a finding.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "payroll_app/wage_slips/CIFXml.h"

namespace {

volatile std::size_t g_sink = 0;

// Visits the children of the current element depth first; every element is visited once.
void Walk(CIFXml& xml, int depth, std::size_t& visited) {
    xml.ResetChildPos();
    while (xml.FindChildElement()) {
        if (++visited > 1'000'000) std::abort();
        g_sink = g_sink + xml.GetChildText().size() + xml.GetChildTagName().size();
        if (!xml.EnterElement()) std::abort();
        Walk(xml, depth + 1, visited);
        if (!xml.LeaveElement()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CIFXml xml;
    if (!xml.SetDocument(bytes)) {
        g_sink = g_sink + xml.GetError().size();
        CIFXml loaded;
        loaded.LoadBytes(bytes);
        return 0;
    }
    if (!xml.FindElement()) std::abort();
    std::size_t visited = 1;
    Walk(xml, 0, visited);
    xml.FindElement(bytes.substr(0, 8));
    xml.FindChildElement(bytes.substr(0, 4));

    // Writing into a parsed document keeps it well-formed.
    CIFXml edited;
    if (!edited.SetDocument(bytes) || !edited.FindElement()) std::abort();
    const std::string text(bytes.substr(0, 64));
    if (!edited.AddChildElement("NEU", text)) std::abort();
    if (edited.GetChildText() != text.substr(0, text.find('\0'))) std::abort();
    CIFXml again;
    if (!again.SetDocument(edited.GetDoc())) std::abort();
    return 0;
}
