#include "payroll_app/shell/EmptyCalculationSheet.h"

EmptyCalculationSheet::EmptyCalculationSheet(QWidget* parent) : QWidget(parent) { resize(640, 480); }
