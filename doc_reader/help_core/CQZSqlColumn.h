#pragma once

#include <string>
#include <string_view>

// One column of a query result: its name and declared type as SQLite reports them, the type code
// derived from that type, and the value of the result's current row. The value points into the
// result's row buffer and is valid while the result lives and stays on that row.
class CQZSqlColumn {
public:
    explicit CQZSqlColumn(std::string name);

    // 0: no or an unknown declared type; 1 text, 2 bool, 3 int, 4 float, 5 double, 6 date,
    // 7 time, 8 datetime; 9 blob; 10 to 17: "blob", any number of "_", then a type of 1 to 8.
    static int TypeCodeOf(std::string_view declaredType);
    // Columns whose declared type begins with "blob" hold raw bytes; all others hold text.
    static bool IsBlobType(std::string_view declaredType);

    const std::string& GetName() const { return m_name; }
    const std::string& GetDeclaredType() const { return m_declaredType; }
    int GetTypeCode() const { return m_typeCode; }
    // Null for a NULL value. A text value counts its terminating zero byte in the size.
    const char* GetValue() const { return m_value; }
    int GetValueSize() const { return m_valueSize; }

    void SetDeclaredType(std::string declaredType);
    void SetValue(const char* value, int size);

private:
    std::string m_name;
    std::string m_declaredType;
    int m_typeCode = 0;
    const char* m_value = nullptr;
    int m_valueSize = 0;
};
