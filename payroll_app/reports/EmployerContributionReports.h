#pragma once

#include "payroll_app/reports/CLLPrint.h"

class CMainFrame;
class CTarvCalc;

// Connects the employer-contribution reports to the main window: command 32828 runs the total
// dialog (help context 140 meanwhile), and the tabs "Dienstgeberabgaben Jahresliste" and
// "Dienstgeberliste" get their views. The reports read the program's calculator and globals
// (database, client) at the time they run.
void RegisterEmployerContributionReports(CMainFrame& frame, const CTarvCalc& program,
                                         CLLPrint::JobFactory jobs = CLLPrint::EngineJobs());
