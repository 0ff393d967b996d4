#pragma once

// The interface of libdorvani.so: the modal dialogs of the benefits in kind (company car,
// employer loan, official apartment, stock options), the incidental wage costs and the wage-tax
// and income-tax calculators. Each function builds its dialog, runs it modally on the caller's
// thread, returns a number and keeps nothing between calls (apart from the incidental-costs
// dialog's calculator); none shows an error or lets an exception out. The caller runs a
// QApplication; without one no dialog is shown and each function returns as if cancelled. The
// Windows build exported them by ordinals 5000 to 5003 and 5500 to 5502; here the names bind them.

// Marks what libdorvani.so exports; everything else in the library stays hidden.
#define DORVANI_API __attribute__((visibility("default")))

extern "C" {

// The company car's monthly benefit for wage tax when the dialog ends with "Übernehmen", else
// -1.0. Whatever the end, the notional commuting costs entered (0 when nothing was computed)
// are written through notionalCommutingCosts unless it is null. "Übernehmen" is shown only
// with showTakeOver. month only decides, in 2014, between up to February and from March.
DORVANI_API double QELShowKfzModal(int year, int month, double* notionalCommutingCosts, bool showTakeOver);

// The employer-loan dialog: its end code, 2 when closed ("Beenden", Escape, the close box) and
// 1 for an accepted end. The flag is not used. The dialog hands back no value.
DORVANI_API int QELShowDarlehenModal(int year, bool flag);
// The official-apartment benefit when the dialog ends with "Übernehmen" (shown only with
// showTakeOver), else -1.0: the dialog from 2009 for years after 2008, else the one until 2008.
// Year 0 or one outside the dialog's list stands for today's year, held to the list.
DORVANI_API double QELShowWohnungModal(int year, bool showTakeOver);

// The dialogs below are declared with their final signatures; each is defined in the library
// together with its dialog, and not before.

// The stock-option dialog; the end code (flag unused).
DORVANI_API int QELShowStockOptionModal(int year, bool flag);
// The incidental wage-cost dialog for a federal state 0 to 9 (0: free DZ entry, counted as 0 %)
// and the Vienna underground levy; the end code.
DORVANI_API int QELShowNebenkostenModal(int year, int month, int federalState, bool uBahn);
// The wage-tax calculator; the end code. A year after the last one the engine knows the law of
// opens no dialog: the clerk is told why and the end code is that of "Beenden" (2).
DORVANI_API int QELShowLohnsteuerrechnerModal(int year, int month);
// The income-tax calculator; the end code, as the wage-tax calculator's for a year without law.
DORVANI_API int QELShowEStrechnerModal(int year, int month);

// The wage-tax and the income-tax calculator with the children for the Familienbonus Plus as the
// payroll's calculation page takes them: how many under 18 and from 18, claimed in full
// (percent 100) or half (any other percent); the tax shown is less the bonus. The end code as
// above; the calls without children keep showing the tax without the bonus.
DORVANI_API int QELShowLohnsteuerrechnerKinderModal(int year, int month, int childrenUnder18, int childrenFrom18,
                                                    int percent);
DORVANI_API int QELShowEStrechnerKinderModal(int year, int month, int childrenUnder18, int childrenFrom18, int percent);

}  // extern "C"
