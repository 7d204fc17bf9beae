/*
 * Lays out three labels side by side on a widget that takes their mouse events itself.
 * SetPanelText and resizeEvent both run placePanels. placePanels sizes the outer panels to their
 * texts, gives the middle one the rest, and sets the bar's height to what the wrapped middle text
 * needs, emitting heightChanged when that height changes. ApplyTheme colours the bar and draws
 * separators after the first two panels.
 */
#include "StatusBar.h"

#include "Theme.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {
// The design's panel widths, kept where the texts are shorter.
constexpr int kPortPanelWidth = 80;
constexpr int kVersionPanelWidth = 80;
constexpr int kOneLineHeight = 19;

// The design width unless the text plus the left and right margins is wider; for example, a
// 95-pixel text with the 4 + 4 margins set in the constructor gives 103.
int panelWidth(const QLabel* panel, int designWidth) {
    const QMargins m = panel->contentsMargins();
    return std::max(designWidth,
                    panel->fontMetrics().horizontalAdvance(panel->text()) + m.left() + m.right());
}
} // namespace

TStatusBar::TStatusBar(QWidget* parent) : QWidget(parent) {
    setObjectName("AdvOfficeStatusBar1");
    setFixedHeight(kOneLineHeight);
    setCursor(Qt::PointingHandCursor);
    // Tahoma in the original; Debian has none, and the dialogs' design font falls back to the
    // same sans, so the bar shares the command captions' font instead of matching its own.
    const QFont font = DesignFont(11);
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        m_panels[i]->setFont(font);
        m_panels[i]->setContentsMargins(4, 0, 4, 0);
        m_panels[i]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        // Transparent to the mouse, so a release over any panel reaches the bar's
        // mouseReleaseEvent and can emit clicked.
        m_panels[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_panels[1]->setWordWrap(true);
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    m_panels[panel]->setText(text);
    placePanels();
}

QString TStatusBar::PanelText(int panel) const {
    return m_panels[panel]->text();
}

void TStatusBar::ApplyTheme(int theme) {
    ApplyPanelColours(this, theme);
    const TThemeColors colours = ThemeColors(theme);
    const QString text = QString("color: %1;").arg(colours.panelText.name());
    const QString separator = QString("border-right: 1px solid %1;").arg(colours.panelLight.name());
    m_panels[0]->setStyleSheet(text + separator);
    m_panels[1]->setStyleSheet(text + separator);
    m_panels[2]->setStyleSheet(text);
}

void TStatusBar::resizeEvent(QResizeEvent*) {
    placePanels();
}

void TStatusBar::placePanels() {
    const int port = panelWidth(m_panels[0], kPortPanelWidth);
    const int version = panelWidth(m_panels[2], kVersionPanelWidth);
    const int middle = std::max(0, width() - port - version);
    // heightForWidth of the word-wrapping middle label, with one line height as the least, so an
    // empty text keeps 19.
    const int needed = std::max(kOneLineHeight, m_panels[1]->heightForWidth(middle));
    if (needed != height()) {
        setFixedHeight(needed);
        emit heightChanged();
    }
    m_panels[0]->setGeometry(0, 0, port, height());
    m_panels[1]->setGeometry(port, 0, middle, height());
    m_panels[2]->setGeometry(port + middle, 0, version, height());
}

void TStatusBar::mouseReleaseEvent(QMouseEvent* event) {
    // Only a left-button release that is still inside the bar counts, so dragging off the bar
    // before releasing emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
