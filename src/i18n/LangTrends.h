// The trend charts' language table: the charts' names, axis captions, legend entries,
// captions above the charts ("%1" and "%2" stand for counts and figures written with the
// language's number format) and the texts of a point's tooltip; also the captions of the
// Trends view's controls by control name.
#pragma once

#include "siLang.h"

TsiLang MakeTrendsTable();
