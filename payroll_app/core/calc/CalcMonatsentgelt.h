#pragma once

class CTarvCalc;

// The wage-tax base of one full month of the severance block's pay (LfdBezug, Zulagen,
// Provision and AndererBezug with the block's benefits in kind, allowances and pay lines), which
// the wage tax on a statutory severance is measured by. It is computed on a calculator of its
// own for calc's month as a whole month and stored in calc's LStBemessungMonat; calc itself is
// computed again (CalcMonat) for its own billing days. program is the program's calculator
// (g_Calc): its year, last billing day and federal state stand for the current period; it may
// be calc itself.
void CalcMonatsentgelt(CTarvCalc& calc, const CTarvCalc& program);
