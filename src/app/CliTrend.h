// vrxlink-cli trend: a trend chart of a folder's jobs written as a PNG or an SVG picture, and
// the points drawn as CSV; vrxlink-cli stats: the statistics per site or sampler as CSV.
#pragma once

#include <QStringList>

int commandTrend(const QStringList& args);
int commandStats(const QStringList& args);
