// The job library's Trends view: the rows the library currently shows drawn as concentration
// by site or flow by sampler (TTrendChartView), the job under the mouse named below the chart,
// a click on a point handed to the library to open that job, and the chart exported as a PNG
// or an SVG. Opened from the library window, which gives it its rows again whenever its
// filters or rows change. Non-modal.
#pragma once

#include "LangApply.h"
#include "TrendChart.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QRadioButton;

class TfrmTrends : public QWidget {
    Q_OBJECT
public:
    // `dialogCaptions` gives the file dialogs' labels; `exportFolder` is where export starts.
    TfrmTrends(QWidget* parent, TsiLangDispatcher& languages, const TsiLang& dialogCaptions,
               const TTrendSettings& settings, int theme, const QString& exportFolder);

    void SetRows(std::vector<TLibraryRow> rows);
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

private:
    void buildWindow();
    void redraw();
    void exportAs(const char* titleKey, const char* filterKey, const QString& extension);
    QString text(const char* key) const;

    std::vector<TLibraryRow> m_rows;
    TTrendSettings m_settings;
    int m_theme;
    QString m_exportFolder;
    TWindowLang siLangLinked1;
};
