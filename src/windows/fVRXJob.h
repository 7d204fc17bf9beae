// The job window: one job record shown as a form. The operator fills the job's texts, the
// filter's weights and notes; the window shows the weight gain and the concentrations,
// saves the job file and prints the report. Several may be open at once, each with its
// own copy of a record.
#pragma once

#include "JobRecord.h"
#include "LangApply.h"

#include <QWidget>

#include <functional>
#include <optional>

class QKeyEvent;
class QLabel;
class QLineEdit;
class TNotesEdit;
class QPushButton;
class TfrmVRXLink;
class TKeyPreview;
class TJobHistoryView;

// What a job window needs from the window that opens it: the language dispatcher it follows,
// the table whose dialog captions its dialogs use, and how to show the help. Any window can
// open a job window with these.
struct TJobWindowNeeds {
    TsiLangDispatcher* Languages = nullptr;
    const TsiLang* DialogCaptions = nullptr;
    std::function<void()> ShowHelp;
};

class TfrmJob : public QWidget {
    Q_OBJECT
public:
    TfrmJob(QWidget* parent, const TJobWindowNeeds& needs);
    // Opened by the main window, with what it gives (TfrmVRXLink::JobWindowNeeds).
    explicit TfrmJob(TfrmVRXLink* owner);
    ~TfrmJob() override;

    JobRecord JobData;
    bool DataChanged = true;
    bool FromFile = false;

    void SetFromFile(bool fromFile);
    // The file system path the job was read from: Save writes back to it, even when the
    // record's JOBDIR cannot hold its folder's name exactly.
    void SetReadFrom(const std::string& fileSystemPath) { m_readFrom = fileSystemPath; }
    void ApplyJobTheme();
    void FillFromRecord();
    void ShowConcentrations();
    void StoreEditsInRecord();

    // Saves the job file; false (with the system's reason shown) when it could not.
    bool btnSaveClick();
    void btnPrintClick();
    void btnHelpClick();
    void btnCloseClick();
    // Shows the record's origin and amendments (the History view).
    void btnHistoryClick();

signals:
    // A save wrote the job's file (its file system path), so that lists of jobs show it.
    void Saved(const QString& filePath);

public:
    QLabel* lblProgramName;
    QLabel* lblDownloaded;
    QLabel* lblSysName;
    QLabel* lblVersion;
    QLabel* lblSerialNum;
    QLabel* lblPumpTime;
    QLabel* lblQSet;
    QLabel* lblM3A;
    QLabel* lblM3S;
    QLabel* lblJobFile;
    QLineEdit* edtJobCode;
    QLineEdit* edtSiteName;
    QLineEdit* edtStationCode;
    QLineEdit* edtOperators;
    QLineEdit* edtUser1;
    QLineEdit* edtUser2;
    QLabel* dspBPMax;
    QLabel* dspBPMin;
    QLabel* dspBPAvg;
    QLabel* dspTaMax;
    QLabel* dspTaMin;
    QLabel* dspTaAvg;
    QLabel* dspQMax;
    QLabel* dspQMin;
    QLabel* dspQAvg;
    QLabel* dspStartDate;
    QLabel* dspStartTime;
    QLabel* dspStopDate;
    QLabel* dspStopTime;
    QLabel* dspET;
    QLineEdit* edtFilterID;
    QLineEdit* edtFinalWt;
    QLineEdit* edtInitialWt;
    QLabel* dspDeltaWt;
    QLabel* dspActConc;
    QLabel* dspStdConc;
    // The average flow against the set flow, with its mark in words when outside tolerance.
    QLabel* lblFlowCheck;
    TNotesEdit* memNotes;
    QPushButton* btnSave;
    QPushButton* btnPrint;
    QPushButton* btnClose;
    QPushButton* btnHelp;
    QPushButton* btnHistory;
    // Shown when the job's trail says it was changed outside VRX Link, naming the fields.
    QLabel* lblChangedOutside;
    TJobHistoryView* HistoryView() const { return m_historyView; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void applyPanelTheme();
    QLabel* addCaption(const char* name, const QString& text, QRect geometry);
    QLabel* addCell(const char* name, QRect geometry, Qt::Alignment alignment);
    QLineEdit* addField(const char* name, QRect geometry, int maxLength);
    QLineEdit* addWeightField(const char* name, QRect geometry);
    void edtFinalWtChange();
    void edtJobCodeChange();
    bool FormCloseQuery();
    bool FormKeyDown(QKeyEvent* event);
    void ShowFlowCheck();
    void fitProgramName();
    void edtWeightExit(QLineEdit* field);
    void setConcentrationCell(QLabel* cell, const std::string& text);
    double weightOf(const QLineEdit* field) const;
    QLabel* valueLabelFor(const std::string& key) const;
    QLineEdit* fieldFor(const std::string& key) const;
    QLabel* cellFor(const std::string& key) const;
    QString fieldCaption(const std::string& field) const;
    void textNotHeld(const QString& refused);
    void showChangedOutside();
    // The file as it is now, when this window's save replaces it (nothing when it does not,
    // or when the file is gone); throws TVrxError when it cannot be read.
    std::optional<JobRecord> readFileAgain(const std::string& path) const;

    std::function<void()> m_showHelp;
    TWindowLang siLangLinked1;
    TKeyPreview* m_keyPreview = nullptr;
    std::vector<QLabel*> m_cells;
    std::vector<QLabel*> m_captions;
    std::string m_readFrom;
    // The record as last opened or saved, which a save's amendments are measured against.
    JobRecord m_savedRecord;
    TJobHistoryView* m_historyView = nullptr;
    bool m_savedByThisWindow = false;
    bool m_filled = false;
};
