// Lets a window see key presses before its controls: every key press aimed at the window
// or any of its children goes to the handler first, once. A handler that returns true
// consumes the key; otherwise the key then travels as usual from the focused control up to
// the window, once, without passing through the handler again on its way.
#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;
class QWidget;

class TKeyPreview : public QObject {
    Q_OBJECT
public:
    TKeyPreview(QWidget* window, std::function<bool(QKeyEvent*)> handler);
    ~TKeyPreview() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<bool(QKeyEvent*)> m_handler;
    // The key being handed to the controls, which the filter lets pass untouched.
    const QKeyEvent* m_delivering = nullptr;
};

// The modifier combinations the windows' hot keys tell apart.
bool IsCtrlOnly(const QKeyEvent* event);
bool IsCtrlShiftOnly(const QKeyEvent* event);
