// Writes the DB and DZ rate tables of the tax-office parameter file from the payroll calculator's
// dated tables, so that the engine's levies and the calculator's come from one source.
//   levy_rate_tables <db_rates.tsv> <dz_rates.tsv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "payroll_app/core/calc/CalcLegalTables.h"
#include "payroll_app/core/calc/CalcLookupLists.h"

namespace {

// A rate as the expander reads it: digits, a point and digits; the DB as short as it goes
// (4.5), the DZ with two decimals (0.50), as the parameter file has always held them.
std::string Rate(double percent, const char* format) {
    char text[32];
    std::snprintf(text, sizeof text, format, percent);
    std::string rate = text;
    if (rate.find('.') == std::string::npos) rate += ".0";
    return rate;
}

// The expander joins a row's fields into a CMake list: a source keeps no ";" or tab.
std::string Source(std::string_view text) {
    std::string source(text);
    for (char& c : source) {
        if (c == ';' || c == '\t') c = ',';
    }
    return source;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: levy_rate_tables <db_rates.tsv> <dz_rates.tsv>\n";
        return 2;
    }
    std::ofstream db(argv[1], std::ios::binary);
    db << "# DB: per cent of the pay, from the payroll calculator's table (calc_legal::kDBProzent).\n"
          "# from\trate\tsource\n";
    for (const calc_legal::DatedValue& row : calc_legal::kDBProzent) {
        db << row.from << '\t' << Rate(row.value, "%g") << '\t' << Source(row.source) << '\n';
    }
    std::ofstream dz(argv[2], std::ios::binary);
    dz << "# DZ: per cent of the pay by federal state, from the payroll calculator's table\n"
          "# (calc_legal::kDZProzent); columns by state name.\n"
          "from";
    for (int state = 1; state <= calc_legal::kStates; ++state) dz << '\t' << calc_lists::kBundeslaender[state];
    dz << "\tsource\n";
    for (const calc_legal::DZRow& row : calc_legal::kDZProzent) {
        dz << row.from;
        for (const double percent : row.percent) dz << '\t' << Rate(percent, "%.2f");
        dz << '\t' << Source(row.source) << '\n';
    }
    db.close();
    dz.close();
    if (!db || !dz) {
        std::cerr << "levy_rate_tables: cannot write the tables\n";
        return 1;
    }
    return 0;
}
