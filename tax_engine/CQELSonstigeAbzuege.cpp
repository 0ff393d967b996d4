#include "tax_engine/CQELSonstigeAbzuege.h"

CQELSonstigeAbzuege::~CQELSonstigeAbzuege() = default;
