#include "fVRXJobRptForm.h"

#include "JobHistory.h"
#include "JobReportLayout.h"
#include "LangReport.h"
#include "LangTrail.h"
#include "MakerLines.h"
#include "QtText.h"
#include "SafeFile.h"
#include "VrxError.h"

#include <QFont>
#include <QFontMetricsF>
#include <QIODevice>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTextOption>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <optional>
#include <unistd.h>

namespace {
// Paints the bands of one copy, page by page, in report pixels.
class TReportPainter {
public:
    TReportPainter(QPainter& painter, QPagedPaintDevice& device, const TsiLang& table,
                   const TJobReportFill& fill)
        : m_painter(painter), m_device(device), m_table(table), m_fill(fill),
          m_layout(JobReportLayout()) {}

    int paint() {
        int pages = 1;
        double top = startPage();
        for (const TReportBand* band :
             {&m_layout.qrbTitle, &m_layout.qrbChangedOutside, &m_layout.qrbSep1,
              &m_layout.qrbDetail1, &m_layout.ChildBand1}) {
            if (band == &m_layout.qrbChangedOutside && m_fill.Label("qlblChangedOutside").isEmpty())
                continue;
            paintBand(*band, top, band->height, band->frame);
            top += band->height;
        }
        const QFont memoFont =
            ReportFont(m_table, {"qmemNotes", {}, TReportFont::Base, {}, {}, {}});
        pages += paintMemo(m_layout.QRChildBand1, wrapLines(m_fill.Notes, memoFont), top);
        if (!m_fill.Amendments.isEmpty())
            pages += paintMemo(m_layout.qrbAmendments, wrapLines(m_fill.Amendments, memoFont), top);
        return pages;
    }

private:
    double footerTop() const { return kReportHeight - m_layout.PageFooterBand1.height; }

    // Page header and footer; returns where the page's body starts.
    double startPage() {
        paintBand(m_layout.PageHeaderBand1, 0, m_layout.PageHeaderBand1.height, FrameNone);
        paintBand(m_layout.PageFooterBand1, footerTop(), m_layout.PageFooterBand1.height,
                  FrameNone);
        return m_layout.PageHeaderBand1.height;
    }

    // A memo band (the notes, the amendments) grows with its lines; what does not fit above
    // the page footer goes on to the next page, where the band continues below the page
    // header with a closed frame. Moves `top` below the band; returns the number of pages
    // added. The memo follows the report's font.
    int paintMemo(const TNotesBand& notes, const QStringList& lines, double& top) {
        const QFont font = ReportFont(m_table, {"qmemNotes", {}, TReportFont::Base, {}, {}, {}});
        // Lines follow one another at the memo's pitch, or at the font's own line spacing
        // where that is taller, so that lines never reach into each other.
        const double pitch =
            std::max(notes.memo.height(), QFontMetricsF(font, &m_device).lineSpacing());
        const double margins = notes.memo.top() + notes.memoBottomGap;
        int added = 0;
        qsizetype next = 0;
        bool first = true;
        for (;;) {
            const double room = footerTop() - top;
            qsizetype fit = qsizetype(std::floor((room - margins) / pitch));
            if (!first)
                fit = std::max<qsizetype>(fit, 1); // a fresh page always takes a line
            const qsizetype count = std::clamp<qsizetype>(fit, 0, lines.size() - next);
            const bool last = next + count == lines.size();
            const double contentHeight = margins + count * pitch;
            const double height =
                last ? std::max(first ? notes.band.height : 0.0, contentHeight) : room;

            if (first)
                paintBand(notes.band, top, height, notes.band.frame);
            else
                paintFrame({0, top, kReportWidth, height}, FrameAll, notes.band.frameWidth);
            for (qsizetype i = 0; i < count; ++i) {
                const QRectF line =
                    QRectF(notes.memo.left(), notes.memo.top(), notes.memo.width(), pitch)
                        .translated(0, top + i * pitch);
                paintText(line, lines[next + i], font, TReportAlign::Left);
            }
            if (last) {
                top += height;
                return added;
            }
            next += count;
            first = false;
            m_device.newPage();
            ++added;
            top = startPage();
        }
    }

