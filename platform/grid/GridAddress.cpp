#include "platform/grid/GridAddress.h"

#include <algorithm>

namespace platform::grid {

std::string columnLetters(int column) {
    std::string letters;
    while (column > 0) {
        const int digit = (column - 1) % 26;
        letters.push_back(static_cast<char>('A' + digit));
        column = (column - 1) / 26;
    }
    std::reverse(letters.begin(), letters.end());
    return letters;
}

std::optional<int> columnFromLetters(std::string_view letters) {
    if (letters.empty() || letters.size() > 3) return std::nullopt;
    int column = 0;
    for (char c : letters) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        column = column * 26 + (c - 'A' + 1);
    }
    if (column > 16384) return std::nullopt;
    return column;
}

}  // namespace platform::grid
