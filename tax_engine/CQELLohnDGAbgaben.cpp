#include "tax_engine/CQELLohnDGAbgaben.h"

CQELLohnDGAbgaben::~CQELLohnDGAbgaben() = default;

void CQELLohnDGAbgaben::Initialize() { *this = CQELLohnDGAbgaben(); }
