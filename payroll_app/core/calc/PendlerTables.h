#pragma once

#include <string_view>

// Commuter allowances (Pendlerpauschale) by period, band and kind, and the phase-in fractions of
// part-time commuting. Amounts are monthly, schilling before 200201, euro from 200201, and are
// kept as the texts the selection boxes show.
namespace calc_legal {

struct PendlerRow {
    int from;  // first period (yyyymm) of the row
    int to;    // last period; 0 = open-ended
    std::string_view amount;  // amount or fraction as shown: "58.00", "2/3"
    std::string_view band;    // distance or days: "20 - 40 km", "8 - 10 Tage"
    std::string_view source;
};

// Public transport reasonable, newest period first.
inline constexpr PendlerRow kPendlerpauschaleKlein[] = {
    {202307, 0, "0", "0 - 20 km", "[M] EStG 1988 § 16 (1) Z 6, small commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "58.00", "20 - 40 km", "[M] EStG 1988 § 16 (1) Z 6, small commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "113.00", "40 - 60 km", "[M] EStG 1988 § 16 (1) Z 6, small commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "168.00", "ab 60 km", "[M] EStG 1988 § 16 (1) Z 6, small commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202205, 202306, "0", "0 - 20 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): small allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "87.00", "20 - 40 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): small allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "169.50", "40 - 60 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): small allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "252.00", "ab 60 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): small allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {201101, 202204, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2011"},
    {201101, 202204, "58.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2011"},
    {201101, 202204, "113.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2011"},
    {201101, 202204, "168.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2011"},
    {200807, 201012, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2008"},
    {200807, 201012, "52.50", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2008"},
    {200807, 201012, "103.50", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2008"},
    {200807, 201012, "154.75", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2008"},
    {200707, 200806, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2007"},
    {200707, 200806, "45.50", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2007"},
    {200707, 200806, "90.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2007"},
    {200707, 200806, "134.50", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2007"},
    {200601, 200706, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2006"},
    {200601, 200706, "41.25", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2006"},
    {200601, 200706, "81.75", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2006"},
    {200601, 200706, "122.25", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 2006"},
    {200407, 200512, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2004"},
    {200407, 200512, "37.50", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2004"},
    {200407, 200512, "74.25", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2004"},
    {200407, 200512, "111.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 07/2004"},
    {200201, 200406, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance, euro from 2002"},
    {200201, 200406, "32.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance, euro from 2002"},
    {200201, 200406, "64.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance, euro from 2002"},
    {200201, 200406, "96.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance, euro from 2002"},
    {199505, 200112, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 05/1995 (ATS)"},
    {199505, 200112, "440", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 05/1995 (ATS)"},
    {199505, 200112, "880", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 05/1995 (ATS)"},
    {199505, 200112, "1320", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance from 05/1995 (ATS)"},
    {199401, 199504, "0", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance 1994 (ATS)"},
    {199401, 199504, "400", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance 1994 (ATS)"},
    {199401, 199504, "800", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance 1994 (ATS)"},
    {199401, 199504, "1200", "ab 60 km", "EStG 1988 § 16 (1) Z 6, small commuter allowance 1994 (ATS)"},
};

// Public transport not reasonable, newest period first. The euro periods start at 2 km.
inline constexpr PendlerRow kPendlerpauschaleGross[] = {
    {202307, 0, "31.00", "2 - 20 km", "[M] EStG 1988 § 16 (1) Z 6, large commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "123.00", "20 - 40 km", "[M] EStG 1988 § 16 (1) Z 6, large commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "214.00", "40 - 60 km", "[M] EStG 1988 § 16 (1) Z 6, large commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202307, 0, "306.00", "ab 60 km", "[M] EStG 1988 § 16 (1) Z 6, large commuter allowance again from 07/2023 (oesterreich.gv.at, BMF)"},
    {202205, 202306, "46.50", "2 - 20 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): large allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "184.50", "20 - 40 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): large allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "321.00", "40 - 60 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): large allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {202205, 202306, "459.00", "ab 60 km", "[M/J] EStG 1988 § 124b Z 395 (BGBl I 2022/63): large allowance +50 %, 05/2022 - 06/2023 (oesterreich.gv.at, M; ARD 2022/6806, J)"},
    {201101, 202204, "31.00", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2011"},
    {201101, 202204, "123.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2011"},
    {201101, 202204, "214.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2011"},
    {201101, 202204, "306.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2011"},
    {200807, 201012, "28.50", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2008"},
    {200807, 201012, "113.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2008"},
    {200807, 201012, "196.75", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2008"},
    {200807, 201012, "281.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2008"},
    {200707, 200806, "24.75", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2007"},
    {200707, 200806, "98.25", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2007"},
    {200707, 200806, "171.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2007"},
    {200707, 200806, "244.25", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2007"},
    {200601, 200706, "22.50", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2006"},
    {200601, 200706, "89.25", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2006"},
    {200601, 200706, "155.25", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2006"},
    {200601, 200706, "222.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 2006"},
    {200407, 200512, "20.25", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2004"},
    {200407, 200512, "81.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2004"},
    {200407, 200512, "141.00", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2004"},
    {200407, 200512, "201.75", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 07/2004"},
    {200201, 200406, "17.50", "2 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance, euro from 2002"},
    {200201, 200406, "70.00", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance, euro from 2002"},
    {200201, 200406, "122.50", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance, euro from 2002"},
    {200201, 200406, "175.00", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance, euro from 2002"},
    {200101, 200112, "300", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 2001 (ATS)"},
    {200101, 200112, "1200", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 2001 (ATS)"},
    {200101, 200112, "2040", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 2001 (ATS)"},
    {200101, 200112, "2880", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 2001 (ATS)"},
    {199505, 200012, "240", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 05/1995 (ATS)"},
    {199505, 200012, "960", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 05/1995 (ATS)"},
    {199505, 200012, "1680", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 05/1995 (ATS)"},
    {199505, 200012, "2400", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance from 05/1995 (ATS)"},
    {199401, 199504, "200", "0 - 20 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 1994 (ATS)"},
    {199401, 199504, "800", "20 - 40 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 1994 (ATS)"},
    {199401, 199504, "1400", "40 - 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 1994 (ATS)"},
    {199401, 199504, "2000", "ab 60 km", "EStG 1988 § 16 (1) Z 6, large commuter allowance 1994 (ATS)"},
};

// Share of the allowance by commuting days a month; commuting on fewer days was not aliquoted
// before 2013 (there are no rows then).
inline constexpr PendlerRow kPendlerEinschleifung[] = {
    {201301, 0, "3/3", "ab 11 Tage", "EStG 1988 § 16 (1) Z 6, part-time commuting from 2013: full allowance"},
    {201301, 0, "2/3", "8 - 10 Tage", "EStG 1988 § 16 (1) Z 6, part-time commuting from 2013: two thirds"},
    {201301, 0, "1/3", "4 - 7 Tage", "EStG 1988 § 16 (1) Z 6, part-time commuting from 2013: one third"},
};

}  // namespace calc_legal
