// The calculator's modes: the angle unit, the base and the display mode.
#pragma once

#include "calc/real.h"

// Modes are the identifiers of the radio buttons that choose them.
constexpr Word ID_DEGREES = 201, ID_RADIANS = 602, ID_GRADS = 603;
constexpr Word ID_DECIMAL = 207, ID_BINARY = 208, ID_OCTAL = 209, ID_HEX = 210;
constexpr Word ID_ALL = 802, ID_FIXED = 1101, ID_SCIENTIFIC = 803;
