#pragma once

#include <vector>

#include "payroll_app/core/calc/PendlerTables.h"

// The rows of the small (large = 0) or large commuter-allowance table valid in the period, in
// band order.
std::vector<calc_legal::PendlerRow> PendlerpauschaleRows(int period, int large);

// The phase-in rows valid in the period.
std::vector<calc_legal::PendlerRow> PendlerEinschleifungRows(int period);

// The amount of the n-th band (from 0) valid in the period; 0 when there is no such band.
double GetPendlerpauschaleBetrag(int period, int band, int large);
