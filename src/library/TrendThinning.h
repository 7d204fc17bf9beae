// Thinning a trend's series for drawing: a plot a thousand pixels across shows no more than a
// thousand positions along its date axis, so each series keeps, for each pixel column's worth
// of dates, only its lowest and its highest point. Every rise and fall the eye could see stays,
// and a chart of 100,000 jobs draws (and exports) in a moment. The points kept are real jobs,
// so hovering and clicking still name and open them. A caption tells how many points are drawn.
#pragma once

#include "TrendSeries.h"

// Thins `data` to at most `pixelsAcross` points per series (pairs of lowest and highest over
// spans of two pixels), when any series has more; a caption then says how many of how many
// points are drawn.
void ThinTrendData(TTrendData& data, int pixelsAcross, const TsiLang& texts, const QLocale& locale);
