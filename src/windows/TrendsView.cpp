/*
 * A trend window over library rows. Every change of an option, every language switch and every
 * settled resize calls redraw. redraw copies the rows, settings, texts and locale into a
 * thread-pool task that builds the chart data, thins it to the plot width, computes statistics and
 * collects series keys. The result is queued back to the GUI thread, and drawn applies it only if
 * its generation number is still the latest. The ticks of the series list are kept in two hidden
 * lists, one per grouping, and the exports reuse the chart's current data.
 */
#include "TrendsView.h"

#include "DialogSeam.h"
#include "LangTrends.h"
#include "MessageBoxes.h"
#include "SafeFile.h"
#include "Theme.h"
#include "TrendThinning.h"
#include "uVRXCommon.h"

#include <QApplication>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSplitter>
#include <QTableWidget>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {
// Exported pictures: a page-wide figure that stays legible in a report.
const QSize kExportSize(1200, 700);
// Pixels beside the plot (axes, legend) taken from the view's width when the chart has not
// been laid out yet.
constexpr int kPlotMargin = 100;
// How long the window's width must stay put before the chart is thinned for it again.
constexpr std::chrono::milliseconds kWidthSettle{250};

// The statistics of the rows the chart shows: those of the chosen sites or samplers.
TStatistics statisticsOf(TTrendKind kind, const TTrendSettings& settings,
                         const std::vector<const TLibraryRow*>& rows) {
    const bool bySite = kind == TTrendKind::SiteConcentration;
    TStatisticsOptions options;
    options.Kind = kind;
    options.Basis = settings.Basis;
    options.From = settings.From;
    options.To = settings.To;
    options.ScheduleDays = settings.ScheduleDays;
    options.Reference = settings.ReferenceValue;
    // Rows whose key is in Hidden are left out before MakeStatistics, so the table matches the
    // ticked series; the key is the site for the site chart and the serial otherwise.
    std::vector<const TLibraryRow*> shown;
    for (const TLibraryRow* row : rows)
        if (!settings.Hidden.contains(bySite ? row->Site() : row->Serial()))
            shown.push_back(row);
    return MakeStatistics(shown, options);
}
} // namespace

TfrmTrends::TfrmTrends(QWidget* parent, TsiLangDispatcher& languages, const TsiLang& dialogCaptions,
                       const TTrendSettings& settings, int theme, const QString& exportFolder)
    : QWidget(parent, Qt::Window), m_settings(settings), m_theme(theme),
      m_exportFolder(exportFolder), siLangLinked1(this, MakeTrendsTable(), languages) {
    setObjectName("frmTrends");
    // Deleted on close, so the QPointer captured by redraw's queued result becomes null once the
    // window is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    // The schedule days always come from Config, replacing whatever the given settings held.
    m_settings.ScheduleDays = Config.TrendScheduleDays;
    buildWindow();
    // Copies the caller's dialog captions into this window's table; the exports later pass
    // Table().DialogCaptions() to the file dialog.
    siLangLinked1.Table().CopyDialogCaptionsFrom(dialogCaptions);
    // On a language switch, the combo items are rebuilt with the new words and the chart is
    // redrawn, since the task takes its texts from this table.
    siLangLinked1.Table().OnChangeLanguage = [this] {
        fillChoices();
        redraw();
    };
    ApplyLangTable(this, siLangLinked1.Table(), kLanguageEnglish);
    siLangLinked1.Link();
    // Single-shot: each qualifying resize restarts the 250 ms wait, so redraw runs only once the
    // width has stopped changing.
    m_widthSettle.setSingleShot(true);
    m_widthSettle.setInterval(kWidthSettle);
    connect(&m_widthSettle, &QTimer::timeout, this, &TfrmTrends::redraw);
    // fillChoices must come before redraw, because chosenSettings reads the combos' item data,
    // which is empty until they are filled.
    fillChoices();
    redraw();
}

void TfrmTrends::fillChoices() {
    // The choices' words in the reader's language; each item carries its value.
    const QSignalBlocker averagingQuiet(cbxAveraging), basisQuiet(cbxBasis);
    // The index is kept across the refill; the -1 of an empty combo on the first fill becomes 0,
    // the first item.
    const int averaging = std::max(cbxAveraging->currentIndex(), 0);
    const int basis = std::max(cbxBasis->currentIndex(), 0);
    cbxAveraging->clear();
    cbxAveraging->addItem(text("rsEachRun"), int(TTrendAveraging::EachRun));
    cbxAveraging->addItem(text("rsMonthlyMean"), int(TTrendAveraging::MonthlyMean));
    cbxAveraging->addItem(text("rsAnnualMean"), int(TTrendAveraging::AnnualMean));
    cbxAveraging->setCurrentIndex(averaging);
    cbxBasis->clear();
    cbxBasis->addItem(text("rsStandardConc"), int(TConcBasis::Standard));
    cbxBasis->addItem(text("rsActualConc"), int(TConcBasis::Actual));
    cbxBasis->setCurrentIndex(basis);
}

