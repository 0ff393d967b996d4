#pragma once

#include "platform/testing/TempFolder.h"

namespace quembra::testing {
using ::TempFolder;
}  // namespace quembra::testing
