#include "StatusLine.h"

#include "DeviceLink.h"

#include <QLabel>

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
