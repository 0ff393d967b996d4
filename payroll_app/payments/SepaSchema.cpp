#include "payroll_app/payments/SepaSchema.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>

#include <map>
#include <memory>

namespace payments {

namespace {

struct SchemaFree {
    void operator()(xmlSchemaPtr schema) const { xmlSchemaFree(schema); }
};
using Schema = std::unique_ptr<xmlSchema, SchemaFree>;

// The first error libxml2 reports, as the clerk reads it: its line and its text without the
// schema's namespace, which every element name would carry.
struct FirstError {
    std::string text;

    static void Collect(void* into, xmlErrorPtr error) {
        auto* first = static_cast<FirstError*>(into);
        if (!first->text.empty() || error == nullptr) return;
        std::string message = error->message != nullptr ? error->message : "";
        const std::string ns = "{urn:iso:std:iso:20022:tech:xsd:pain.001.001.09}";
        for (std::size_t at = message.find(ns); at != std::string::npos; at = message.find(ns, at)) message.erase(at, ns.size());
        while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
        first->text = (error->line > 0 ? "Zeile " + std::to_string(error->line) + ": " : std::string()) + message;
    }
};

// The schema of the file, parsed at its first use and kept; nullptr, with the reason, when it
// cannot be read (a failed read is tried again next time).
xmlSchemaPtr Parsed(const std::filesystem::path& file, std::string& reason) {
    static std::map<std::filesystem::path, Schema> kept;
    if (const auto found = kept.find(file); found != kept.end()) return found->second.get();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        reason = "Das Schema " + file.string() + " fehlt.";
        return nullptr;
    }
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(file.string().c_str());
    if (parser == nullptr) {
        reason = "Das Schema " + file.string() + " kann nicht gelesen werden.";
        return nullptr;
    }
    FirstError first;
    xmlSchemaSetParserStructuredErrors(parser, FirstError::Collect, &first);
    Schema schema(xmlSchemaParse(parser));
    xmlSchemaFreeParserCtxt(parser);
    if (!schema) {
        reason = "Das Schema " + file.string() + " kann nicht gelesen werden: " + first.text;
        return nullptr;
    }
    return kept.emplace(file, std::move(schema)).first->second.get();
}

}  // namespace

std::string FirstSchemaError(const QByteArray& file, const std::filesystem::path& schemaFile) {
    std::string reason;
    xmlSchemaPtr schema = Parsed(schemaFile, reason);
    if (schema == nullptr) return reason;
    FirstError first;
    xmlDocPtr doc = xmlReadMemory(file.constData(), static_cast<int>(file.size()), "transfer.xml", "UTF-8",
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) {
        FirstError::Collect(&first, xmlGetLastError());
        return first.text.empty() ? std::string("Die Datei ist kein gültiges XML.") : first.text;
    }
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    if (valid == nullptr) {
        xmlFreeDoc(doc);
        return "Die Prüfung gegen das Schema konnte nicht beginnen.";
    }
    xmlSchemaSetValidStructuredErrors(valid, FirstError::Collect, &first);
    const int result = xmlSchemaValidateDoc(valid, doc);
    xmlSchemaFreeValidCtxt(valid);
    xmlFreeDoc(doc);
    if (result == 0) return {};
    return first.text.empty() ? "Die Datei entspricht nicht dem Schema (" + std::to_string(result) + ")." : first.text;
}

}  // namespace payments
