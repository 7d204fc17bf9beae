/*
 * The job library window: a scanner reads the job files into m_library, and m_rows filters and
 * sorts those rows for the table, while m_skipped maps each unread file or unfollowed folder to
 * its reason, shown as a link in the status line. Once the first scan finishes, the watcher is
 * given every file the scan met and the folders it listed, and then feeds in changed, removed and
 * unreadable files. The scan starts on the window's first show, and again on Rescan. Filter
 * changes, watcher changes and the scan's end restart one single-shot timer, which hands the
 * filtered rows to the Trends view once they settle. Chosen rows open as job windows or are
 * exported as a workbook, a CSV or a PDF.
 */
#include "fJobLibrary.h"

#include "DialogSeam.h"
#include "IsoDateEdit.h"
#include "JobCsv.h"
#include "JobFile.h"
#include "JobXlsx.h"
#include "LangJobLibrary.h"
#include "MessageBoxes.h"
#include "QtText.h"
#include "SafeFile.h"
#include "VrxError.h"
#include "fVRXJobRptForm.h"
#include "uVRXCommon.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// How many unread files the status line's tooltip names; the list names all of them.
constexpr int kNotReadInTooltip = 10;
// How long the rows must stay unchanged before the Trends view draws them again: a copy of
// many files, or a word typed in the search, is drawn once, when it is over.
constexpr std::chrono::milliseconds kTrendsSettle{300};

// QFile::encodeName gives the path in the file system's 8-bit encoding, so a path with non-ASCII
// letters reaches the std::string file functions in the form they expect.
std::string pathOf(const QString& filePath) {
    return QFile::encodeName(filePath).toStdString();
}
} // namespace

TfrmJobLibrary::TfrmJobLibrary(QWidget* parent, const TLibraryContext& context,
                               const TJobWindowNeeds& needs)
    : QWidget(parent, Qt::Window), m_context(context), m_needs(needs),
      siLangLinked1(this, MakeJobLibraryTable(), *needs.Languages) {
    setObjectName("frmJobLibrary");
    setAttribute(Qt::WA_DeleteOnClose);
    // The filtered model reads from m_library; this is set before buildWindow gives m_rows to the
    // table.
    m_rows.SetLibrary(&m_library);
    buildWindow();
    siLangLinked1.Table().CopyDialogCaptionsFrom(*needs.DialogCaptions);
    siLangLinked1.Table().OnChangeLanguage = [this] { applyLanguage(); };
    ApplyLangTable(this, siLangLinked1.Table(), kLanguageEnglish);
    siLangLinked1.Link();
    applyLanguage();

    connect(&m_scanner, &TLibraryScanner::RowsRead, this, &TfrmJobLibrary::rowsRead);
    connect(&m_scanner, &TLibraryScanner::FilesSkipped, this,
            [this](const QList<TLibrarySkip>& skipped) {
                // Keyed by path, so a file skipped twice keeps one entry, with the last reason.
                for (const TLibrarySkip& skip : skipped)
                    m_skipped.insert(skip.FilePath, skip.Reason);
                showStatus();
            });
    connect(&m_scanner, &TLibraryScanner::Progress, this, [this](int done, int total) {
        // Room for all the rows is reserved as soon as the total is known, before the rows arrive.
        m_library.Reserve(total);
        prgScan->setRange(0, total);
        prgScan->setValue(done);
    });
    connect(&m_scanner, &TLibraryScanner::FoldersListed, this,
            [this](const QStringList& folders) { m_scannedFolders = folders; });
    connect(&m_scanner, &TLibraryScanner::Finished, this, &TfrmJobLibrary::scanFinished);
    connect(&m_watcher, &TLibraryWatcher::Changes, this, &TfrmJobLibrary::changesRead);
    connect(&m_watcher, &TLibraryWatcher::Progress, this, &TfrmJobLibrary::watchProgress);
    connect(&m_watcher, &TLibraryWatcher::Settled, this, [this] {
        // The bar is shared with the scan, so it stays while a scan is still counting.
        if (!m_scanner.IsRunning())
            prgScan->hide();
    });
    // A folder whose changes cannot be followed is one line of the list of what is not read.
    connect(&m_watcher, &TLibraryWatcher::FolderNotWatched, this, [this](const TLibrarySkip& f) {
        m_skipped.insert(f.FilePath, f.Reason);
        showStatus();
    });
    m_watcher.SetCheckInterval(
        std::chrono::milliseconds(static_cast<qint64>(Config.LibraryCheckSeconds * 1000.0 + 0.5)));
    // Each refreshTrends restarts the timer, so changes less than 300 ms apart lead to one
    // giveTrendsRows, after the last of them.
    m_trendsSettle.setSingleShot(true);
    m_trendsSettle.setInterval(kTrendsSettle);
    connect(&m_trendsSettle, &QTimer::timeout, this, &TfrmJobLibrary::giveTrendsRows);
}

