// The job library window's language table: its captions and hints by control name, the
// table's column captions ("col" and the column's key, from the table of columns), the status
// line's patterns ("%1" and "%2" stand for counts written with the language's digit grouping)
// and its messages.
#pragma once

#include "siLang.h"

TsiLang MakeJobLibraryTable();
