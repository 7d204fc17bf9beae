// The job library window: every job of the data folder in one table, found in a keystroke.
// The folder is read off the window's thread (TLibraryScanner) and rows appear as they are
// read; the search field and the quick filters narrow the rows at once; Enter or a double
// click opens the job in a job window; the chosen jobs go to one CSV table or one PDF of
// reports. Rows follow the files: a save in a job window, or a file changed by another
// program, reads that one file again (TLibraryWatcher, off the window's thread, changes handed
// over in batches). The Trends view draws the rows shown, once the rows have settled. With the
// table focused, Ctrl+Up and Ctrl+Down sort by the current cell's column. Non-modal; the main
// window keeps one.
#pragma once

#include "LangApply.h"
#include "LibraryModel.h"
#include "LibraryScan.h"
#include "LibraryWatcher.h"
#include "TrendsView.h"
#include "fVRXJob.h"

#include <QMap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;

class TfrmJobLibrary : public QWidget {
    Q_OBJECT
public:
    // `context` names the data folder and how values are written; `needs` is what the job
    // windows it opens are given.
    TfrmJobLibrary(QWidget* parent, const TLibraryContext& context, const TJobWindowNeeds& needs);
    ~TfrmJobLibrary() override;

    // Reads the whole folder again.
    void Rescan();
    // Opens the job of a table row (of the filtered, sorted table) in a job window.
    TfrmJob* OpenRow(int row);
    // Opens a job file of the library in a job window.
    TfrmJob* OpenFile(const QString& filePath);
    // Shows the Trends view over the rows the table shows (opening it when closed).
    TfrmTrends* OpenTrends();
    // Rows changed that the Trends view has not drawn yet.
    bool TrendsPending() const;
    void btnExportCsvClick();
    void btnPrintPdfClick();
    // The files that are no rows and the folders not followed, with the reasons, by path.
    QList<TLibrarySkip> Skipped() const;
    TLibraryModel& Library() { return m_library; }
    TLibraryFilterModel& Rows() { return m_rows; }

    QLabel* lblSearch;
    QLineEdit* edtSearch;
    QCheckBox* chkAwaitingWeights;
    QCheckBox* chkFlowOutside;
    QCheckBox* chkChangedOutside;
    QCheckBox* chkFrom;
    QDateEdit* dtpFrom;
    QCheckBox* chkTo;
    QDateEdit* dtpTo;
    QTableView* grdJobs;
    QProgressBar* prgScan;
    QLabel* lblStatus;
    QPushButton* btnOpen;
    QPushButton* btnExportCsv;
    QPushButton* btnPrintPdf;
    QPushButton* btnTrends;
    QPushButton* btnRescan;
    QPushButton* btnClose;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void applyLanguage();
    void filterChanged();
    void showStatus();
    void showNotRead();
    void rowsRead(const QList<TLibraryRow>& rows);
    void changesRead(const TLibraryChanges& changes);
    void watchProgress(int done, int total);
    void scanFinished();
    // The Trends view, when open, is given the rows the table shows once they have settled.
    void refreshTrends();
    void giveTrendsRows();
    // The chosen jobs' records, read from their files; failures are shown and left out.
    std::vector<JobRecord> chosenJobs();
    QString text(const char* key) const;

    TLibraryContext m_context;
    TJobWindowNeeds m_needs;
    TLibraryModel m_library;
    TLibraryFilterModel m_rows;
    TLibraryScanner m_scanner;
    TLibraryWatcher m_watcher;
    // Files not read and folders not followed: path and reason.
    QMap<QString, QString> m_skipped;
    QStringList m_scannedFolders;
    QTimer m_trendsSettle;
    bool m_shown = false;
    QPointer<TfrmTrends> m_trends;
    TWindowLang siLangLinked1;
};
