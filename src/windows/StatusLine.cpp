/*
 * Helpers for a coloured status label. ShowStatusLine sets its background colour with black text
 * and shows it, and SetStatusText changes only the text. StatusColour reads the colour back,
 * ReserveStatusRoom raises the minimum height, and QueryFailureStatusKey maps a query failure code
 * to a language key.
 */
#include "StatusLine.h"

#include "DeviceLink.h"

#include <QLabel>
#include <QStringList>

#include <algorithm>

void ShowStatusLine(QLabel* line, const QString& text, const QColor& colour) {
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(p);
    line->setAutoFillBackground(true);
    line->setText(text);
    line->show();
}

void SetStatusText(QLabel* line, const QString& text) {
    line->setText(text);
    line->show();
}

QColor StatusColour(const QLabel* line) {
    return line->palette().color(QPalette::Window);
}

void ReserveStatusRoom(QLabel* line, const QStringList& texts, int width) {
    line->setWordWrap(true);
    const QMargins m = line->contentsMargins();
    // The width left for text inside the margins; the 10000 height only leaves the wrap unbounded
    // downwards.
    const QRect room(0, 0, width - m.left() - m.right() - 2 * line->margin(), 10000);
    // Starts from the current minimum, so repeated calls only ever raise the height.
    int height = line->minimumHeight();
    for (const QString& text : texts) {
        const QRect needed =
            line->fontMetrics().boundingRect(room, Qt::TextWordWrap | Qt::AlignCenter, text);
        height = std::max(height, needed.height() + m.top() + m.bottom() + 2 * line->margin());
    }
    line->setMinimumHeight(height);
}

const char* QueryFailureStatusKey(int code) {
    switch (code) {
    case kQueryNoPort:
        return "rsNoPort";
    case kQueryPortFailed:
        return "rsInvPort";
    case kQueryNoReply:
        return "rsNoResp";
    default:
        return "rsInvResp";
    }
}
