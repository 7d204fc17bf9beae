// The one-line status label of the device windows: light yellow while working, light green
// on success, light red on failure, with black text on every colour and in every theme.
#pragma once

#include <QColor>

class QLabel;
class QString;

inline const QColor kStatusWorking{255, 255, 128};
inline const QColor kStatusDone{128, 255, 128};
inline const QColor kStatusFailed{255, 128, 128};

void ShowStatusLine(QLabel* line, const QString& text, const QColor& colour);
// The text of the status line keeps its colour; only the text changes.
void SetStatusText(QLabel* line, const QString& text);
QColor StatusColour(const QLabel* line);

// The status key for a failed model query: rsNoPort, rsInvPort, rsNoResp or rsInvResp.
const char* QueryFailureStatusKey(int code);
