// The type-information reader: the entry functions that the class browser
// calls by name, each with one argument, the dispatch handle of an
// automation object (the value its hObj gives).
#pragma once

#include "runtime/value.h"

namespace reader {

// How many type informations the object offers: the count IDispatch reports
// with exactly S_OK, else -1. A number.
runtime::Value GETTYPEINFOCOUNT(runtime::Arguments arguments);

// The names of the variables of the object's first type, in index order: an
// array of texts; entries the reading did not reach hold no value.
runtime::Value GETTYPEVARS(runtime::Arguments arguments);

// One signature line per function of the object's first type, in index
// order: an array of texts; entries the reading did not reach hold no value.
runtime::Value GETTYPEFUNCS(runtime::Arguments arguments);

}  // namespace reader
