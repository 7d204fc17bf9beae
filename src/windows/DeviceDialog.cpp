#include "DeviceDialog.h"

#include <QCloseEvent>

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
