#include "TrendChart.h"

#include "ChartAxes.h"

#include <QAreaSeries>
#include <QBuffer>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QToolTip>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace {
// Series colours, distinct on white and for the common kinds of colour blindness first.
const QColor kColours[] = {"#0072b2", "#e69f00", "#009e73", "#d55e00", "#cc79a7", "#56b4e9",
                           "#8c564b", "#7f7f7f", "#bcbd22", "#1f3f7f", "#000000", "#9467bd"};
// Shapes in the order they are taken: a series' colour and shape together tell it from every
// other legend entry, even where colours look alike.
const QScatterSeries::MarkerShape kShapes[] = {
    QScatterSeries::MarkerShapeCircle,   QScatterSeries::MarkerShapeRectangle,
    QScatterSeries::MarkerShapeTriangle, QScatterSeries::MarkerShapeRotatedRectangle,
    QScatterSeries::MarkerShapeStar,     QScatterSeries::MarkerShapePentagon};
// Points of a merged series ("Other sites"): many sites in one, a background to the rest.
const QColor kMergedColour("#a0a0a0");
constexpr qreal kMarkerSize = 9;
// Series named in the legend; a longer legend would not fit beside the plot. Every point's
// tooltip names its job, site and serial.
constexpr size_t kLegendSeries = 16;
constexpr int kDateTicks = 12;
constexpr int kValueTicks = 7;
constexpr qint64 kDayMs = 24 * 3600 * 1000;

QColor colourOf(size_t index) {
    return kColours[index % std::size(kColours)];
}

// The shape changes each time the colours start again, so no two of the first 72 series share
// both.
QScatterSeries::MarkerShape shapeOf(size_t index) {
    return kShapes[(index + index / std::size(kColours)) % std::size(kShapes)];
}

QDate dateOf(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms).date();
}

QString text(const TsiLang& texts, const char* key) {
    return QString::fromStdString(texts.GetTextOrDefault(key));
}

QScatterSeries* markers(const QColor& colour, bool hollow,
                        QScatterSeries::MarkerShape shape = QScatterSeries::MarkerShapeCircle) {
    auto* series = new QScatterSeries;
    series->setMarkerSize(kMarkerSize);
    series->setMarkerShape(shape);
    series->setPen(QPen(colour, hollow ? 2 : 1));
    series->setBrush(hollow ? QBrush(Qt::white) : QBrush(colour));
    return series;
}

QString titleHtml(const TTrendData& data, const QColor& accent) {
    QString html = QString("<div style='color:%1'><b>%2</b></div>")
                       .arg(accent.name(), data.Title.toHtmlEscaped());
    for (const QString& caption : data.Captions)
        html += QString("<div style='font-size:small'>%1</div>").arg(caption.toHtmlEscaped());
    return html;
}
} // namespace

TTrendChartView::TTrendChartView(QWidget* parent) : QChartView(parent) {
    setRenderHint(QPainter::Antialiasing);
    viewport()->setMouseTracking(true);
}

