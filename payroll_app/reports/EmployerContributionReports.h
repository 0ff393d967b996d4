#pragma once

#include "payroll_app/reports/CLLPrint.h"

class CTarvCalc;
class ReportHost;

// Offers the employer-contribution reports in the window that hosts them: command 32828 runs the total
// dialog (help context 140 meanwhile), and the tabs "Dienstgeberabgaben Jahresliste" and
// "Dienstgeberliste" get their views. The reports read the program's calculator and globals
// (database, client) at the time they run.
void RegisterEmployerContributionReports(ReportHost& host, const CTarvCalc& program,
                                         CLLPrint::JobFactory jobs = CLLPrint::EngineJobs());