// The scanner is stopped before the members its signals reach are destroyed.
TfrmJobLibrary::~TfrmJobLibrary() {
    m_scanner.Stop();
}

void TfrmJobLibrary::buildWindow() {
    resize(1180, 640);
    auto* layout = new QVBoxLayout(this);

    auto* filters = new QHBoxLayout;
    lblSearch = new QLabel(this);
    lblSearch->setObjectName("lblSearch");
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName("edtSearch");
    edtSearch->setClearButtonEnabled(true);
    lblSearch->setBuddy(edtSearch);
    chkAwaitingWeights = new QCheckBox(this);
    chkAwaitingWeights->setObjectName("chkAwaitingWeights");
    chkFlowOutside = new QCheckBox(this);
    chkFlowOutside->setObjectName("chkFlowOutside");
    chkChangedOutside = new QCheckBox(this);
    chkChangedOutside->setObjectName("chkChangedOutside");
    chkFrom = new QCheckBox(this);
    chkFrom->setObjectName("chkFrom");
    // The date filters start at one month back to today, and stay disabled until their check box
    // is ticked.
    dtpFrom = new TIsoDateEdit(QDate::currentDate().addMonths(-1), this);
    dtpFrom->setObjectName("dtpFrom");
    chkTo = new QCheckBox(this);
    chkTo->setObjectName("chkTo");
    dtpTo = new TIsoDateEdit(QDate::currentDate(), this);
    dtpTo->setObjectName("dtpTo");
    for (QDateEdit* date : {dtpFrom, dtpTo}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat("yyyy-MM-dd");
        date->setEnabled(false);
    }
    filters->addWidget(lblSearch);
    filters->addWidget(edtSearch, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{
             chkAwaitingWeights, chkFlowOutside, chkChangedOutside, chkFrom, dtpFrom, chkTo, dtpTo})
        filters->addWidget(w);
    layout->addLayout(filters);

    grdJobs = new QTableView(this);
    grdJobs->setObjectName("grdJobs");
    grdJobs->setModel(&m_rows);
    grdJobs->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdJobs->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grdJobs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdJobs->setWordWrap(false);
    grdJobs->setAlternatingRowColors(true);
    grdJobs->verticalHeader()->hide();
    // Rows of one height: the view then never measures rows, whatever their number.
    grdJobs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One text line plus 6 pixels of room per row.
    grdJobs->verticalHeader()->setDefaultSectionSize(grdJobs->fontMetrics().height() + 6);
    grdJobs->setSortingEnabled(true);
    // With sorting enabled, this sorts through the model, by file, before any rows have arrived.
    grdJobs->sortByColumn(static_cast<int>(TLibraryColumn::File), Qt::AscendingOrder);
    grdJobs->horizontalHeader()->setSortIndicatorShown(true);
    layout->addWidget(grdJobs, 1);

    auto* bottom = new QHBoxLayout;
    prgScan = new QProgressBar(this);
    prgScan->setObjectName("prgScan");
    prgScan->setMaximumWidth(200);
    prgScan->setFormat("%v / %m");
    prgScan->hide();
    lblStatus = new QLabel(this);
    lblStatus->setObjectName("lblStatus");
    // Rich text, so the count of unread files can be a link; activating it calls showNotRead.
    lblStatus->setTextFormat(Qt::RichText);
    lblStatus->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    btnOpen = new QPushButton(this);
    btnOpen->setObjectName("btnOpen");
    btnExportCsv = new QPushButton(this);
    btnExportCsv->setObjectName("btnExportCsv");
    btnPrintPdf = new QPushButton(this);
    btnPrintPdf->setObjectName("btnPrintPdf");
    btnTrends = new QPushButton(this);
    btnTrends->setObjectName("btnTrends");
    btnRescan = new QPushButton(this);
    btnRescan->setObjectName("btnRescan");
    btnClose = new QPushButton(this);
    btnClose->setObjectName("btnClose");
    bottom->addWidget(prgScan);
    bottom->addWidget(lblStatus, 1);
    for (QPushButton* b : {btnOpen, btnExportCsv, btnPrintPdf, btnTrends, btnRescan, btnClose}) {
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    layout->addLayout(bottom);

    connect(edtSearch, &QLineEdit::textChanged, this, &TfrmJobLibrary::filterChanged);
    // Any control's change rebuilds the whole filter from all the controls.
    for (QCheckBox* check : {chkAwaitingWeights, chkFlowOutside, chkChangedOutside, chkFrom, chkTo})
        connect(check, &QCheckBox::toggled, this, &TfrmJobLibrary::filterChanged);
    connect(chkFrom, &QCheckBox::toggled, dtpFrom, &QWidget::setEnabled);
    connect(chkTo, &QCheckBox::toggled, dtpTo, &QWidget::setEnabled);
    for (QDateEdit* date : {dtpFrom, dtpTo})
        connect(date, &QDateEdit::dateChanged, this, &TfrmJobLibrary::filterChanged);
    connect(grdJobs, &QTableView::doubleClicked, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });
    // With no current cell the row is -1, which OpenRow turns away.
    connect(btnOpen, &QPushButton::clicked, this,
            [this] { OpenRow(grdJobs->currentIndex().row()); });
    connect(btnExportCsv, &QPushButton::clicked, this, &TfrmJobLibrary::btnExportCsvClick);
    connect(btnPrintPdf, &QPushButton::clicked, this, &TfrmJobLibrary::btnPrintPdfClick);
    connect(btnTrends, &QPushButton::clicked, this, &TfrmJobLibrary::OpenTrends);
    connect(btnRescan, &QPushButton::clicked, this, &TfrmJobLibrary::Rescan);
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);
    connect(lblStatus, &QLabel::linkActivated, this, &TfrmJobLibrary::showNotRead);
    // The status line's counts follow each insertion and removal of filtered rows.
    connect(&m_rows, &QAbstractItemModel::rowsInserted, this, &TfrmJobLibrary::showStatus);
    connect(&m_rows, &QAbstractItemModel::rowsRemoved, this, &TfrmJobLibrary::showStatus);
    auto* find = new QShortcut(QKeySequence::Find, this);
    connect(find, &QShortcut::activated, this, [this] {
        edtSearch->setFocus();
        edtSearch->selectAll();
    });
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    edtSearch->installEventFilter(this);
    grdJobs->installEventFilter(this);
}