void TTrendChartView::SetData(const TTrendData& data, const TsiLang& texts, const QLocale& locale,
                              const QColor& accent) {
    m_data = data;
    m_texts = texts;
    m_locale = locale;
    m_accent = accent;
    m_drawn.clear();
    m_dateLabels.clear();
    m_keyIndex.reset();
    m_keyOrder.clear();
    for (size_t series = 0; series < data.Series.size(); ++series)
        for (size_t point = 0; point < data.Series[series].Points.size(); ++point)
            m_keyOrder.emplace_back(series, point);
    std::stable_sort(m_keyOrder.begin(), m_keyOrder.end(), [&](const auto& a, const auto& b) {
        return data.Series[a.first].Points[a.second].Start <
               data.Series[b.first].Points[b.second].Start;
    });
    auto* chart = new QChart;
    chart->setLocale(locale);
    chart->setLocalizeNumbers(true);
    chart->legend()->setAlignment(Qt::AlignRight);
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
    chart->setTitle(titleText(false));

    auto* dates = new QCategoryAxis;
    dates->setTitleText(m_data.DateAxis);
    dates->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* values = new QValueAxis;
    values->setTitleText(m_data.ValueAxis);
    chart->addAxis(dates, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    QChart* old = this->chart();
    setChart(chart);
    delete old;

    qint64 from = 0, to = 0;
    double low = 0, high = 0;
    bool any = false;
    for (const TTrendSeries& s : m_data.Series)
        for (const TTrendPoint& p : s.Points) {
            const qint64 ms = p.Start.toMSecsSinceEpoch();
            from = any ? std::min(from, ms) : ms;
            to = any ? std::max(to, ms) : ms;
            low = any ? std::min(low, p.Value) : p.Value;
            high = any ? std::max(high, p.Value) : p.Value;
            any = true;
        }
    if (!any) {
        from = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
        to = from;
    }
    // Room either side, so that the first and the last points are drawn whole.
    const qint64 room = std::max(kDayMs, (to - from) / 30);
    from -= room;
    to += room;
    if (m_data.Kind == TTrendKind::SamplerFlow) {
        low = std::min(low, -m_data.TolerancePercent);
        high = std::max(high, m_data.TolerancePercent);
    } else {
        low = std::min(low, 0.0);
        if (m_data.Reference)
            high = std::max(high, m_data.Reference->Value);
    }
    // Room above and below, so that no point lies on the plot's edge; the ticks then round
    // the range outwards.
    const double margin = (high - low) * 0.05;
    const TValueAxisTicks ticks =
        NiceValueAxis(low - (low < 0 ? margin : 0), high + margin, kValueTicks);
    values->setLabelFormat(QString("%.%1f").arg(ticks.Decimals));
    values->setRange(ticks.Min, ticks.Max);
    values->setTickCount(ticks.TickCount);
    markYears(from, to, ticks.Min, ticks.Max);
    addBands(from, to);
    // Merged series first, in grey, so that the sites of their own are drawn over them.
    for (size_t i = 0; i < m_data.Series.size(); ++i)
        if (m_data.Series[i].MergedSeries > 0)
            addSeries(i, kMergedColour);
    for (size_t i = 0; i < m_data.Series.size(); ++i)
        if (m_data.Series[i].MergedSeries == 0)
            addSeries(i, colourOf(i));

    bool hollow = false;
    for (const TTrendSeries& s : m_data.Series)
        hollow |= std::any_of(s.Points.begin(), s.Points.end(),
                              [](const TTrendPoint& p) { return p.OutsideTolerance; });
    if (hollow) {
        // A legend entry only: it tells what a hollow point means.
        QScatterSeries* key = markers(Qt::darkGray, true);
        key->setName(text(texts, "rsHollow"));
        chart->addSeries(key);
        key->attachAxis(dates);
        key->attachAxis(values);
    }
    dates->setRange(from, to);
    m_dateAxis = dates;
    placeDateTicks();
    // The plot's width changes with the window and the legend; the dates follow it.
    connect(chart, &QChart::plotAreaChanged, this, &TTrendChartView::placeDateTicks);
    // The ring around the point chosen with the keys; empty until one is.
    m_keyRing = new QScatterSeries;
    m_keyRing->setMarkerSize(kMarkerSize * 2);
    m_keyRing->setPen(QPen(palette().color(QPalette::Highlight), 2.5));
    m_keyRing->setBrush(Qt::NoBrush);
    chart->addSeries(m_keyRing);
    m_keyRing->attachAxis(dates);
    m_keyRing->attachAxis(values);
    chart->legend()->markers(m_keyRing).first()->setVisible(false);
    describeForScreenReaders();
}

std::optional<std::pair<size_t, size_t>> TTrendChartView::KeyPoint() const {
    if (!m_keyIndex)
        return std::nullopt;
    return m_keyOrder[*m_keyIndex];
}

void TTrendChartView::keyPressEvent(QKeyEvent* event) {
    // A keyboard reaches every point as the mouse does: the arrows walk them in date order,
    // each named as a hovered point is, and Enter opens its job.
    if (m_keyOrder.empty())
        return QChartView::keyPressEvent(event);
    const size_t last = m_keyOrder.size() - 1;
    switch (event->key()) {
    case Qt::Key_Right:
        chooseKeyPoint(m_keyIndex ? std::min(*m_keyIndex + 1, last) : 0);
        break;
    case Qt::Key_Left:
        chooseKeyPoint(m_keyIndex ? (*m_keyIndex > 0 ? *m_keyIndex - 1 : 0) : last);
        break;
    case Qt::Key_Home:
        chooseKeyPoint(0);
        break;
    case Qt::Key_End:
        chooseKeyPoint(last);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_keyIndex)
            return QChartView::keyPressEvent(event);
        emit JobClicked(m_data.Series[m_keyOrder[*m_keyIndex].first]
                            .Points[m_keyOrder[*m_keyIndex].second]
                            .FilePath);
        break;
    default:
        return QChartView::keyPressEvent(event);
    }
    event->accept();
}

