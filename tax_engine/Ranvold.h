#pragma once

// The public header of libranvold.so: the calculation object and QELGetLohnsteuer, the payroll
// case with its records and parameter tables, the stand-alone benefit calculators, the Yes/No
// question handler and the parameter-file key. Callers include only this header. The classes'
// member order and widths are part of the library's interface.
#include "tax_engine/CQELBerechnung.h"
#include "tax_engine/CQELCalcDienstwohnung.h"
#include "tax_engine/CQELCalcKFZPrivatnutzung.h"
#include "tax_engine/CQELLohn.h"
#include "tax_engine/ParamFileKey.h"
#include "tax_engine/RanvoldQuestionHandler.h"
