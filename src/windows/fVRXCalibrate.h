// The calibration window, the factory and service window for the unit's calibration
// variables: one grid row per name=value pair of the unit's "show" listing, with its current
// value, an Update mark and a new value. Set Parameters sends the marked rows, two further
// commands make the unit save or restore its values, and parameter set files keep sets of
// values on disk. Opened modally by the main window's Calibrate command, which fills it.
//
// The rows live in TCalibrationRows (src/unit); the grid shows them and hands edits back.
// While an exchange with the unit runs the window shows it is busy and starts no other.
#pragma once

#include "CalibrationLog.h"
#include "CalibrationRows.h"
#include "DeviceDialog.h"

#include <QColor>

#include <optional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QTableWidget;
class QToolBar;
class TDeviceLink;

// The colours of one grid cell; invalid colours keep the grid's own.
struct TCellColors {
    QColor background;
    QColor text;
};

class TfrmCalibrate : public TDeviceDialog {
    Q_OBJECT
public:
    explicit TfrmCalibrate(TDeviceLink& link, QWidget* parent = nullptr);
    ~TfrmCalibrate() override;

    // A row for a name of the unit's listing (blank names add nothing).
    void AddParamRow(const std::string& name, const std::string& value);
    // Sets the row's Update mark from its values.
    void UpdateRowCheck(int row);

    const TCalibrationRows& Rows() const { return m_rows; }
    // An exchange with the unit is running (one of this window's commands, or any exchange
    // of the link): no command starts another, and the grid cannot be edited meanwhile.
    bool Busy() const override;

    // Where the save and open dialogs start (UTF-8 paths).
    std::string SaveDir;
    std::string LoadDir;

    QToolBar* AdvToolBar1;
    QTableWidget* sgData;
    QMenu* PopupMenu1;
    QLabel* lblFileValues;
    QAction* actRefresh;
    QAction* actLoad;
    QAction* actSave;
    QAction* actCurrent;
    QAction* actAll;
    QAction* actNone;
    QAction* actSet;
    QAction* actSaveCal;
    QAction* actResetCal;
    // Shows this unit's calibration log, newest first.
    QAction* actHistory;
    // The unit's model, for the calibration log; empty when the program does not know it.
    std::string UnitModel;
    // The history window, once shown.
    QWidget* CalHistoryView() const { return m_historyView; }

    TValueEditor sgDataGetEditorType(int row) const;
    bool sgDataCanEditCell(int row, int col) const;
    void sgDataEditCellDone(int row, int col);
    TCellColors sgDataGetCellColor(int row, int col) const;

    void actRefreshExecute();
    void actLoadExecute();
    void actSaveExecute();
    void actCurrentExecute();
    void actAllExecute();
    void actNoneExecute();
    void actSetExecute();
    void actSaveCalExecute();
    void actResetCalExecute();
    void actHistoryExecute();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormCreate();
    void buildWindow();
    QAction* makeAction(const char* name, const char* caption, int icon);
    void showRows();
    void showRow(int row);
    void sgDataItemChanged(int row, int col);
    void finishEditing();
    void setBusy(bool busy);
    bool refresh();
    // Appends rows to this unit's calibration log; a file error is shown.
    // The log's rows of commands about to be sent; nothing (after saying why) when the log
    // cannot be written, and then nothing may be sent.
    std::optional<size_t> logBeforeSending(const std::string& serial,
                                           const std::vector<TCalLogEntry>& pending);
    // Completes them with what was sent and the unit's values after.
    void logAfterSending(const std::string& serial, size_t at, size_t pendingCount,
                         const std::vector<TCalLogEntry>& done);
    std::string calLogPath(const std::string& serial) const;
    TCalLogEntry logStamp(const std::vector<std::string>& listing) const;
    void sendThenRefresh(const std::string& command, int timeoutMs);
    bool askUnitCommand(const char* title, const char* instruction, const char* content);
    // The file chosen, and whether it is new: the dialog asks before replacing a file that
    // exists, and a name that was free when chosen must not replace one that appears later.
    struct TChosenFile {
        std::string path;
        bool isNew = false;
    };
    std::optional<TChosenFile> chooseSaveFile();
    void saveFile(const std::string& bytes);

    TDeviceLink& m_link;
    TCalibrationRows m_rows;
    bool m_showing = false;
    QWidget* m_historyView = nullptr;
};
