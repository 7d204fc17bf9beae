// The calibration window's language table: the window's title, its commands by action name,
// the note below the grid, and as messages the grid's and the history list's column captions,
// the file dialogs' titles and filter, and the texts of its message boxes ("%s" stands for a
// parameter's or a file's name).
#pragma once

#include "siLang.h"

TsiLang MakeCalibrateTable();

// The message keys of the grid's column captions, in column order.
extern const char* const kCalibrateGridColumnKeys[4];
// The message keys of the history list's column captions, in column order.
extern const char* const kCalibrateHistoryColumnKeys[8];
