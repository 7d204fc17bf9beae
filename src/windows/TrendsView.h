// The job library's Trends view: the rows the library currently shows drawn as concentration
// by site or flow by sampler (TTrendChartView), the job under the mouse named below the chart,
// a click on a point handed to the library to open that job, the chart exported as a PNG or
// an SVG and its points as CSV, each run or monthly or annual means over a chosen period, and
// the statistics per site or sampler in a table under the chart. Opened from the library
// window, which gives it its rows again once its filters or rows have settled. The chart's
// data and the statistics are worked out (and the chart thinned to the plot's width) on
// another thread, so the window's thread only draws. Non-modal.
#pragma once

#include "LangApply.h"
#include "TrendChart.h"
#include "TrendStatistics.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TfrmTrends : public QWidget {
    Q_OBJECT
public:
    // `dialogCaptions` gives the file dialogs' labels; `exportFolder` is where export starts.
    TfrmTrends(QWidget* parent, TsiLangDispatcher& languages, const TsiLang& dialogCaptions,
               const TTrendSettings& settings, int theme, const QString& exportFolder);

    using TRows = std::vector<std::shared_ptr<const TLibraryRow>>;
    void SetRows(TRows rows);
    // The chart is being worked out for the rows or choices last given.
    bool IsDrawing() const { return m_drawing || m_widthSettle.isActive(); }
    void btnExportPngClick();
    void btnExportSvgClick();
    void btnExportDataClick();

    QRadioButton* rbBySite;
    QRadioButton* rbBySampler;
    TTrendChartView* chtTrend;
    QLabel* lblPoint;
    QPushButton* btnExportPng;
    QPushButton* btnExportSvg;
    QPushButton* btnExportData;
    // What is drawn: each run or means, standard or actual concentration, a period.
    QComboBox* cbxAveraging;
    QComboBox* cbxBasis;
    QCheckBox* chkPeriod;
    QDateEdit* dtpFrom;
    QDateEdit* dtpTo;
    // The sites or samplers to show, each ticked until the person unticks it.
    QListWidget* lstSeries;
    // The statistics per site or sampler of what is drawn.
    QTableWidget* grdStatistics;

signals:
    void JobChosen(const QString& filePath);
    // The chart shows the rows and choices last given.
    void Drawn();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void redraw();
    // How many pixels across the plot has: the most points a series is drawn from.
    int plotPixels() const;
    void fillChoices();
    void chkPeriodClick();
    void lstSeriesChange(QListWidgetItem* item);
    // The choice of series: each of `keys` ticked unless the person unticked it.
    void fillSeriesList(const QStringList& keys);
    TTrendSettings chosenSettings() const;
    void drawn(unsigned generation, const TTrendData& data, const TStatistics& statistics,
               const QStringList& seriesKeys);
    void showStatistics(const TStatistics& statistics);
    void exportAs(const char* titleKey, const char* filterKey, const QString& extension);
    QString text(const char* key) const;

    std::shared_ptr<const TRows> m_rows = std::make_shared<const TRows>();
    unsigned m_generation = 0;
    bool m_drawing = false;
    // The window's width when the chart was last thinned; a window made much wider or
    // narrower draws again, once the person has stopped resizing.
    int m_thinnedAtWidth = 0;
    QTimer m_widthSettle;
    // Sites and serial numbers the person unticked, kept while the rows change.
    QStringList m_hiddenSites;
    QStringList m_hiddenSamplers;
    TTrendSettings m_settings;
    int m_theme;
    QString m_exportFolder;
    TWindowLang siLangLinked1;
};
