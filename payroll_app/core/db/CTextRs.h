#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dao/Value.h"
#include "shared/db/CRs.h"

class CDb;

// The record set of table Texte: the texts the payroll input offers for its free pay lines,
// grouped by kind (Art). The program keeps one open sorted by Art; the input pages open sets of
// their own on one kind. A new client database starts with 22 texts. The Version column is
// never read or written.
class CTextRs : public CRs {
public:
    static constexpr const char* kTableName = "Texte";
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    CTextRs();
    explicit CTextRs(CDb& db);
    ~CTextRs() override;

    // The first "%s" of the program's own text becomes the table name; values for '?' go in params.
    bool OpenSql(const std::string& format, const std::vector<platform::dao::Value>& params = {});
    // The start-up check; a table it creates receives the default texts.
    bool CheckTable();
    bool CheckIndexes();
    bool CreateIndexes();

    // direction kRead: current row -> buffer; kWrite: buffer -> row being added or edited.
    bool Exchange(int direction);
    bool AddRecord(bool showError);
    bool UpdateRecord(bool showError);
    bool MoveFirstRecord(bool showError);
    bool MoveNextRecord(bool showError);
    void AddDefaultTexts();

    // The rows of one kind in line order: line n is the n-th row of the kind by Id.
    bool OpenKind(int kind);
    // The texts of the first `limit` rows of a kind; empty when the query fails.
    std::vector<std::string> LoadKind(int kind, int limit);
    // Writes the lines of a kind back: its stored rows in order take the texts of their lines (an
    // empty one too, up to `maxLines`); the lines beyond the stored rows are added up to
    // `maxLines`, the empty ones only with `addEmpty`. Rows are never deleted. FALSE at the first
    // row that could not be read or written (after its error box).
    bool SaveKind(int kind, const std::vector<std::string>& lines, int maxLines, bool addEmpty);

    std::int32_t Id = 0;
    std::int16_t Art = 0;
    std::string Text;
};