void TTrendChartView::chooseKeyPoint(size_t index) {
    m_keyIndex = index;
    const auto [series, point] = m_keyOrder[index];
    const TTrendPoint& p = m_data.Series[series].Points[point];
    m_keyRing->replace(QList<QPointF>{QPointF(p.Start.toMSecsSinceEpoch(), p.Value)});
    emit PointHovered(PointDescription(series, point));
}

void TTrendChartView::placeDateTicks() {
    // Dates on the first of a month or a year, as many as the plot holds with every date
    // whole: the axis would cut a date wider than its share of the plot.
    const qint64 from = qint64(m_dateAxis->min()), to = qint64(m_dateAxis->max());
    const QFontMetrics metrics(m_dateAxis->labelsFont());
    const qreal plotWidth = chart()->plotArea().width();
    const qreal msPerPixel = plotWidth > 0 ? qreal(to - from) / plotWidth : 0;
    const qint64 padding = 2 * metrics.horizontalAdvance(QLatin1Char('M'));
    std::vector<TDateTick> ticks;
    for (int most = kDateTicks; most >= 1; --most) {
        ticks = DateTicks(dateOf(from), dateOf(to), most, m_locale);
        if (plotWidth <= 0)
            break;
        // Each date needs its width and some room between its neighbours' ticks; at the
        // plot's ends a date may reach past the plot, as the axis draws it whole there.
        bool fits = true;
        for (size_t i = 0; i + 1 < ticks.size() && fits; ++i) {
            const qint64 at = QDateTime(ticks[i].Date, QTime(0, 0)).toMSecsSinceEpoch();
            const qint64 next = QDateTime(ticks[i + 1].Date, QTime(0, 0)).toMSecsSinceEpoch();
            const int widths = (metrics.horizontalAdvance(ticks[i].Label) +
                                metrics.horizontalAdvance(ticks[i + 1].Label)) /
                               2;
            fits = (next - at) / msPerPixel >= widths + padding;
        }
        if (fits)
            break;
    }
    QStringList labels;
    for (const TDateTick& tick : ticks)
        labels << tick.Label;
    if (labels == m_dateLabels && m_dateAxis->categoriesLabels() == labels)
        return;
    m_dateLabels = labels;
    for (const QString& label : m_dateAxis->categoriesLabels())
        m_dateAxis->remove(label);
    for (const TDateTick& tick : ticks)
        m_dateAxis->append(tick.Label, QDateTime(tick.Date, QTime(0, 0)).toMSecsSinceEpoch());
}

void TTrendChartView::markYears(qint64 from, qint64 to, double low, double high) {
    // A year's end is where an analyst reads annual figures from: each first of January gets
    // a dotted line across the plot, owned by the chart like every series.
    QChart* chart = this->chart();
    QAbstractAxis* dates = chart->axes(Qt::Horizontal).first();
    QAbstractAxis* values = chart->axes(Qt::Vertical).first();
    for (const QDate& year : YearStarts(dateOf(from), dateOf(to))) {
        const qint64 at = QDateTime(year, QTime(0, 0)).toMSecsSinceEpoch();
        if (at <= from || at >= to)
            continue;
        auto* line = new QLineSeries;
        line->append({QPointF(at, low), QPointF(at, high)});
        line->setPen(QPen(QColor("#808080"), 1, Qt::DotLine));
        chart->addSeries(line);
        line->attachAxis(dates);
        line->attachAxis(values);
        chart->legend()->markers(line).first()->setVisible(false);
    }
}

