#include "tax_engine/CQELUeberstunden.h"

int CQELUeberstunden::CalcUeberstunden() {
    CalcBands();
    return 0;
}

void CQELUeberstunden::InitUeberstundenData() {
    InitBands();
    LStfreiStunden = 0.0;
    LStfreiBemessung50 = 0.0;
    LStfreiBemessung100 = 0.0;
}
