#pragma once

// A written transfer file checked by libxml2 against the published schema of the European
// Payments Council (pain.001.001.09, customer to bank, 2023), as the program ships it in data/sepa.

#include <libxml/parser.h>
#include <libxml/xmlschemas.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace payments_test {

inline std::filesystem::path SchemaFile() {
    const char* source = std::getenv("TARV_SOURCE_DIR");
    return std::filesystem::path(source != nullptr ? source : ".") /
           "data/sepa/pain.001.001.09-EPC132-08-2023-V1.0-C2PSP.xsd";
}

inline void CollectSchemaError(void* into, xmlErrorPtr error) {
    auto* text = static_cast<std::string*>(into);
    *text += "line " + std::to_string(error->line) + ": " + (error->message != nullptr ? error->message : "");
}

// Empty when the file is valid; else libxml2's messages, or why it could not validate.
inline std::string SchemaErrors(const QByteArray& file) {
    std::string errors;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(SchemaFile().string().c_str());
    if (parser == nullptr) return "no schema parser";
    xmlSchemaPtr schema = xmlSchemaParse(parser);
    xmlSchemaFreeParserCtxt(parser);
    if (schema == nullptr) return "the schema " + SchemaFile().string() + " cannot be read";
    xmlSchemaValidCtxtPtr valid = xmlSchemaNewValidCtxt(schema);
    xmlSchemaSetValidStructuredErrors(valid, CollectSchemaError, &errors);
    xmlDocPtr doc = xmlReadMemory(file.constData(), static_cast<int>(file.size()), "transfer.xml", "UTF-8", XML_PARSE_NONET);
    int result = -1;
    if (doc == nullptr) {
        errors += "not well-formed XML";
    } else {
        result = xmlSchemaValidateDoc(valid, doc);
        xmlFreeDoc(doc);
    }
    xmlSchemaFreeValidCtxt(valid);
    xmlSchemaFree(schema);
    if (result != 0 && errors.empty()) errors = "invalid (" + std::to_string(result) + ")";
    return errors;
}

// An amount as the file writes it, "1234.56", in cents, digit by digit; -1 for any other form.
inline long long CentsOf(const QString& text) {
    const QStringList parts = text.split('.');
    if (parts.size() != 2 || parts[1].size() != 2) return -1;
    long long cents = 0;
    for (QChar c : parts[0] + parts[1]) {
        if (!c.isDigit()) return -1;
        cents = cents * 10 + c.digitValue();
    }
    return cents;
}

}  // namespace payments_test
