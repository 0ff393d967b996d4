#pragma once

#include "export_lib/ConverterMessageBox.h"

namespace quembra {

// Hands the converter's message boxes to the platform's showMessage, whose presenter shows them
// as Qt boxes or answers them from a test's script. Styles and answers pass unchanged.
class ConverterMessageBoxAdapter : public ConverterMessageBox {
public:
    int show(const std::string& text, const std::string& title, unsigned style) override;
};

}  // namespace quembra
