// The fourteen statistics of the Statistics dialog and of programs.
//
// Statistic k (0 to 13) has the radio button IDC_STAT_RADIO_FIRST + k and
// the value field IDC_STAT_FIELD_FIRST + k in the Statistics dialog; the
// sums (k = 0 to 5) are the Stat entries in their order, the rest are
// derived from them. D is n·Σx² − (Σx)².
//   6 Σx / n           7 Σy / n          8 Σxy / Σy (0 when Σy is 0)
//   9 √((Σx² − (Σx)²/n) / (n − 1))       10 the same for y
//   11 (n·Σxy − Σy·Σx) / D               12 (Σx²·Σy − Σxy·Σx) / D
//   13 Σxy / √(Σy²·Σx²)  (the raw sums, not the centred form)
#pragma once

#include "calc/format.h"
#include "calc/state.h"

#include <cstddef>

constexpr int kStatistics = 14;

// Statistic k of the sums `stat` as text: "%LG" for the sums, "% .17LG" for
// the rest (three-digit exponents). When its formula fails (a division by
// zero, an invalid operation, the square root of a negative number) the
// text is the failure's message instead, as the display line would show it,
// and the failure is returned; otherwise the returned record is clear.
// ErrorState itself is not touched.
ErrorStateRecord StatisticText(const Real* stat, int k, char* text, std::size_t size);
