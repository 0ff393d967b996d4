#pragma once

#include <string>
#include <vector>

#include "tax_engine/Ranvold.h"

// The one way the additions grid and the additional-tax dialog reach the engine: its requests and
// the loading of its two parameter tables. An EngineCallLog that a test keeps alive records every
// step in order; the program has none.
namespace dgm {

enum class EngineStep { LoadBundeslaender, LoadFinanzaemter, LSt, DGAbgaben, Kommunalsteuer };

struct EngineCall {
    EngineStep step;
    int year;  // the tax-office table's year; the case's billing year for requests
    bool operator==(const EngineCall&) const = default;
};

class EngineCallLog {
public:
    EngineCallLog();
    ~EngineCallLog();
    EngineCallLog(const EngineCallLog&) = delete;
    EngineCallLog& operator=(const EngineCallLog&) = delete;

    const std::vector<EngineCall>& calls() const { return calls_; }
    int count(EngineStep step) const;
    void clear() { calls_.clear(); }

private:
    friend void Record(EngineStep, int);
    std::vector<EngineCall> calls_;
    EngineCallLog* previous_;
};

void Record(EngineStep step, int year);

// The parameter tables of the case; the engine's file errors leave as std::runtime_error.
void LoadBundeslaender(CQELLohn& lohn, const std::string& path);
void LoadFinanzaemter(CQELLohn& lohn, const std::string& path, int year);

bool Request(CQELBerechnung& berechnung, CQELBerechnung::enCalc kind, CQELLohn& lohn);

// The case prepared for a wage-tax run of January of `year`: calculation object and case
// initialised, billing period set, the wage-tax days and the base stored.
void PrepareMonth(CQELBerechnung& berechnung, CQELLohn& lohn, int year, int days, double base);

// The wage tax of one month as the additional-tax dialog computes it.
struct MonthTaxInput {
    int year = 0;
    int days = 30;
    double base = 0.0;
    bool soleEarner = false;
    bool pension = false;
    int children = 0;
};
double MonthTax(CQELBerechnung& berechnung, CQELLohn& lohn, const MonthTaxInput& input);

}  // namespace dgm
