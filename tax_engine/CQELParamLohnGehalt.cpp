#include "tax_engine/CQELParamLohnGehalt.h"

CQELParamLohnGehalt::~CQELParamLohnGehalt() = default;
