// A trend chart: the series of a TTrendData (src/library) drawn with Qt Charts against the
// start date, a line and points per series, points of runs outside the flow tolerance drawn
// hollow, the tolerance band or the reference line, and the captions above the plot. The
// view names the job under the mouse and reports a click on a point; the same view draws the
// chart into a PNG or an SVG, so the library's Trends view and `vrxlink-cli trend` show the
// same picture.
#pragma once

#include "TrendSeries.h"

#include <QChartView>
#include <QLocale>

#include <optional>
#include <vector>

class QCategoryAxis;
class QScatterSeries;

class TTrendChartView : public QChartView {
    Q_OBJECT
public:
    explicit TTrendChartView(QWidget* parent = nullptr);

    // Draws `data`; `texts` and `locale` give the legend's and the tooltips' words and the
    // dates' format; `accent` colours the title and the tolerance band.
    void SetData(const TTrendData& data, const TsiLang& texts, const QLocale& locale,
                 const QColor& accent);
    const TTrendData& Data() const { return m_data; }

    // Where a point of a series is drawn, in the view's viewport; nothing when not drawn.
    std::optional<QPoint> PointPosition(size_t series, size_t point) const;
    // The description of each point, series by series, as tooltips give them.
    QString PointDescription(size_t series, size_t point) const;

    // The dates under the plot, left to right.
    QStringList DateLabels() const { return m_dateLabels; }

    // The point chosen with the keys (Left/Right in date order, Home, End), if any.
    std::optional<std::pair<size_t, size_t>> KeyPoint() const;

    // The chart drawn at `size` as PNG or SVG bytes.
    QByteArray PngBytes(const QSize& size);
    QByteArray SvgBytes(const QSize& size, const QString& title);

signals:
    // The job of a point under the mouse, told in words; empty when the mouse leaves it.
    void PointHovered(const QString& description);
    // A point was clicked: the job's file.
    void JobClicked(const QString& filePath);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct TDrawnPoints {
        QScatterSeries* series;
        size_t trendSeries;
        std::vector<size_t> points; // the trend series' point of each drawn point
    };
    const TDrawnPoints* drawnOf(const QScatterSeries* series) const;
    std::optional<size_t> pointAt(const TDrawnPoints& drawn, const QPointF& value) const;
    void addSeries(size_t index, const QColor& colour);
    void addBands(qint64 from, qint64 to);
    // A dotted line across the plot at the start of every year in [from, to].
    void markYears(qint64 from, qint64 to, double low, double high);
    // The chart's title and captions; a picture leaves out what only a window can do.
    QString titleText(bool forPicture) const;
    void describeForScreenReaders();
    void placeDateTicks();
    void chooseKeyPoint(size_t index);
    // Lays the chart out at `size` before it is drawn off screen.
    void layOut(const QSize& size);

    TTrendData m_data;
    TsiLang m_texts{""};
    QLocale m_locale;
    QColor m_accent;
    std::vector<TDrawnPoints> m_drawn;
    QCategoryAxis* m_dateAxis = nullptr;
    // Every point as (series, point), in date order, for the keys; the chosen one and its ring.
    std::vector<std::pair<size_t, size_t>> m_keyOrder;
    std::optional<size_t> m_keyIndex;
    QScatterSeries* m_keyRing = nullptr;
    QStringList m_dateLabels; // the dates shown under the plot
};