QString TTrendChartView::titleText(bool forPicture) const {
    TTrendData titled = m_data;
    if (titled.Series.empty())
        titled.Captions << text(m_texts, "rsNoJobs");
    if (titled.Series.size() > kLegendSeries)
        titled.Captions << text(m_texts, forPicture ? "rsNotInLegendFile" : "rsNotInLegend")
                               .arg(m_locale.toString(
                                   qulonglong(titled.Series.size() - kLegendSeries)));
    return titleHtml(titled, m_accent);
}

void TTrendChartView::addBands(qint64 from, qint64 to) {
    QChart* chart = this->chart();
    QAbstractAxis* dates = chart->axes(Qt::Horizontal).first();
    QAbstractAxis* values = chart->axes(Qt::Vertical).first();
    if (m_data.Kind == TTrendKind::SamplerFlow) {
        auto* upper = new QLineSeries;
        auto* lower = new QLineSeries;
        upper->append(
            {QPointF(from, m_data.TolerancePercent), QPointF(to, m_data.TolerancePercent)});
        lower->append(
            {QPointF(from, -m_data.TolerancePercent), QPointF(to, -m_data.TolerancePercent)});
        auto* band = new QAreaSeries(upper, lower);
        // The area series draws its edges but does not own them: they go with the band, and
        // the band goes with the chart, so a redraw frees what the previous draw made.
        upper->setParent(band);
        lower->setParent(band);
        band->setName(
            text(m_texts, "rsTolerance").arg(TrendNumber(m_data.TolerancePercent, m_locale)));
        QColor fill = m_accent;
        fill.setAlpha(40);
        band->setBrush(fill);
        band->setPen(QPen(m_accent, 1, Qt::DashLine));
        chart->addSeries(band);
        band->attachAxis(dates);
        band->attachAxis(values);
    } else if (m_data.Reference) {
        auto* line = new QLineSeries;
        line->setName(m_data.Reference->Name);
        line->append(
            {QPointF(from, m_data.Reference->Value), QPointF(to, m_data.Reference->Value)});
        line->setPen(QPen(QColor("#c00000"), 2, Qt::DashLine));
        chart->addSeries(line);
        line->attachAxis(dates);
        line->attachAxis(values);
    }
}

void TTrendChartView::addSeries(size_t index, const QColor& colour) {
    QChart* chart = this->chart();
    QAbstractAxis* dates = chart->axes(Qt::Horizontal).first();
    QAbstractAxis* values = chart->axes(Qt::Vertical).first();
    const TTrendSeries& trend = m_data.Series[index];
    // A merged series gathers many sites: its points stand alone, and a line would join
    // points of different sites.
    const bool joined = trend.MergedSeries == 0;
    QLineSeries* line = joined ? new QLineSeries : nullptr;
    if (line)
        line->setPen(QPen(colour, 1.5));
    QScatterSeries* filled = markers(colour, false, shapeOf(index));
    QScatterSeries* hollow = markers(colour, true, shapeOf(index));
    filled->setName(trend.Name);
    TDrawnPoints filledPoints{filled, index, {}}, hollowPoints{hollow, index, {}};
    for (size_t i = 0; i < trend.Points.size(); ++i) {
        const TTrendPoint& p = trend.Points[i];
        const QPointF at(p.Start.toMSecsSinceEpoch(), p.Value);
        if (line)
            line->append(at);
        (p.OutsideTolerance ? hollow : filled)->append(at);
        (p.OutsideTolerance ? hollowPoints : filledPoints).points.push_back(i);
    }
    for (QXYSeries* series : std::initializer_list<QXYSeries*>{line, filled, hollow}) {
        if (!series)
            continue;
        chart->addSeries(series);
        series->attachAxis(dates);
        series->attachAxis(values);
    }
    // The legend names the series by its filled points, which show its colour and shape.
    if (line)
        chart->legend()->markers(line).first()->setVisible(false);
    chart->legend()->markers(hollow).first()->setVisible(false);
    if (index >= kLegendSeries)
        chart->legend()->markers(filled).first()->setVisible(false);
    for (QScatterSeries* series : {filled, hollow}) {
        connect(series, &QScatterSeries::hovered, this,
                [this, series](const QPointF& value, bool entered) {
                    const TDrawnPoints* drawn = drawnOf(series);
                    const auto point = drawn ? pointAt(*drawn, value) : std::nullopt;
                    const QString words =
                        entered && point ? PointDescription(drawn->trendSeries, *point) : QString();
                    QToolTip::showText(QCursor::pos(), words, this);
                    emit PointHovered(words);
                });
        connect(series, &QScatterSeries::clicked, this, [this, series](const QPointF& value) {
            const TDrawnPoints* drawn = drawnOf(series);
            if (const auto point = drawn ? pointAt(*drawn, value) : std::nullopt)
                emit JobClicked(m_data.Series[drawn->trendSeries].Points[*point].FilePath);
        });
    }
    m_drawn.push_back(std::move(filledPoints));
    m_drawn.push_back(std::move(hollowPoints));
}

