/*
 * Builds one fixed-size command panel from an icon view and a caption label placed by hand, paints
 * the gradient itself, and turns presses on the icon or the label into the action's trigger
 * through an event filter on both. m_pressed links the filter to the painting: a press sets it, a
 * release clears it, and it picks the gradient's lower colour.
 */
#include "CommandPanel.h"

#include "PanelCaption.h"
#include "Theme.h"

#include <QAction>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {
const QColor kSilver(192, 192, 192);
const QColor kOrange(255, 191, 55);
constexpr int kPanelWidth = 426;
constexpr int kPanelHeight = 50;
constexpr int kIconSize = 48;
constexpr int kIconLeft = 2;
// The label starts 56 pixels in (2 + 48 + 6) and is 366 wide (426 - 56 - 4); the icon sits at y 1,
// and the label is 48 high.
constexpr int kLabelLeft = kIconLeft + kIconSize + 6;
constexpr int kLabelWidth = kPanelWidth - kLabelLeft - 4;
constexpr int kVerticalMargin = 1;
} // namespace

TCommandPanel::TCommandPanel(TCommandIcon icon, QAction* action, const QString& name,
                             QWidget* parent)
    : QWidget(parent), m_action(action), m_icon(new TIconView(icon, this)),
      m_label(new TPanelCaption(this)) {
    setObjectName("pnl" + name);
    setFixedSize(kPanelWidth, kPanelHeight);
    m_icon->setObjectName("img" + name);
    m_label->setObjectName("lbl" + name);
    QFont font = DesignFont(11);
    // A pixel size keeps the text's height in pixels independent of the screen's resolution
    // setting, like the panel's fixed size.
    font.setPixelSize(11);
    m_label->setFont(font);
    // The panel is always light, whatever the theme's text colour around it.
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    m_label->setPalette(palette);
    for (QWidget* part : {static_cast<QWidget*>(m_icon), static_cast<QWidget*>(m_label)}) {
        part->setCursor(Qt::PointingHandCursor);
        part->installEventFilter(this);
    }
    // Placed by hand rather than by a layout: the panel's size never changes, and a layout
    // would lay the rich text out again for every size question it asks the label.
    m_icon->setGeometry(kIconLeft, (kPanelHeight - kIconSize) / 2, kIconSize, kIconSize);
    m_label->setGeometry(kLabelLeft, kVerticalMargin, kLabelWidth,
                         kPanelHeight - 2 * kVerticalMargin);
}

void TCommandPanel::SetLabelText(const QString& html) {
    constexpr int kLargestPixelSize = 11;
    constexpr int kSmallestPixelSize = 8;
    m_label->SetHtml(html);
    QFont font = m_label->font();
    // Tries 11, 10, 9 and 8 pixels and keeps the first size whose wrapped height fits the label's
    // 48 pixels; text that fits at none of them stays at 8.
    for (int size = kLargestPixelSize; size >= kSmallestPixelSize; --size) {
        font.setPixelSize(size);
        m_label->setFont(font);
        if (m_label->heightForWidth(kLabelWidth) <= m_label->height())
            break;
    }
}

void TCommandPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, m_pressed ? kOrange : kSilver);
    p.fillRect(rect(), g);
    p.setPen(QColor(160, 160, 160));
    // Shrunk by one pixel so the outline's right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TCommandPanel::setPressed(bool pressed) {
    m_pressed = pressed;
    update();
}

bool TCommandPanel::eventFilter(QObject* watched, QEvent* event) {
    auto* part = qobject_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        setPressed(true);
        return true;
    }
    // A release of any button ends a press. The action runs only when the release lies inside the
    // part that was pressed, because the position is in that part's coordinates.
    if (event->type() == QEvent::MouseButtonRelease && m_pressed) {
        setPressed(false);
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        if (part && part->rect().contains(at.toPoint()))
            m_action->trigger();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
