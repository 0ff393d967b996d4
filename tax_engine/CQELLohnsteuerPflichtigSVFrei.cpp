#include "tax_engine/CQELLohnsteuerPflichtigSVFrei.h"

CQELLohnsteuerPflichtigSVFrei::~CQELLohnsteuerPflichtigSVFrei() = default;
