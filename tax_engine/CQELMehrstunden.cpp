#include "tax_engine/CQELMehrstunden.h"

int CQELMehrstunden::CalcMehrstunden() {
    CalcBands();
    return 0;
}
