#include "payroll_app/shell/SvNumber.h"

#include <algorithm>

bool IsValidSvNummer(std::string_view text) {
    if (text.size() != 10 || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // The check digit's own place weighs nothing.
    constexpr int kWeights[10] = {3, 7, 9, 0, 5, 8, 4, 2, 1, 6};
    int sum = 0;
    for (int i = 0; i < 10; ++i) sum += (text[i] - '0') * kWeights[i];
    const int check = sum % 11;
    return check != 10 && check == text[3] - '0';
}
