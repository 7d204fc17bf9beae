/*
 * Closing is refused while Busy() holds: closeEvent ignores the close box, and reject covers Esc.
 */
#include "DeviceDialog.h"

#include <QCloseEvent>
#include <QVBoxLayout>

QWidget* TDeviceDialog::addFillingPanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName("AdvPanel1");
    // Zero margins let the panel cover the whole dialog.
    auto* whole = new QVBoxLayout(this);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(panel);
    return panel;
}

void TDeviceDialog::closeEvent(QCloseEvent* event) {
    if (Busy()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TDeviceDialog::reject() {
    if (!Busy())
        QDialog::reject();
}