    QStringList wrapLines(const QStringList& source, const QFont& font) const {
        const double width = m_layout.QRChildBand1.memo.width();
        QStringList wrapped;
        for (const QString& note : source) {
            if (note.isEmpty())
                wrapped << QString();
            else
                wrapped << WrapReportText(note, font, width, &m_device, true);
        }
        return wrapped;
    }

    void paintBand(const TReportBand& band, double top, double height, unsigned frame) {
        paintFrame({0, top, kReportWidth, height}, frame, band.frameWidth);
        m_painter.setPen(QPen(Qt::black, 1, Qt::SolidLine, Qt::FlatCap));
        for (const QLineF& divider : band.dividers)
            m_painter.drawLine(divider.translated(0, top));
        for (const TReportItem& item : band.items)
            paintItem(item, top);
    }

    void paintItem(const TReportItem& item, double top) {
        QRectF rect = item.rect.translated(0, top);
        if (item.boxed) {
            paintFrame(rect, FrameAll, kCellFrameWidth);
            rect = CellTextArea(rect);
        }
        const QString text =
            item.designText.empty() ? m_fill.Label(item.name) : ReportCaption(m_table, item);
        paintText(rect, text, ReportFont(m_table, item), item.align);
    }

    // A text too long for its box is set smaller, or on more lines, centred on the box's
    // middle; it is never cut.
    void paintText(const QRectF& rect, const QString& text, const QFont& font, TReportAlign align) {
        const TFittedText fitted = FitReportText(font, text, rect.size(), &m_device);
        const Qt::Alignment horizontal = align == TReportAlign::Left    ? Qt::AlignLeft
                                         : align == TReportAlign::Right ? Qt::AlignRight
                                                                        : Qt::AlignHCenter;
        QTextOption option(horizontal | Qt::AlignVCenter);
        option.setWrapMode(QTextOption::NoWrap);
        // Values are followed by a space, as in the job window, so that right-aligned
        // values all end the same distance from their cell's edge.
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        m_painter.setFont(fitted.font);
        m_painter.setPen(Qt::black);
        if (fitted.lines.size() == 1) {
            m_painter.drawText(rect, fitted.lines.front(), option);
            return;
        }
        const double height = fitted.lineHeight;
        double top = rect.center().y() - height * double(fitted.lines.size()) / 2;
        for (const QString& line : fitted.lines) {
            m_painter.drawText(QRectF(rect.left(), top, rect.width(), height), line, option);
            top += height;
        }
    }

    // Lines lie inside the rectangle, so a frame never reaches into the next band.
    void paintFrame(const QRectF& rect, unsigned sides, double width) {
        if (sides == FrameNone)
            return;
        m_painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
        const double inset = width / 2;
        const double left = rect.left() + inset;
        const double right = rect.right() - inset;
        const double topY = rect.top() + inset;
        const double bottom = rect.bottom() - inset;
        if (sides & FrameLeft)
            m_painter.drawLine(QPointF(left, rect.top()), QPointF(left, rect.bottom()));
        if (sides & FrameRight)
            m_painter.drawLine(QPointF(right, rect.top()), QPointF(right, rect.bottom()));
        if (sides & FrameTop)
            m_painter.drawLine(QPointF(rect.left(), topY), QPointF(rect.right(), topY));
        if (sides & FrameBottom)
            m_painter.drawLine(QPointF(rect.left(), bottom), QPointF(rect.right(), bottom));
    }

    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    const TsiLang& m_table;
    const TJobReportFill& m_fill;
    const TJobReportLayout& m_layout;
};
} // namespace

TfrmJobRptForm::TfrmJobRptForm(int language)
    : Clock([] { return QDateTime::currentDateTime(); }), m_table(MakeReportTable()) {
    m_table.SetLanguage(language);
}

