#pragma once

#include <initializer_list>

#include "payroll_app/wage_slips/CDGMIO.h"

// Test support: a module state with one employer (number 1, year 2010, postcode 6020) and its
// slips, built field by field.
struct TestSlip {
    const char* versNr;  // ten digits: number part and birth date
    const char* name;
    const char* von;  // "DDMM"
    const char* bis;
    double kz245 = 24000.0;
};

CDGMIO MakeImportIo(std::initializer_list<TestSlip> slips, int employer = 1);
