// The job library window's language table: its captions and hints by control name, the
// table's column captions (colFile ... colFlowVsSet, in column order), the status line's
// patterns ("%1" and "%2" stand for counts written with the language's digit grouping) and
// its messages.
#pragma once

#include "siLang.h"

TsiLang MakeJobLibraryTable();

// The message keys of the column captions, in column order.
extern const char* const kJobLibraryColumnKeys[19];
