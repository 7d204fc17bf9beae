#include "FocusFrame.h"

#include "Contrast.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPainter>
#include <QStyleOption>

namespace {
constexpr int kFrameWidth = 2;
// A push button's frame lies on its face, inside the style's own outline.
constexpr int kButtonInset = 2;

QColor frameColourOn(const QColor& surface) {
    const TRgb chosen = BlackOrWhiteOn({surface.red(), surface.green(), surface.blue()});
    return QColor(chosen.Red, chosen.Green, chosen.Blue);
}

// The colour behind a radio entry or check box: that of the nearest widget that paints its
// background (a theme's panel, or the window), whatever colours the widgets between carry.
QColor backgroundOf(const QStyleOption* option, const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(w->backgroundRole());
    return option->palette.color(QPalette::Window);
}
} // namespace

TFocusFrameStyle::TFocusFrameStyle() : QProxyStyle(nullptr) {}

void TFocusFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawControl(element, option, painter, widget);
    if (!(option->state & State_HasFocus))
        return;
    switch (element) {
    case CE_PushButton:
        drawFocusFrame(
            option->rect.adjusted(kButtonInset, kButtonInset, -kButtonInset, -kButtonInset),
            option->palette.color(QPalette::Button), painter);
        break;
    case CE_RadioButton:
    case CE_CheckBox: {
        const SubElement label =
            element == CE_RadioButton ? SE_RadioButtonFocusRect : SE_CheckBoxFocusRect;
        const QRect around = subElementRect(label, option, widget)
                                 .adjusted(-kFrameWidth, -kFrameWidth, kFrameWidth, kFrameWidth)
                                 .intersected(option->rect);
        drawFocusFrame(around, backgroundOf(option, widget), painter);
        break;
    }
    default:
        break;
    }
}

void TFocusFrameStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                     QPainter* painter, const QWidget* widget) const {
    // The buttons' own thin mark gives way to the frame drawn above.
    if (element == PE_FrameFocusRect && qobject_cast<const QAbstractButton*>(widget))
        return;
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void TFocusFrameStyle::drawFocusFrame(const QRect& around, const QColor& surface,
                                      QPainter* painter) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(Qt::NoPen);
    painter->setBrush(frameColourOn(surface));
    // Four bars inside the rectangle, so the frame is exactly kFrameWidth thick.
    const QRect r = around;
    painter->drawRect(QRect(r.left(), r.top(), r.width(), kFrameWidth));
    painter->drawRect(QRect(r.left(), r.bottom() - kFrameWidth + 1, r.width(), kFrameWidth));
    painter->drawRect(QRect(r.left(), r.top(), kFrameWidth, r.height()));
    painter->drawRect(QRect(r.right() - kFrameWidth + 1, r.top(), kFrameWidth, r.height()));
    painter->restore();
}

void InstallFocusFrame() {
    QApplication::setStyle(new TFocusFrameStyle);
}
