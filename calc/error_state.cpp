/*
 * Defines the one shared error record, which starts with nothing pending.
 */
#include "calc/error_state.h"

ErrorStateRecord ErrorState;