void TfrmTrends::buildWindow() {
    // Narrower, the legend beside the plot would cut a site name of the full 50 characters.
    setMinimumSize(1000, 560);
    resize(1100, 820);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    rbBySite = new QRadioButton(this);
    rbBySite->setObjectName("rbBySite");
    rbBySite->setChecked(true);
    rbBySampler = new QRadioButton(this);
    rbBySampler->setObjectName("rbBySampler");
    btnExportPng = new QPushButton(this);
    btnExportPng->setObjectName("btnExportPng");
    btnExportSvg = new QPushButton(this);
    btnExportSvg->setObjectName("btnExportSvg");
    btnExportData = new QPushButton(this);
    btnExportData->setObjectName("btnExportData");
    top->addWidget(rbBySite);
    top->addWidget(rbBySampler);
    top->addStretch(1);
    top->addWidget(btnExportPng);
    top->addWidget(btnExportSvg);
    top->addWidget(btnExportData);
    layout->addLayout(top);

    auto* choices = new QHBoxLayout;
    cbxAveraging = new QComboBox(this);
    cbxAveraging->setObjectName("cbxAveraging");
    cbxBasis = new QComboBox(this);
    cbxBasis->setObjectName("cbxBasis");
    chkPeriod = new QCheckBox(this);
    chkPeriod->setObjectName("chkPeriod");
    dtpFrom = new QDateEdit(this);
    dtpFrom->setObjectName("dtpFrom");
    dtpTo = new QDateEdit(this);
    dtpTo->setObjectName("dtpTo");
    const QDate today = QDate::currentDate();
    // The dates stay disabled until chkPeriod is ticked, and chosenSettings ignores them while it
    // is not.
    for (QDateEdit* edit : {dtpFrom, dtpTo}) {
        edit->setCalendarPopup(true);
        edit->setDisplayFormat("yyyy-MM-dd");
        edit->setEnabled(false);
    }
    // The default period runs from 1 January of the previous year up to today.
    dtpFrom->setDate(QDate(today.year() - 1, 1, 1));
    dtpTo->setDate(today);
    choices->addWidget(cbxAveraging);
    choices->addWidget(cbxBasis);
    choices->addSpacing(12);
    choices->addWidget(chkPeriod);
    choices->addWidget(dtpFrom);
    choices->addWidget(dtpTo);
    choices->addStretch(1);
    layout->addLayout(choices);

    auto* split = new QSplitter(Qt::Vertical, this);
    chtTrend = new TTrendChartView(split);
    chtTrend->setObjectName("chtTrend");
    chtTrend->setFocusPolicy(Qt::StrongFocus);
    // Never squeezed by the table below so far that its axis captions are cut.
    chtTrend->setMinimumHeight(360);
    auto* bottom = new QSplitter(Qt::Horizontal, split);
    lstSeries = new QListWidget(bottom);
    lstSeries->setObjectName("lstSeries");
    grdStatistics = new QTableWidget(bottom);
    grdStatistics->setObjectName("grdStatistics");
    grdStatistics->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdStatistics->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdStatistics->verticalHeader()->hide();
    bottom->addWidget(lstSeries);
    bottom->addWidget(grdStatistics);
    // When space is shared, the list and the table split about 1 to 4, and the chart and the
    // bottom part split 3 to 1.
    bottom->setStretchFactor(0, 1);
    bottom->setStretchFactor(1, 4);
    split->addWidget(chtTrend);
    split->addWidget(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    lblPoint = new QLabel(this);
    lblPoint->setObjectName("lblPoint");
    // One text line plus 4 pixels, so the label keeps its height when drawn clears it.
    lblPoint->setMinimumHeight(lblPoint->fontMetrics().height() + 4);
    layout->addWidget(lblPoint);

    connect(cbxAveraging, &QComboBox::currentIndexChanged, this, &TfrmTrends::redraw);
    connect(cbxBasis, &QComboBox::currentIndexChanged, this, &TfrmTrends::redraw);
    connect(chkPeriod, &QCheckBox::toggled, this, &TfrmTrends::chkPeriodClick);
    connect(dtpFrom, &QDateEdit::dateChanged, this, &TfrmTrends::redraw);
    connect(dtpTo, &QDateEdit::dateChanged, this, &TfrmTrends::redraw);
    connect(btnExportData, &QPushButton::clicked, this, &TfrmTrends::btnExportDataClick);
    connect(lstSeries, &QListWidget::itemChanged, this, &TfrmTrends::lstSeriesChange);

    // Only rbBySite is connected: switching to by-sampler unchecks it, so toggled fires once per
    // switch, not twice.
    connect(rbBySite, &QRadioButton::toggled, this, &TfrmTrends::redraw);
    connect(btnExportPng, &QPushButton::clicked, this, &TfrmTrends::btnExportPngClick);
    connect(btnExportSvg, &QPushButton::clicked, this, &TfrmTrends::btnExportSvgClick);
    // The chart's hover text goes straight into lblPoint; drawn clears it when new data arrives.
    connect(chtTrend, &TTrendChartView::PointHovered, lblPoint, &QLabel::setText);
    connect(chtTrend, &TTrendChartView::JobClicked, this, &TfrmTrends::JobChosen);
    // Esc closes the view as it closes the library that opened it.
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QString TfrmTrends::text(const char* key) const {
    return QString::fromStdString(siLangLinked1.GetTextOrDefault(key));
}

// The rows are held through a shared pointer to const, so each background task keeps its own
// reference while later SetRows calls replace m_rows.
void TfrmTrends::SetRows(TRows rows) {
    m_rows = std::make_shared<const TRows>(std::move(rows));
    redraw();
}

void TfrmTrends::chkPeriodClick() {
    dtpFrom->setEnabled(chkPeriod->isChecked());
    dtpTo->setEnabled(chkPeriod->isChecked());
    redraw();
}

void TfrmTrends::fillSeriesList(const QStringList& keys) {
    // Every site (or serial number) of the rows, by name, ticked unless the person unticked it.
    const bool bySite = rbBySite->isChecked();
    const QStringList& hidden = bySite ? m_hiddenSites : m_hiddenSamplers;
    // Blocked so that adding checkable items and setting their state does not fire itemChanged
    // into lstSeriesChange.
    const QSignalBlocker quiet(lstSeries);
    lstSeries->clear();
    for (const QString& key : keys) {
        // An empty key is shown as the no-site or no-serial text but stored as empty in UserRole,
        // so hiding it still matches rows without a key.
        const QString name = !key.isEmpty() ? key : bySite ? text("rsNoSite") : text("rsNoSerial");
        auto* item = new QListWidgetItem(name, lstSeries);
        item->setData(Qt::UserRole, key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(hidden.contains(key) ? Qt::Unchecked : Qt::Checked);
    }
}

void TfrmTrends::lstSeriesChange(QListWidgetItem* item) {
    QStringList& hidden = rbBySite->isChecked() ? m_hiddenSites : m_hiddenSamplers;
    const QString key = item->data(Qt::UserRole).toString();
    // Removing first keeps each key in the list at most once; it is added back only when its item
    // is unticked.
    hidden.removeAll(key);
    if (item->checkState() == Qt::Unchecked)
        hidden << key;
    redraw();
}

TTrendSettings TfrmTrends::chosenSettings() const {
    TTrendSettings settings = m_settings;
    settings.Averaging = TTrendAveraging(cbxAveraging->currentData().toInt());
    settings.Basis = TConcBasis(cbxBasis->currentData().toInt());
    // Without the period tick, From and To stay as they are in m_settings.
    if (chkPeriod->isChecked()) {
        settings.From = dtpFrom->date();
        settings.To = dtpTo->date();
    }
    const QStringList& hidden = rbBySite->isChecked() ? m_hiddenSites : m_hiddenSamplers;
    // Only the current grouping's list becomes Hidden; the other grouping's unticked keys are kept
    // for when it is chosen again.
    settings.Hidden = QSet<QString>(hidden.begin(), hidden.end());
    return settings;
}

void TfrmTrends::redraw() {
    const TTrendKind kind =
        rbBySite->isChecked() ? TTrendKind::SiteConcentration : TTrendKind::SamplerFlow;
    // The concentration's basis means nothing to the flow chart.
    cbxBasis->setEnabled(kind == TTrendKind::SiteConcentration);
    // The plot width is read here on the GUI thread, since the task must not touch the widgets.
    const int pixels = plotPixels();
    // The width thinned for, which resizeEvent compares against to decide when to redraw again.
    m_thinnedAtWidth = width();
    // A pending settle timer is stopped, because this redraw already uses the current width.
    m_widthSettle.stop();
    m_drawing = true;
    // Each call raises the generation, and drawn applies only the result that carries the latest
    // number, so the results of superseded runs are discarded even if they finish later.
    const unsigned generation = ++m_generation;
    // What the work needs, copied: the window may change or close meanwhile.
    QThreadPool::globalInstance()->start(
        [window = QPointer<TfrmTrends>(this), generation, kind, pixels, rows = m_rows,
         settings = chosenSettings(), texts = siLangLinked1.Table(), locale = QLocale::system()] {
            // The task works on raw pointers into the rows, which its own copy of the shared
            // pointer keeps alive.
            std::vector<const TLibraryRow*> pointers;
            pointers.reserve(rows->size());
            for (const auto& row : *rows)
                pointers.push_back(row.get());
            TTrendData data = MakeTrendData(kind, pointers, settings, texts, locale);
            ThinTrendData(data, pixels, texts, locale);
            TStatistics statistics = statisticsOf(kind, settings, pointers);
            QStringList keys = TrendSeriesKeys(kind, pointers);
            // Queued to qApp so the closure runs on the GUI thread; if the window has been closed
            // and deleted, the QPointer is null and the result is dropped.
            QMetaObject::invokeMethod(
                qApp,
                [window, generation, data = std::move(data), statistics = std::move(statistics),
                 keys = std::move(keys)] {
                    if (window)
                        window->drawn(generation, data, statistics, keys);
                },
                Qt::QueuedConnection);
        });
}

// The largest of three widths; for example, before layout, with an empty plot area and the window
// at its starting width of 1100, the result is 1100 - 200 = 900.
int TfrmTrends::plotPixels() const {
    // The plot's width once laid out; before that, the window's (never narrower than its
    // minimum) less the axes and legend.
    return std::max({chtTrend->chart()->plotArea().toRect().width(),
                     chtTrend->width() - 2 * kPlotMargin,
                     std::max(width(), minimumWidth()) - 2 * kPlotMargin});
}

void TfrmTrends::resizeEvent(QResizeEvent* event) {
    // Compared with the width last thinned for: thinned at 1100, a width of 1210 gives 110 * 10 =
    // 1100, which is not more and waits, while 1211 starts the timer.
    QWidget::resizeEvent(event);
    // A tenth wider or narrower: more points could be shown, or too many are drawn.
    if (std::abs(width() - m_thinnedAtWidth) * 10 > m_thinnedAtWidth)
        m_widthSettle.start();
}

void TfrmTrends::drawn(unsigned generation, const TTrendData& data, const TStatistics& statistics,
                       const QStringList& seriesKeys) {
    // A result from a redraw that has since been superseded returns here without touching the
    // view.
    if (generation != m_generation)
        return;
    m_drawing = false;
    // The list is refilled from this result's keys, so newly added sites or samplers appear ticked
    // unless they are in the hidden list.
    fillSeriesList(seriesKeys);
    chtTrend->SetData(data, siLangLinked1.Table(), QLocale::system(), ThemeColors(m_theme).accent);
    showStatistics(statistics);
    lblPoint->clear();
    emit Drawn();
}

void TfrmTrends::showStatistics(const TStatistics& statistics) {
    const bool bySite = rbBySite->isChecked();
    const QLocale locale = QLocale::system();
    QStringList headers = {text(bySite ? "rsColSite" : "rsColSerial"),
                           text("rsColValid"),
                           text("rsColCompleteness"),
                           text("rsColMean"),
                           text("rsColMedian"),
                           text("rsColP98"),
                           text("rsColMax")};
    // Site tables get an above-reference column, and sampler tables get the drift and
    // first-outside columns instead, so there are 9 or 10 columns.
    headers << (bySite ? QStringList{text("rsColAbove")}
                       : QStringList{text("rsColDrift"), text("rsColFirstOutside")});
    headers << text("rsColLeftOut");
    grdStatistics->clear();
    grdStatistics->setColumnCount(int(headers.size()));
    grdStatistics->setHorizontalHeaderLabels(headers);
    grdStatistics->setRowCount(int(statistics.Groups.size()));
    // Missing optional values show as empty cells, not as zero.
    const auto number = [&](const std::optional<double>& value, int decimals) {
        return value ? TrendNumber(*value, locale, decimals) : QString();
    };
    for (int r = 0; r < int(statistics.Groups.size()); ++r) {
        const TGroupStatistics& g = statistics.Groups[size_t(r)];
        // The left-out counts of all reasons in the group are summed into the one last column.
        int leftOut = 0;
        for (const int count : g.LeftOut)
            leftOut += count;
        // An empty key is shown with the same no-site or no-serial text as in the series list.
        QStringList cells = {g.Key.isEmpty() ? text(bySite ? "rsNoSite" : "rsNoSerial") : g.Key,
                             locale.toString(g.Valid),
                             g.CompletenessPercent ? number(g.CompletenessPercent, 1) + " %"
                                                   : QString(),
                             number(g.Mean, 2),
                             number(g.Median, 2),
                             number(g.Percentile98, 2),
                             number(g.Maximum, 2)};
        if (bySite)
            cells << (g.AboveReference ? locale.toString(*g.AboveReference) : QString());
        else
            cells << number(g.DriftPercentPerMonth, 2)
                  << (g.FirstOutside.isValid() ? g.FirstOutside.toString(Qt::ISODate) : QString());
        cells << locale.toString(leftOut);
        for (int c = 0; c < int(cells.size()); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grdStatistics->setItem(r, c, item);
        }
    }
    grdStatistics->resizeColumnsToContents();
}

void TfrmTrends::btnExportDataClick() {
    // The points of exactly what the chart shows, as the command line's trend --csv writes.
    FileDialogRequest request;
    request.title = text("rsDataTitle").toStdString();
    // The filter is the translated description, a '|' and the file pattern.
    request.filter = text("rsDataFilter").toStdString() + "|*.csv";
    // encodeName gives the folder as bytes in the local file-system encoding for the std::string
    // request.
    request.initialDir = QFile::encodeName(m_exportFolder).toStdString();
    request.fileName = rbBySite->isChecked() ? "trend-sites.csv" : "trend-samplers.csv";
    request.defaultExt = "csv";
    request.captions = siLangLinked1.Table().DialogCaptions();
    const auto target = Dialogs().SaveFileName(request);
    // An empty result from the dialog ends the export without writing anything.
    if (!target)
        return;
    // The CSV comes from the data last given to the chart, so it has the view's grouping, filters
    // and thinning; a reason is returned only on failure and is shown with the file name.
    if (const auto reason = TryWriteFileSafely(*target, TrendPointsCsv(chtTrend->Data())))
        ShowExceptionBox(SaveFailureText(*target, *reason));
}

void TfrmTrends::btnExportPngClick() {
    exportAs("rsPngTitle", "rsPngFilter", "png");
}

void TfrmTrends::btnExportSvgClick() {
    exportAs("rsSvgTitle", "rsSvgFilter", "svg");
}

void TfrmTrends::exportAs(const char* titleKey, const char* filterKey, const QString& extension) {
    FileDialogRequest request;
    request.title = text(titleKey).toStdString();
    request.filter = text(filterKey).toStdString() + "|*." + extension.toStdString();
    request.initialDir = QFile::encodeName(m_exportFolder).toStdString();
    // The default file name follows the grouping and the extension, such as trend-sites.png or
    // trend-samplers.svg.
    request.fileName =
        (rbBySite->isChecked() ? "trend-sites." : "trend-samplers.") + extension.toStdString();
    request.defaultExt = extension.toStdString();
    request.captions = siLangLinked1.Table().DialogCaptions();
    const auto target = Dialogs().SaveFileName(request);
    if (!target)
        return;
    // The picture is drawn by a view of its own at the export size; the window's stays as
    // the person sized it.
    TTrendChartView picture;
    // The separate view gets the same data, language table and accent colour as the window's
    // chart.
    picture.SetData(chtTrend->Data(), siLangLinked1.Table(), QLocale::system(),
                    ThemeColors(m_theme).accent);
    // Any extension other than png is written as SVG, titled with the data's Title.
    const QByteArray bytes = extension == "png"
                                 ? picture.PngBytes(kExportSize)
                                 : picture.SvgBytes(kExportSize, chtTrend->Data().Title);
    // QByteArray::toStdString copies the full size of the bytes, so zero bytes inside a PNG are
    // kept.
    if (const auto reason = TryWriteFileSafely(*target, bytes.toStdString()))
        ShowExceptionBox(SaveFailureText(*target, *reason));
}