const TTrendChartView::TDrawnPoints* TTrendChartView::drawnOf(const QScatterSeries* series) const {
    const auto found = std::find_if(m_drawn.begin(), m_drawn.end(),
                                    [series](const TDrawnPoints& d) { return d.series == series; });
    return found == m_drawn.end() ? nullptr : &*found;
}

std::optional<size_t> TTrendChartView::pointAt(const TDrawnPoints& drawn,
                                               const QPointF& value) const {
    // The series reports the point's value; the nearest drawn point on screen is the one.
    const QPointF at = chart()->mapToPosition(value, drawn.series);
    std::optional<size_t> nearest;
    qreal best = 0;
    const QList<QPointF> points = drawn.series->points();
    for (qsizetype i = 0; i < points.size(); ++i) {
        const qreal distance = QLineF(chart()->mapToPosition(points[i], drawn.series), at).length();
        if (!nearest || distance < best) {
            nearest = drawn.points[size_t(i)];
            best = distance;
        }
    }
    return nearest;
}

std::optional<QPoint> TTrendChartView::PointPosition(size_t series, size_t point) const {
    if (series >= m_data.Series.size() || point >= m_data.Series[series].Points.size())
        return std::nullopt;
    const TTrendPoint& p = m_data.Series[series].Points[point];
    for (const TDrawnPoints& drawn : m_drawn)
        if (drawn.trendSeries == series &&
            std::find(drawn.points.begin(), drawn.points.end(), point) != drawn.points.end()) {
            const QPointF scene =
                chart()->mapToPosition(QPointF(p.Start.toMSecsSinceEpoch(), p.Value), drawn.series);
            return mapFromScene(chart()->mapToScene(scene));
        }
    return std::nullopt;
}

QString TTrendChartView::PointDescription(size_t series, size_t point) const {
    return DescribeTrendPoint(m_data.Kind, m_data.Series[series].Points[point], m_texts, m_locale);
}

void TTrendChartView::describeForScreenReaders() {
    // A chart is a picture to a screen reader: its title, captions and each series with the
    // number of its points and of those drawn hollow are given as the view's description.
    QStringList lines = {m_data.Title};
    lines << m_data.Captions;
    for (const TTrendSeries& s : m_data.Series) {
        const auto hollow = std::count_if(s.Points.begin(), s.Points.end(),
                                          [](const TTrendPoint& p) { return p.OutsideTolerance; });
        QString line = QString("%1: %2").arg(s.Name, m_locale.toString(qlonglong(s.Points.size())));
        if (hollow > 0)
            line += QString(" (%1 %2)")
                        .arg(m_locale.toString(qlonglong(hollow)), text(m_texts, "rsPointOutside"));
        lines << line;
    }
    setAccessibleName(m_data.Title);
    setAccessibleDescription(lines.join('\n'));
}

void TTrendChartView::layOut(const QSize& size) {
    // The chart lays out its axes only in a shown view; a view made for a picture is shown
    // without reaching the screen.
    if (!isVisible()) {
        setAttribute(Qt::WA_DontShowOnScreen);
        show();
    }
    resize(size);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QByteArray TTrendChartView::PngBytes(const QSize& size) {
    chart()->setTitle(titleText(true));
    layOut(size);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    render(&painter);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray TTrendChartView::SvgBytes(const QSize& size, const QString& title) {
    chart()->setTitle(titleText(true));
    layOut(size);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    QPainter painter(&svg);
    render(&painter);
    painter.end();
    return PixelSizedSvg(bytes, size);
}
