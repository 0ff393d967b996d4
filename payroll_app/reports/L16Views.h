#pragma once

class CMainFrame;
class CTarvCalc;

// Connects the L16 of one employee to the main window: the view class of the tab "L16", which
// enables its command 32820. The view reads the program's calculator and globals when it fills.
void RegisterL16View(CMainFrame& frame, const CTarvCalc& program);
