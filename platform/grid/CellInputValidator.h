#pragma once

#include <QValidator>

#include "platform/grid/CellType.h"

// Lets an in-cell editor take only what the cell's type could accept.

namespace platform::grid {

class CellInputValidator : public QValidator {
    Q_OBJECT
public:
    CellInputValidator(CellType type, QObject* parent) : QValidator(parent), type_(std::move(type)) {}

    State validate(QString& input, int& pos) const override;

private:
    CellType type_;
};

}  // namespace platform::grid
