// The job library's Trends view: the rows the library currently shows drawn as concentration
// by site or flow by sampler (TTrendChartView), the job under the mouse named below the chart,
// a click on a point handed to the library to open that job, and the chart exported as a PNG
// or an SVG. Opened from the library window, which gives it its rows again once its filters or
// rows have settled. The chart's data is worked out and thinned to the plot's width on another
// thread, so the window's thread only draws. Non-modal.
#pragma once

#include "LangApply.h"
#include "TrendChart.h"

#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmTrends : public QWidget {
    Q_OBJECT
public:
    // `dialogCaptions` gives the file dialogs' labels; `exportFolder` is where export starts.
    TfrmTrends(QWidget* parent, TsiLangDispatcher& languages, const TsiLang& dialogCaptions,
               const TTrendSettings& settings, int theme, const QString& exportFolder);

    using TRows = std::vector<std::shared_ptr<const TLibraryRow>>;
    void SetRows(TRows rows);
    // The chart is being worked out for the rows or choices last given.
    bool IsDrawing() const { return m_drawing; }
    void btnExportPngClick();
    void btnExportSvgClick();

    QRadioButton* rbBySite;
    QRadioButton* rbBySampler;
    TTrendChartView* chtTrend;
    QLabel* lblPoint;
    QPushButton* btnExportPng;
    QPushButton* btnExportSvg;

signals:
    void JobChosen(const QString& filePath);
    // The chart shows the rows and choices last given.
    void Drawn();

private:
    void buildWindow();
    void redraw();
    void drawn(unsigned generation, const TTrendData& data);
    void exportAs(const char* titleKey, const char* filterKey, const QString& extension);
    QString text(const char* key) const;

    std::shared_ptr<const TRows> m_rows = std::make_shared<const TRows>();
    unsigned m_generation = 0;
    bool m_drawing = false;
    TTrendSettings m_settings;
    int m_theme;
    QString m_exportFolder;
    TWindowLang siLangLinked1;
};
