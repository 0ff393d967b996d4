#pragma once

// The wage-tax days of a period within one year (m1.d1 to m2.d2), every whole month counted as
// 30 days: a whole year gives 360. A month outside 1-12, a day outside 1-31 or a period that
// ends before it starts gives 0.
int CalcLStTageZeitraum(int year, int m1, int d1, int m2, int d2);
