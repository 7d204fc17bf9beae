// vrxlink-cli trend: a trend chart of a folder's jobs written as a PNG or an SVG picture.
#pragma once

#include <QStringList>

int commandTrend(const QStringList& args);
