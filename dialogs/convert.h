// The conversions of the Convert dialog that are more than one factor.
#pragma once

#include "calc/state.h"

// Hours to H.MMSSss: hours, then minutes, then seconds in hundredths, each
// truncated (1.5 gives 1.3).
Real HoursToHms(Real x);
// H.MMSSss to hours (1.305 gives 1 + 30/60 + 4999/360000: the stored 1.305
// lies just below 1.305).
Real HmsToHours(Real x);
