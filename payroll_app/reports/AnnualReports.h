#pragma once

class CTarvCalc;
class ReportHost;

// Offers the annual reports in the window that hosts them: the view classes of the tabs "SV - Arbeiter u.
// Angestellte" and "SV - Geringfügig" (one class, the variant from the tab), "Lohnkonto" and
// "Berechnungsjournal", and the ASCII exports of master data (32887) and payroll accounts (32880).
// The reports read the program's calculator and globals at the time they run.
void RegisterAnnualReports(ReportHost& host, const CTarvCalc& program);
