#include "TrendsView.h"

#include "DialogSeam.h"
#include "LangTrends.h"
#include "MessageBoxes.h"
#include "SafeFile.h"
#include "Theme.h"
#include "TrendThinning.h"

#include <QApplication>

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QThreadPool>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Exported pictures: a page-wide figure that stays legible in a report.
const QSize kExportSize(1200, 700);
// Pixels beside the plot (axes, legend) taken from the view's width when the chart has not
// been laid out yet.
constexpr int kPlotMargin = 100;
} // namespace

TfrmTrends::TfrmTrends(QWidget* parent, TsiLangDispatcher& languages, const TsiLang& dialogCaptions,
                       const TTrendSettings& settings, int theme, const QString& exportFolder)
    : QWidget(parent, Qt::Window), m_settings(settings), m_theme(theme),
      m_exportFolder(exportFolder), siLangLinked1(this, MakeTrendsTable(), languages) {
    setObjectName("frmTrends");
    setAttribute(Qt::WA_DeleteOnClose);
    buildWindow();
    siLangLinked1.Table().CopyDialogCaptionsFrom(dialogCaptions);
    siLangLinked1.Table().OnChangeLanguage = [this] { redraw(); };
    ApplyLangTable(this, siLangLinked1.Table(), kLanguageEnglish);
    siLangLinked1.Link();
    redraw();
}

void TfrmTrends::buildWindow() {
    // Narrower, the legend beside the plot would cut a site name of the full 50 characters.
    setMinimumSize(1000, 480);
    resize(1000, 640);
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
    top->addWidget(rbBySite);
    top->addWidget(rbBySampler);
    top->addStretch(1);
    top->addWidget(btnExportPng);
    top->addWidget(btnExportSvg);
    layout->addLayout(top);
    chtTrend = new TTrendChartView(this);
    chtTrend->setObjectName("chtTrend");
    chtTrend->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(chtTrend, 1);
    lblPoint = new QLabel(this);
    lblPoint->setObjectName("lblPoint");
    lblPoint->setMinimumHeight(lblPoint->fontMetrics().height() + 4);
    layout->addWidget(lblPoint);

    connect(rbBySite, &QRadioButton::toggled, this, &TfrmTrends::redraw);
    connect(btnExportPng, &QPushButton::clicked, this, &TfrmTrends::btnExportPngClick);
    connect(btnExportSvg, &QPushButton::clicked, this, &TfrmTrends::btnExportSvgClick);
    connect(chtTrend, &TTrendChartView::PointHovered, lblPoint, &QLabel::setText);
    connect(chtTrend, &TTrendChartView::JobClicked, this, &TfrmTrends::JobChosen);
    // Esc closes the view as it closes the library that opened it.
    auto* escape = new QShortcut(Qt::Key_Escape, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

QString TfrmTrends::text(const char* key) const {
    return QString::fromStdString(siLangLinked1.GetTextOrDefault(key));
}

void TfrmTrends::SetRows(TRows rows) {
    m_rows = std::make_shared<const TRows>(std::move(rows));
    redraw();
}

void TfrmTrends::redraw() {
    const TTrendKind kind =
        rbBySite->isChecked() ? TTrendKind::SiteConcentration : TTrendKind::SamplerFlow;
    // What the work needs, copied: the window may change or close meanwhile.
    // The plot's width once laid out; before that, the window's (never narrower than its
    // minimum) less the axes and legend.
    const int pixels = std::max({chtTrend->chart()->plotArea().toRect().width(),
                                 chtTrend->width() - 2 * kPlotMargin,
                                 std::max(width(), minimumWidth()) - 2 * kPlotMargin});
    m_drawing = true;
    const unsigned generation = ++m_generation;
    QThreadPool::globalInstance()->start(
        [window = QPointer<TfrmTrends>(this), generation, kind, pixels, rows = m_rows,
         settings = m_settings, texts = siLangLinked1.Table(), locale = QLocale::system()] {
            std::vector<const TLibraryRow*> pointers;
            pointers.reserve(rows->size());
            for (const auto& row : *rows)
                pointers.push_back(row.get());
            TTrendData data = MakeTrendData(kind, pointers, settings, texts, locale);
            ThinTrendData(data, pixels, texts, locale);
            QMetaObject::invokeMethod(
                qApp,
                [window, generation, data = std::move(data)] {
                    if (window)
                        window->drawn(generation, data);
                },
                Qt::QueuedConnection);
        });
}

void TfrmTrends::drawn(unsigned generation, const TTrendData& data) {
    if (generation != m_generation)
        return;
    m_drawing = false;
    chtTrend->SetData(data, siLangLinked1.Table(), QLocale::system(), ThemeColors(m_theme).accent);
    lblPoint->clear();
    emit Drawn();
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
    picture.SetData(chtTrend->Data(), siLangLinked1.Table(), QLocale::system(),
                    ThemeColors(m_theme).accent);
    const QByteArray bytes = extension == "png"
                                 ? picture.PngBytes(kExportSize)
                                 : picture.SvgBytes(kExportSize, chtTrend->Data().Title);
    if (const auto reason = TryWriteFileSafely(*target, bytes.toStdString()))
        ShowExceptionBox(SaveFailureText(*target, *reason));
}
