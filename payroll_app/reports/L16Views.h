#pragma once

class CTarvCalc;
class ReportHost;

// Offers the L16 of one employee in the window that hosts it: the view class of the tab "L16", which
// enables its command 32820. The view reads the program's calculator and globals when it fills.
void RegisterL16View(ReportHost& host, const CTarvCalc& program);
