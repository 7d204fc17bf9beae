// A modal window that talks to the unit. While it is busy with the unit it refuses to close
// (close box, Esc): leaving would cut an exchange, or the check after it, short.
#pragma once

#include "FocusKeeper.h"

#include <QDialog>

class TDeviceDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual bool Busy() const { return m_busy; }

protected:
    // A panel that fills the whole window, for the window's controls and its theme colours.
    QWidget* addFillingPanel();
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

    bool m_busy = false;
    // The control that had the focus when the exchange began gets it back at its end.
    TFocusKeeper m_focus;
};