TJobReportFill TfrmJobRptForm::QuickRep1NeedData() const {
    TJobReportFill fill = FillJobReport(ReportData, Clock(), Locale);
    fill.Labels.emplace_back("qlblFlowCheck",
                             FlowCheckText(ReportData, FlowTolerance, Locale,
                                           FromUtf8(m_table.GetTextOrDefault("rsFlowVsSet")),
                                           FromUtf8(m_table.GetTextOrDefault("rsFlowOutside"))));
    const TReportFooter footer = MakerReportFooter(Maker);
    fill.Amendments = AmendmentLines(ReportData, m_table.Language());
    if (const TTrailCheck trail = CheckJobTrail(ReportData); trail.ChangedOutside) {
        QString notice =
            FromUtf8(ChangedOutsideText(trail.Fields, !trail.Damaged.empty(), m_table.Language()));
        notice[0] = notice[0].toUpper();
        fill.Labels.emplace_back("qlblChangedOutside", notice);
    }
    fill.Labels.emplace_back("qlblMaker", FromBytes(footer.left));
    fill.Labels.emplace_back("qlblWebAddress", FromBytes(footer.right));
    return fill;
}

int TfrmJobRptForm::QuickRep1Print(QPainter& painter, QPagedPaintDevice& device) const {
    const TJobReportFill fill = QuickRep1NeedData();
    // Report pixels are 1/96 inch; a device whose printable area is smaller than the
    // report's is printed on at a reduced scale rather than cut off.
    const double scale = std::min({device.logicalDpiX() / kReportPixelsPerInch,
                                   device.width() / kReportWidth, device.height() / kReportHeight});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(scale, scale);
    const int pages = TReportPainter(painter, device, m_table, fill).paint();
    painter.restore();
    return pages;
}

namespace {
// Writes what the PDF writer gives straight into an open file, keeping the system's reason
// for the first write that fails, so that a full disk is reported as such.
class DescriptorDevice : public QIODevice {
public:
    explicit DescriptorDevice(int fd) : m_fd(fd) { open(QIODevice::WriteOnly); }
    std::optional<std::string> Failure() const { return m_failure; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override {
        for (qint64 done = 0; done < size && !m_failure;) {
            const ssize_t n = ::write(m_fd, data + done, size_t(size - done));
            if (n >= 0)
                done += n;
            else if (errno != EINTR)
                m_failure = SystemErrorText(errno);
        }
        return m_failure ? -1 : size;
    }

private:
    int m_fd;
    std::optional<std::string> m_failure;
};
} // namespace

void WriteJobReportPdf(const std::vector<JobRecord>& records, const std::string& pdfPath,
                       int language, const TReportClock& clock, int copies,
                       const std::string& title) {
    TfrmJobRptForm report(language);
    if (clock)
        report.Clock = clock;
    // Painted into a temporary beside the file and moved into place only when whole, so a
    // failure leaves an existing PDF as it was.
    const auto paint = [&](int fd) -> std::optional<std::string> {
        DescriptorDevice file(fd);
        QPdfWriter writer(&file);
        writer.setCreator("VRX Link");
        if (!title.empty())
            writer.setTitle(FromUtf8(title));
        writer.setPageSize(QPageSize(QPageSize::Letter));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(
            QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
            QPageLayout::Millimeter);
        QPainter painter;
        bool painted = painter.begin(&writer);
        bool first = true;
        for (const JobRecord& record : records) {
            report.ReportData = record;
            for (int copy = 0; painted && copy < std::max(1, copies); ++copy) {
                painted = first || writer.newPage();
                first = false;
                report.QuickRep1Print(painter, writer);
            }
        }
        painted = painted && painter.end();
        if (file.Failure())
            return file.Failure();
        if (!painted)
            return std::string("the report could not be painted");
        return std::nullopt;
    };
    if (const auto reason = TryWriteFileSafelyFrom(pdfPath, paint))
        throw TVrxError(SaveFailureText(pdfPath, *reason));
}
