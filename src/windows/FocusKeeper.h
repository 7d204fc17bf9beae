// The keyboard focus through an exchange: a window disables its buttons while it talks to
// the unit, and Qt moves the focus off a control that is disabled. The keeper notes the
// control that had the focus and gives it back when the controls are enabled again, so that
// Tab and Space repeat what was just used.
#pragma once

#include <QPointer>
#include <QWidget>

class TFocusKeeper {
public:
    void Hold(const QWidget* window) { m_control = window->focusWidget(); }
    void Restore() {
        if (m_control && m_control->isEnabled())
            m_control->setFocus(Qt::OtherFocusReason);
        m_control = nullptr;
    }

private:
    QPointer<QWidget> m_control;
};