// Every show puts the focus in the search field; only the first starts a scan.
void TfrmJobLibrary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    edtSearch->setFocus();
    if (m_shown)
        return;
    m_shown = true;
    Rescan();
}

bool TfrmJobLibrary::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // This test comes before the checks on which widget is watched, so Enter opens a row from the
    // table as well; on an empty list row 0 is out of range and nothing opens.
    if (enter && key->modifiers() == Qt::NoModifier) {
        // From the search field, Enter opens the chosen row, or the first when none is.
        const int row = grdJobs->currentIndex().isValid() ? grdJobs->currentIndex().row() : 0;
        OpenRow(row);
        return true;
    }
    // Sorting from the keyboard: by the current cell's column, up or down.
    const bool sortKey = key->key() == Qt::Key_Up || key->key() == Qt::Key_Down;
    if (watched == grdJobs && sortKey && key->modifiers() == Qt::ControlModifier) {
        // Without a current cell the column is -1, so the first column is used.
        const int column = std::max(grdJobs->currentIndex().column(), 0);
        grdJobs->sortByColumn(column,
                              key->key() == Qt::Key_Up ? Qt::AscendingOrder : Qt::DescendingOrder);
        grdJobs->scrollTo(grdJobs->currentIndex());
        return true;
    }
    // With no rows the key goes on to the search field; a current row already chosen is kept.
    if (watched == edtSearch && key->key() == Qt::Key_Down && m_rows.rowCount() > 0) {
        grdJobs->setFocus();
        if (!grdJobs->currentIndex().isValid())
            grdJobs->selectRow(0);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QString TfrmJobLibrary::text(const char* key) const {
    return QString::fromStdString(siLangLinked1.GetTextOrDefault(key));
}

void TfrmJobLibrary::applyLanguage() {
    QStringList captions;
    for (const TLibraryColumnInfo& column : kLibraryColumns)
        captions << text(LibraryColumnMessageKey(column.Id).c_str());
    m_library.SetCaptions(captions, text("rsFlowOutside"), siLangLinked1.Table().Language());
    // The search matches the outside-tolerance and changed-outside words of this language.
    if (!m_rows.Filter().Search.isEmpty())
        m_rows.SetFilter(m_rows.Filter());
    // Each column as wide as its values need, and as its caption in this language needs.
    const QFontMetrics metrics = grdJobs->horizontalHeader()->fontMetrics();
    // A column set to 80 pixels whose caption measures 100 becomes 124 wide: 24 pixels are left
    // for the padding and the sort arrow.
    for (int c = 0; c < kLibraryColumnCount; ++c)
        grdJobs->setColumnWidth(c, std::max(kLibraryColumns[size_t(c)].Width,
                                            metrics.horizontalAdvance(captions[c]) + 24));
    showStatus();
}

void TfrmJobLibrary::Rescan() {
    // Rows, unread files and folders from an earlier scan are dropped before the new one starts,
    // so nothing from it survives.
    m_library.Clear();
    m_skipped.clear();
    m_scannedFolders.clear();
    prgScan->setValue(0);
    prgScan->show();
    showStatus();
    m_scanner.Start(m_context);
}

void TfrmJobLibrary::rowsRead(const QList<TLibraryRow>& rows) {
    // A file that failed before and now reads leaves the list of what is not read.
    for (const TLibraryRow& row : rows)
        m_skipped.remove(row.FilePath);
    m_library.AddRows(rows);
    showStatus();
}

void TfrmJobLibrary::changesRead(const TLibraryChanges& changes) {
    for (const TLibraryRow& row : changes.Rows)
        m_skipped.remove(row.FilePath);
    for (const QString& file : changes.Removed)
        m_skipped.remove(file);
    // A file that can no longer be read leaves the table as a removal and joins the list of what
    // is not read, with its reason.
    QStringList removed = changes.Removed;
    for (const TLibrarySkip& skip : changes.NotRead) {
        m_skipped.insert(skip.FilePath, skip.Reason);
        removed << skip.FilePath;
    }
    m_library.ApplyChanges(changes.Rows, removed);
    showStatus();
    refreshTrends();
}

void TfrmJobLibrary::watchProgress(int done, int total) {
    // Many files changed at once: the bar counts them as they are read.
    if (done < total) {
        prgScan->setRange(0, total);
        prgScan->setValue(done);
        prgScan->show();
    }
}

// In the map's key order, the same order showStatus and showNotRead use.
QList<TLibrarySkip> TfrmJobLibrary::Skipped() const {
    QList<TLibrarySkip> skipped;
    for (auto it = m_skipped.cbegin(); it != m_skipped.cend(); ++it)
        skipped.push_back({it.key(), it.value()});
    return skipped;
}

void TfrmJobLibrary::scanFinished() {
    prgScan->hide();
    QStringList files;
    // Read and unread files together, so the watcher starts from every file the scan met.
    files.reserve(m_library.rowCount() + m_skipped.size());
    for (int r = 0; r < m_library.rowCount(); ++r)
        files << m_library.Row(r).FilePath;
    for (auto it = m_skipped.cbegin(); it != m_skipped.cend(); ++it)
        files << it.key();
    m_watcher.Watch(m_context, files, m_scannedFolders);
    showStatus();
    refreshTrends();
}

void TfrmJobLibrary::filterChanged() {
    // Dates are set only when ticked; an unticked end keeps the filter's own default.
    TLibraryFilter filter;
    filter.Search = edtSearch->text();
    filter.AwaitingWeights = chkAwaitingWeights->isChecked();
    filter.FlowOutside = chkFlowOutside->isChecked();
    filter.ChangedOutside = chkChangedOutside->isChecked();
    if (chkFrom->isChecked())
        filter.From = dtpFrom->date();
    if (chkTo->isChecked())
        filter.To = dtpTo->date();
    m_rows.SetFilter(filter);
    showStatus();
    refreshTrends();
}

// Made once, as a child of this window, with the tolerance and the configured reference; its first
// rows are given at once, not after the settle, and later calls only bring it to the front.
TfrmTrends* TfrmJobLibrary::OpenTrends() {
    if (!m_trends) {
        const TTrendSettings settings{m_context.TolerancePercent, Config.TrendReference.Value,
                                      FromBytes(Config.TrendReference.Caption)};
        m_trends = new TfrmTrends(this, *m_needs.Languages, *m_needs.DialogCaptions, settings,
                                  Config.Theme, m_context.DataFolder);
        connect(m_trends, &TfrmTrends::JobChosen, this, &TfrmJobLibrary::OpenFile);
        giveTrendsRows();
    }
    m_trends->show();
    m_trends->raise();
    m_trends->activateWindow();
    return m_trends;
}

void TfrmJobLibrary::refreshTrends() {
    // Without a Trends view there is nothing to refresh, and the timer stays idle.
    if (m_trends)
        m_trendsSettle.start();
}

bool TfrmJobLibrary::TrendsPending() const {
    // True from the first change until the view has drawn: first while the timer waits, then while
    // the view works.
    return m_trends && (m_trendsSettle.isActive() || m_trends->IsDrawing());
}

void TfrmJobLibrary::giveTrendsRows() {
    if (m_trends)
        m_trends->SetRows(m_rows.SharedRows());
}

void TfrmJobLibrary::showStatus() {
    // The language decides the grouping of counts: 1234567 reads 1,234,567 in US English and
    // 1.234.567 in Spanish.
    const QLocale locale(siLangLinked1.Table().Language() == kLanguageSpanish
                             ? QLocale(QLocale::Spanish, QLocale::Spain)
                             : QLocale(QLocale::English, QLocale::UnitedStates));
    const int shown = m_rows.rowCount();
    const int total = m_library.rowCount();
    QString status;
    // Four forms: all of one or of many jobs shown, or part of them; 3 shown of 120 fills
    // rsJobsOfN with "3" and "120".
    if (shown == total)
        status = total == 1 ? text("rsJobs1") : text("rsJobsN").arg(locale.toString(total));
    else if (total == 1)
        status = text("rsJobsOf1").arg(locale.toString(shown));
    else
        status = text("rsJobsOfN").arg(locale.toString(shown), locale.toString(total));
    // The label is rich text, so translated words are escaped before the link is added; a "<" or
    // "&" in them shows as written.
    status = status.toHtmlEscaped();
    if (m_watcher.IsChecking())
        status += QString::fromUtf8(" · ") +
                  text("rsCheckedEvery")
                      .arg(locale.toString(
                          std::chrono::duration<double>(m_watcher.CheckInterval()).count()))
                      .toHtmlEscaped();
    QString tooltip;
    if (!m_skipped.isEmpty()) {
        const int count = static_cast<int>(m_skipped.size());
        const QString notRead =
            count == 1 ? text("rsNotRead1") : text("rsNotReadN").arg(locale.toString(count));
        status += QString::fromUtf8(" · <a href=\"#notread\">%1</a>").arg(notRead.toHtmlEscaped());
        QStringList names;
        for (auto it = m_skipped.cbegin();
             it != m_skipped.cend() && names.size() < kNotReadInTooltip; ++it)
            names << it.key();
        // With 14 unread files the tooltip names the first 10, then an ellipsis, then the hint.
        if (count > kNotReadInTooltip)
            names << QString::fromUtf8("…");
        tooltip = names.join('\n') + "\n" + text("rsNotReadHint");
    }
    lblStatus->setText(status);
    lblStatus->setToolTip(tooltip);
}

void TfrmJobLibrary::showNotRead() {
    QStringList lines = {text("rsNotReadTitle") + ":"};
    for (auto it = m_skipped.cbegin(); it != m_skipped.cend(); ++it)
        lines << it.key() + ": " + it.value();
    // One line per file, "path: reason", after a title line.
    Dialogs().ShowPlainMessage(lines.join('\r').toStdString());
}

TfrmJob* TfrmJobLibrary::OpenRow(int row) {
    // Any row outside the filtered rows, such as -1 from an invalid index, opens nothing.
    if (row < 0 || row >= m_rows.rowCount())
        return nullptr;
    return OpenFile(m_rows.RowAt(row).FilePath);
}

TfrmJob* TfrmJobLibrary::OpenFile(const QString& path) {
    JobRecord record;
    try {
        // A file that cannot be read gives an error box and no window.
        record = ReadJobFile(pathOf(path));
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return nullptr;
    }
    // Parented to the library's parent, not the library, so a job window is not deleted along with
    // the library when it closes.
    auto* job = new TfrmJob(parentWidget(), m_needs);
    job->JobData = record;
    job->SetFromFile(true);
    job->SetReadFrom(pathOf(path));
    // A save asks the watcher to read that file again, so the table follows the saved job.
    connect(job, &TfrmJob::Saved, this, [this](const QString& saved) { m_watcher.Refresh(saved); });
    job->show();
    return job;
}

std::vector<JobRecord> TfrmJobLibrary::chosenJobs() {
    QList<int> rows;
    for (const QModelIndex& index : grdJobs->selectionModel()->selectedRows())
        rows << index.row();
    // Selection order is lost: jobs come out in the table's top-to-bottom order.
    std::sort(rows.begin(), rows.end());
    std::vector<JobRecord> jobs;
    for (int row : rows) {
        const std::string path = pathOf(m_rows.RowAt(row).FilePath);
        try {
            // Each chosen file is read again from disk; one that fails gets its own error box and
            // is left out, so the list may be shorter than the selection, or empty.
            jobs.push_back(JobRecordOfFile(ReadJobFileBytes(path), path));
        } catch (const TVrxError& e) {
            ShowExceptionBox(e.what());
        }
    }
    return jobs;
}

void TfrmJobLibrary::btnExportCsvClick() {
    const std::vector<JobRecord> jobs = chosenJobs();
    if (jobs.empty()) {
        Dialogs().ShowPlainMessage(text("rsNoneChosen").toStdString());
        return;
    }
    // A workbook first: its cells keep identifiers as text and dates as dates, which a CSV
    // opened in a spreadsheet cannot promise; the CSV table is still there for programs.
    FileDialogRequest request;
    request.title = text("rsExportTitle").toStdString();
    request.filter = text("rsXlsxFilter").toStdString() + "|*.xlsx|" +
                     text("rsCsvFilter").toStdString() + "|*.csv";
    request.initialDir = pathOf(m_context.DataFolder);
    request.fileName = "jobs.xlsx";
    request.defaultExt = "xlsx";
    request.captions = siLangLinked1.Table().DialogCaptions();
    const auto target = Dialogs().SaveFileName(request);
    if (!target)
        return;
    const TJobTable table = MakeJobTable(jobs, m_context.TolerancePercent, m_context.Separator);
    std::string bytes;
    size_t cut = 0;
    // Only the chosen name decides the format: a name ending in .csv, in any case, gets the CSV
    // and any other name gets the workbook.
    if (QString::fromStdString(*target).endsWith(".csv", Qt::CaseInsensitive)) {
        bytes = JobTableToCsv(table, CsvFlavour::Spreadsheet);
    } else {
        std::string error;
        auto workbook = JobTableToXlsx(table, error);
        if (!workbook) {
            ShowExceptionBox(SaveFailureText(*target, error));
            return;
        }
        bytes = std::move(workbook->Bytes);
        // The number of cells cut to fit the workbook, reported only after a successful write.
        cut = workbook->CutCells;
    }
    // A returned reason means the write failed.
    if (const auto reason = TryWriteFileSafely(*target, bytes))
        ShowExceptionBox(SaveFailureText(*target, *reason));
    else if (cut)
        Dialogs().ShowPlainMessage(text("rsCellsCut").arg(cut).toStdString());
}

void TfrmJobLibrary::btnPrintPdfClick() {
    const std::vector<JobRecord> jobs = chosenJobs();
    if (jobs.empty()) {
        Dialogs().ShowPlainMessage(text("rsNoneChosen").toStdString());
        return;
    }
    FileDialogRequest request;
    request.title = text("rsPrintTitle").toStdString();
    request.filter = text("rsPdfFilter").toStdString() + "|*.pdf";
    request.initialDir = pathOf(m_context.DataFolder);
    request.fileName = "jobs.pdf";
    request.defaultExt = "pdf";
    request.captions = siLangLinked1.Table().DialogCaptions();
    const auto target = Dialogs().SaveFileName(request);
    if (!target)
        return;
    try {
        // All chosen jobs go into one PDF; a failure shows its error and leaves the window as it
        // was.
        WriteJobReportPdf(jobs, *target, siLangLinked1.Table().Language(), {}, 1,
                          "VRX Link job reports");
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}
