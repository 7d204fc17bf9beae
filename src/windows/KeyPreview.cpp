#include "KeyPreview.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {
Qt::KeyboardModifiers relevantModifiers(const QKeyEvent* event) {
    return event->modifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
}
} // namespace

bool IsCtrlOnly(const QKeyEvent* event) {
    return relevantModifiers(event) == Qt::ControlModifier;
}

bool IsCtrlShiftOnly(const QKeyEvent* event) {
    return relevantModifiers(event) == (Qt::ControlModifier | Qt::ShiftModifier);
}

TKeyPreview::TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler)
    : QObject(window), m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

TKeyPreview::~TKeyPreview() {
    qApp->removeEventFilter(this);
}

bool TKeyPreview::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep editors from taking Ctrl+C and the like as their own shortcuts.
        if (key->modifiers() & Qt::ControlModifier) {
            event->accept();
            return true;
        }
        return false;
    }
    if (key == m_delivering)
        return false;
    const QPointer<TKeyPreview> self(this);
    const QPointer<QWidget> receiver(widget);
    if (m_handler(key) || !self)
        return true;
    // The controls get the key now: Qt's own delivery from the receiver up to the window,
    // run here so that it happens once. Were the key left to travel on after the filter,
    // each parent it reached would bring it back here and run the handler again.
    if (receiver) {
        const QKeyEvent* outer = m_delivering;
        m_delivering = key;
        QCoreApplication::sendEvent(receiver, key);
        if (self)
            m_delivering = outer;
    }
    // Its travel is complete; accepting it keeps Qt from sending it up a second time.
    key->accept();
    return true;
}
