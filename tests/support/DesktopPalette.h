// What a person sees of the program's colours: the desktop's palette, light or dark, and how
// far the text drawn in a widget stands out from the surface under it.
#pragma once

#include "Contrast.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <algorithm>

// The desktop's own colours, light or dark: the frame must stand out whatever they are.
inline QPalette desktopPalette(bool dark) {
    QPalette p = QApplication::style()->standardPalette();
    if (!dark)
        return p;
    const QColor window(36, 36, 36), base(24, 24, 24), button(52, 52, 52), text(230, 230, 230);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Light, button.lighter(150));
    p.setColor(QPalette::Midlight, button.lighter(125));
    p.setColor(QPalette::Mid, button.darker(125));
    p.setColor(QPalette::Dark, button.darker(150));
    p.setColor(QPalette::Shadow, Qt::black);
    return p;
}

// The contrast of the pixel that stands out most from `surface` in the widget as it paints
// itself: the core of its text's strokes, which antialiasing leaves in the text's own colour.
inline double StrongestContrast(QWidget* widget, const QColor& surface) {
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRgb under{surface.red(), surface.green(), surface.blue()};
    double strongest = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            strongest = std::max(strongest, ContrastRatio({qRed(p), qGreen(p), qBlue(p)}, under));
        }
    return strongest;
}
