#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "tax_engine/RanvoldExport.h"

// The numbered pay or deduction lines of one tax and SI treatment with their total. A list
// either carries lines, whose sum is its total, or only a total typed in directly.
class RANVOLD_API CQELLohnarten {
public:
    struct QELLohnart {
        std::int32_t Id = 0;  // line number
        std::string Text;
        double Betrag = 0.0;
    };

    CQELLohnarten() = default;
    CQELLohnarten(const CQELLohnarten&) = default;
    CQELLohnarten& operator=(const CQELLohnarten&) = default;
    virtual ~CQELLohnarten();

    // Appends a line; number 0 takes the last line's number plus 1 (1 in an empty list).
    // Returns the number used. A null text counts as empty.
    std::int32_t AddItem(std::int32_t id, const char* text, double betrag);
    // Sets text and amount of every line with that number; returns the number.
    std::int32_t ReplaceItem(std::int32_t id, const char* text, double betrag);
    // Removes the first line with that number; false when none has it.
    bool RemoveItem(std::int32_t id);
    // The sum of the lines when it is not 0 (and stores it), else the total stored before.
    double GetGesamt();
    // Replaces the lines by a typed-in total; asks first when lines exist, false on No.
    bool SetGesamt(double gesamt);
    std::list<QELLohnart> GetContainer() const { return Liste; }
    // Empties the list and its total; the work record stays.
    void Initialize();

protected:
    double Calc() const;

    QELLohnart Lohnart;  // work record: the line last added
    std::list<QELLohnart> Liste;
    double Gesamt = 0.0;
};
