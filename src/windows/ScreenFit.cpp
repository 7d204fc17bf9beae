/*
 * Keeps message-box text within the screen's width. LargestBoxWidth takes the available width of
 * the screen a widget is on. ElideLongWords cuts, in the middle, each run without whitespace that
 * is wider than a pixel width, and copies the whitespace between runs unchanged. FitLabelToWidth
 * applies that to a label and sets the full text as its tool tip only when something was cut.
 */
#include "ScreenFit.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// Room left for the window frame and the screen's edges.
constexpr int kScreenMargin = 40;
} // namespace

int LargestBoxWidth(const QWidget* near) {
    const QScreen* screen = near ? near->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // Never below 200 pixels, and 1000 when there is no screen at all; for example, an available
    // width of 1920 gives 1880.
    return screen ? std::max(200, screen->availableGeometry().width() - kScreenMargin) : 1000;
}

QString ElideLongWords(const QString& text, const QFontMetrics& metrics, int width) {
    static const QRegularExpression word("[^\\s]+");
    QString fitted;
    qsizetype from = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        fitted += text.mid(from, m.capturedStart() - from);
        const QString run = m.captured();
        fitted += metrics.horizontalAdvance(run) > width
                      ? metrics.elidedText(run, Qt::ElideMiddle, width)
                      : run;
        from = m.capturedEnd();
    }
    return fitted + text.mid(from);
}

void FitLabelToWidth(QLabel* label, int width) {
    const QString whole = label->text();
    const QString fitted = ElideLongWords(whole, label->fontMetrics(), width);
    if (fitted == whole)
        return;
    label->setText(fitted);
    label->setToolTip(whole);
}
