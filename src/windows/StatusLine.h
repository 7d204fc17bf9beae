// The status label of the device windows: light yellow while working, light green
// on success, light red on failure, with black text on every colour and in every theme.
#pragma once

#include <QColor>
#include <QStringList>

class QLabel;

inline const QColor kStatusWorking{255, 255, 128};
inline const QColor kStatusDone{128, 255, 128};
inline const QColor kStatusFailed{255, 128, 128};

void ShowStatusLine(QLabel* line, const QString& text, const QColor& colour);
// The text of the status line keeps its colour; only the text changes.
void SetStatusText(QLabel* line, const QString& text);
QColor StatusColour(const QLabel* line);

// A status line of a fixed-size window wraps its text and keeps room for the tallest of the
// texts it may show at the given width, so that none is ever cut.
void ReserveStatusRoom(QLabel* line, const QStringList& texts, int width);

// The status key for a failed model query: rsNoPort, rsInvPort, rsNoResp or rsInvResp.
const char* QueryFailureStatusKey(int code);
