#pragma once

#include "platform/grid/PrintTarget.h"

// The program's print target: a print preview of the job, from which the user prints it on any
// printer the system offers (CUPS) or into a file.

namespace platform::grid {

class PreviewPrintTarget : public PrintTarget {
public:
    bool print(const PrintJob& job) override;
};

}  // namespace platform::grid
