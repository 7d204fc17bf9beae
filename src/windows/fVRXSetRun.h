// The run setup window: the operator chooses the device type, the start, the run length and
// the flow of the unit's next run and sends them with Set, after the unit's model has been
// checked; Sync Date/Time sets the unit's clock from the computer's. Opened modally by the
// main window; it reaches the unit only through the device operations it is handed.
#pragma once

#include "DeviceDialog.h"
#include "LangApply.h"
#include "RunSetup.h"

#include <QDateTime>
#include <QTimer>

#include <functional>

class QDateTimeEdit;
class QDoubleSpinBox;
class QKeyEvent;
class QLabel;
class QPushButton;
class QSpinBox;
class TDeviceOperations;
class TKeyPreview;
class TRadioGroup;

class TfrmVRXSetRun : public TDeviceDialog {
    Q_OBJECT
public:
    // The computer's clock; tests hand in one of their own.
    using Clock = std::function<QDateTime()>;

    TfrmVRXSetRun(TDeviceOperations& device, TsiLangDispatcher& dispatcher,
                  QWidget* parent = nullptr, Clock clock = {});
    ~TfrmVRXSetRun() override;

    // The values of the last Set that got past the model check.
    const TRunSettings& KeptValues() const { return m_kept; }
    // Set or Sync is talking to the unit.

    void btnSetClick();
    void btnSyncClick();
    void btnMidnightClick();
    void btn24HoursClick();
    void rgUnitClick(int index);
    void Timer1Timer();

    QWidget* AdvPanel1;
    QLabel* lblDateTime;
    QPushButton* btnSync;
    QDateTimeEdit* edtDateTime;
    QPushButton* btnMidnight;
    QSpinBox* edtHrs;
    QSpinBox* edtMins;
    QPushButton* btn24Hours;
    TRadioGroup* rgUnit;
    QDoubleSpinBox* edtFlow;
    QLabel* lblStatus;
    QPushButton* btnSet;
    QPushButton* btnClose;
    QTimer Timer1;

protected:

private:
    void buildWindow();
    void FormCreate();
    bool FormKeyDown(QKeyEvent* event);
    void btnCloseClick();
    void showStatus(const char* key, const QColor& colour);
    void setIdle(bool idle);
    bool sendAll(const std::vector<std::string>& commands);
    std::string text(const char* key) const { return siLang1.GetTextOrDefault(key); }

    TDeviceOperations& m_device;
    Clock m_clock;
    TWindowLang siLang1;
    TKeyPreview* m_keyPreview = nullptr;
    TRunSettings m_kept;
};
