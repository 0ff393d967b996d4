#include "platform/grid/GridFormula.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/grid/GridAddress.h"

namespace platform::grid {
namespace {
constexpr std::size_t kMaxFormulaLength = 1024;
constexpr int kMaxNesting = 32;
}  // namespace

// Recursive descent over the text; every failure leaves ok false.
struct GridFormula::Parser {
    std::string_view text;
    std::size_t pos = 0;
    int depth = 0;
    bool ok = true;
    std::vector<Step> steps;

    void skipBlanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    }
    bool take(char c) {
        skipBlanks();
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    void fail() { ok = false; }

    void expression() {
        if (++depth > kMaxNesting) return fail();
        unary();
        while (ok) {
            if (take('+')) {
                unary();
                steps.push_back({Step::Add, 0.0, {}});
            } else if (take('-')) {
                unary();
                steps.push_back({Step::Subtract, 0.0, {}});
            } else {
                break;
            }
        }
        --depth;
    }

    void unary() {
        if (!ok) return;
        if (take('-')) {
            if (++depth > kMaxNesting) return fail();
            unary();
            --depth;
            steps.push_back({Step::Negate, 0.0, {}});
        } else if (take('+')) {
            if (++depth > kMaxNesting) return fail();
            unary();
            --depth;
        } else {
            primary();
        }
    }

    void primary() {
        skipBlanks();
        if (pos >= text.size()) return fail();
        const char c = text[pos];
        if (c == '(') {
            ++pos;
            expression();
            if (!take(')')) fail();
            return;
        }
        if ((c >= '0' && c <= '9') || c == '.') return number();
        if (matchWord("SUM")) {
            if (!take('(')) return fail();
            Step sum{Step::Sum, 0.0, {}};
            do {
                const auto r = range();
                if (!r) return fail();
                sum.ranges.push_back(*r);
            } while (take(',') || take(';'));
            if (!take(')')) return fail();
            steps.push_back(std::move(sum));
            return;
        }
        const auto r = range();
        if (!r) return fail();
        steps.push_back({Step::Sum, 0.0, {*r}});
    }

    bool matchWord(std::string_view word) {
        if (text.size() - pos < word.size()) return false;
        for (std::size_t i = 0; i < word.size(); ++i) {
            if (std::toupper(static_cast<unsigned char>(text[pos + i])) != word[i]) return false;
        }
        std::size_t next = pos + word.size();
        while (next < text.size() && text[next] == ' ') ++next;
        if (next >= text.size() || text[next] != '(') return false;
        pos += word.size();
        return true;
    }

    void number() {
        double value = 0.0;
        const auto result = std::from_chars(text.data() + pos, text.data() + text.size(), value);
        if (result.ec != std::errc{}) return fail();
        pos = static_cast<std::size_t>(result.ptr - text.data());
        steps.push_back({Step::Number, value, {}});
    }

    std::optional<std::pair<int, int>> reference() {
        skipBlanks();
        if (pos < text.size() && text[pos] == '$') ++pos;
        const std::size_t lettersStart = pos;
        while (pos < text.size() && std::isalpha(static_cast<unsigned char>(text[pos]))) ++pos;
        const auto column = columnFromLetters(text.substr(lettersStart, pos - lettersStart));
        if (pos < text.size() && text[pos] == '$') ++pos;
        const std::size_t digitsStart = pos;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
        int row = 0;
        const auto digits = text.substr(digitsStart, pos - digitsStart);
        if (!column || digits.empty() || digits.size() > 7) return std::nullopt;
        std::from_chars(digits.data(), digits.data() + digits.size(), row);
        if (row < 1) return std::nullopt;
        return std::pair{*column, row};
    }

    std::optional<Range> range() {
        const auto first = reference();
        if (!first) return std::nullopt;
        auto last = first;
        if (take(':')) {
            last = reference();
            if (!last) return std::nullopt;
        }
        return Range{std::min(first->first, last->first), std::min(first->second, last->second),
                     std::max(first->first, last->first), std::max(first->second, last->second)};
    }
};

std::optional<GridFormula> GridFormula::parse(std::string_view text) {
    if (text.size() > kMaxFormulaLength) return std::nullopt;
    Parser parser;
    parser.text = text;
    parser.take('=');
    parser.expression();
    parser.skipBlanks();
    if (!parser.ok || parser.pos != text.size() || parser.steps.empty()) return std::nullopt;
    GridFormula formula;
    formula.text_ = std::string(text);
    formula.steps_ = std::move(parser.steps);
    return formula;
}

double GridFormula::evaluate(const std::function<double(int, int)>& cellNumber, int columnCount,
                             int rowCount) const {
    std::vector<double> stack;
    for (const Step& step : steps_) {
        switch (step.op) {
        case Step::Number: stack.push_back(step.number); break;
        case Step::Sum: {
            double sum = 0.0;
            for (const Range& r : step.ranges) {
                for (int row = r.firstRow; row <= std::min(r.lastRow, rowCount); ++row) {
                    for (int col = r.firstColumn; col <= std::min(r.lastColumn, columnCount); ++col) {
                        sum += cellNumber(col, row);
                    }
                }
            }
            stack.push_back(sum);
            break;
        }
        case Step::Negate:
            if (!stack.empty()) stack.back() = -stack.back();
            break;
        case Step::Add:
        case Step::Subtract: {
            if (stack.size() < 2) return 0.0;
            const double right = stack.back();
            stack.pop_back();
            stack.back() = step.op == Step::Add ? stack.back() + right : stack.back() - right;
            break;
        }
        }
    }
    return stack.empty() ? 0.0 : stack.back();
}

}  // namespace platform::grid
