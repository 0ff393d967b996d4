#pragma once

#include <optional>
#include <string>
#include <vector>

#include "payroll_app/payroll_input/InputPageRules.h"
#include "platform/dao/Statement.h"
#include "platform/dao/Value.h"

class CAdrRs;

// The master data of the employee in the record set's buffer, as a value the caller keeps.
EmployeeMasterData EmployeeRowOf(const CAdrRs& rs);

// Reads employees' master data by Id for a run over many of them: one statement, prepared once
// and kept, reads just the columns a month takes straight into the value, as the record set
// would read them. A row the set reads otherwise than its plain values say (a row of an older
// format, an empty SV symbol or new-business flag that the settings fill, a value of the wrong
// type) is read through the set instead, which then holds it; the set is left alone otherwise.
class EmployeeRowReader {
public:
    explicit EmployeeRowReader(CAdrRs& set);

    struct Row {
        EmployeeMasterData employee;
        std::string searchName;
    };
    // The employee's master data and search name as the file holds them now; nothing when the
    // table holds no row of the Id or the row cannot be read.
    std::optional<Row> Read(long id);
    // The rows of many employees, each as Read gives it, in the order of `ids`; read in the order of
    // their Ids, so that each page of the table is read once for the employees it holds instead of
    // once for each of them.
    std::vector<std::optional<Row>> ReadMany(const std::vector<long>& ids);

private:
    enum class Plain { Read, NotPlain, Missing };
    Plain ReadPlain(long id, Row& read);

    CAdrRs& m_set;
    std::optional<platform::dao::Statement> m_row;
    bool m_setOnly = false;  // the statement could not be prepared: every row through the set
    std::vector<platform::dao::Value> m_values;
    EmployeeMasterData m_fresh;  // what an empty column reads as
};
