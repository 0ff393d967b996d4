#pragma once

#include <functional>
#include <string>

#include "payroll_app/core/calc/CTarvCalc.h"
#include "payroll_app/shell/tests/AppTestSupport.h"

class CAdrRs;
class CMainFrame;

// A salaried whole month of the employee with the pay, set up as the calculation window sets one
// up before it reads the month's inputs; not yet computed.
CTarvCalc SalariedMonth(long adrId, int year, int month, double pay);

// The running program on a fresh client database in March 2018, started without the calculation
// window, with employees and stored months that each test adds.
class PayrollDataTest : public StartUpTest {
protected:
    void SetUp() override;

    // Adds an employee in Vienna since 01.04.2010; returns his Id.
    long AddEmployee(const std::string& name, const std::function<void(CAdrRs&)>& change = {});
    // Stores a salaried month of the employee, computed as the calculation window does; returns
    // the computed calculator.
    CTarvCalc StoreMonth(long adrId, int year, int month, double pay, int soleEarner = 0);
    int CountRows(const std::string& table, long adrId);
    void ChoosePeriod(int month, int year);
    // Runs a command of the main window as the menu does.
    void Run(int id);

    CMainFrame* frame = nullptr;
};
