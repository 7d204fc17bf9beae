// The battery type window: reads the unit's battery type, asks before changing it, sends the
// chosen type and reads it back to confirm. Lead acid is refused for models that do not
// support it. Opened modally by the main window; it reaches the unit only through the
// device operations it is handed.
#pragma once

#include "LangApply.h"

#include "DeviceDialog.h"

#include <optional>

class QLabel;
class QPushButton;
class TDeviceOperations;
class TRadioGroup;

class TfrmSetBattery : public TDeviceDialog {
    Q_OBJECT
public:
    TfrmSetBattery(TDeviceOperations& device, TsiLangDispatcher& dispatcher,
                   QWidget* parent = nullptr);
    ~TfrmSetBattery() override;

    // Set is talking to the unit.

    void btnSetClick();

    QWidget* AdvPanel1;
    QLabel* HTMLabel1;
    TRadioGroup* rgBattery;
    QLabel* lblStatus;
    QPushButton* btnSet;
    QPushButton* btnClose;

protected:

private:
    void buildWindow();
    void FormCreate();
    void btnCloseClick();
    void setBatteryType(int chosen);
    std::optional<int> readCurrentType();
    bool confirmChange(int current, int chosen);
    void showStatus(const char* key, const QColor& colour);
    void setStatusText(const char* key);
    void setIdle(bool idle);
    std::string text(const char* key) const { return siLangLinked1.GetTextOrDefault(key); }

    TDeviceOperations& m_device;
    TWindowLang siLangLinked1;
};
