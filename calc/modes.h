// The calculator's modes: the angle unit, the base and the display mode.
// Modes are the identifiers of the radio buttons that choose them
// (ID_DEGREES, ID_DECIMAL, ID_ALL ...), which the identifiers header holds
// with the program's other identifiers: it is a header of constants alone,
// which the number routines may include as a leaf.
#pragma once

#include "resources/ids.h"
