#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payroll_app/wage_slips/DGMISatz.h"
#include "payroll_app/wage_slips/DGMLSatz.h"

class CIFXml;

// The recalculation project as an XML document: DGM holding one ITEM per record, the employers
// first, each with its number, layout, (employers) year, (employees) the user's entries and the
// record text. Numbers are written and read without the process locale.
namespace dgm {

// What a project holds; layout and year come from its first employer, when it has them.
struct ProjectContent {
    std::vector<DGMISatz> employers;
    std::vector<DGMLSatz> employees;
    std::optional<std::int32_t> layout;
    std::optional<std::int32_t> jahr;
};

enum class ProjectStatus { Read, NotAProject };

// Builds the project document of the records into an empty xml.
void WriteProjectDocument(CIFXml& xml, const std::vector<DGMISatz>& employers, const std::vector<DGMLSatz>& employees);

// Reads a parsed document. NotAProject when the root is no DGM or a record text is longer than
// a record holds; `content` is then incomplete and must be dropped.
ProjectStatus ReadProjectDocument(CIFXml& xml, ProjectContent& content);

// "%f": six decimals, '.' as separator.
std::string FormatAmount(double value);

}  // namespace dgm
