// The keyboard focus drawn plainly. The desktop's style marks a focused button, radio entry or
// check box with a thin line that a keyboard user loses on the coloured panels of either
// theme. This proxy of the desktop's style draws that mark as a 2-pixel frame in black or
// white, whichever stands out more against the surface under it (a button's face, or the
// panel behind an entry), so it keeps a contrast of at least 4.5:1 in both themes and on a
// light or a dark desktop. The program installs it once, on the application.
#pragma once

#include <QProxyStyle>

class TFocusFrameStyle : public QProxyStyle {
    Q_OBJECT
public:
    TFocusFrameStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;

private:
    void drawFocusFrame(const QRect& around, const QColor& surface, QPainter* painter) const;
};

// Makes the application's style draw the focus frame; every window, open or to come, uses it.
void InstallFocusFrame();
