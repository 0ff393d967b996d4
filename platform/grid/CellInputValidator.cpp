#include "platform/grid/CellInputValidator.h"

namespace platform::grid {

QValidator::State CellInputValidator::validate(QString& input, int& /*pos*/) const {
    if (type_.kind == CellKind::EditText && type_.letterCase == LetterCase::Upper) input = input.toUpper();
    if (type_.kind == CellKind::EditText && type_.letterCase == LetterCase::Lower) input = input.toLower();
    const std::string text = input.toStdString();
    if (!type_.acceptsPartialInput(text)) return Invalid;
    return type_.parseInput(text) ? Acceptable : Intermediate;
}

}  // namespace platform::grid
