/*
 * Defines the job report's fixed layout as bands of positioned items, and the helpers that choose
 * each item's font, caption and fitted text. JobReportLayout builds the bands once from the
 * builder functions below and returns the same object on every call. Captions keep an English
 * design text that ReportCaption can replace from the language table. Value and cell items carry
 * no text and bear the label names FillJobReport fills. ReportFont, CellTextArea and FitReportText
 * size a text to its item's rectangle, shrinking it one pixel at a time and wrapping it when it is
 * too wide.
 */
#include "JobReportLayout.h"

#include "QtText.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

namespace {
// The last font fallback, after the item's own entry and the report font's entry in the language
// table.
const char* const kDesignFontFamily = "Arial";
// The report's own font, which every label without a font of its own follows.
const char* const kReportFontKey = "QuickRep1";
// Rows are 18 high on a 20 pitch, leaving 2 pixels between one row and the next.
constexpr double kRowHeight = 18;
constexpr double kRowPitch = 20;

// Captions carry their design text. Value and cell items carry none, and cell is the only builder
// that sets the flag to true.
TReportItem caption(std::string name, std::string text, QRectF rect,
                    TReportAlign align = TReportAlign::Left, TReportFont font = TReportFont::Base) {
    return {std::move(name), rect, font, align, false, std::move(text)};
}

TReportItem value(std::string name, QRectF rect, TReportAlign align = TReportAlign::Left,
                  TReportFont font = TReportFont::Base) {
    return {std::move(name), rect, font, align, false, {}};
}

TReportItem cell(std::string name, QRectF rect, TReportAlign align) {
    return {std::move(name), rect, TReportFont::Base, align, true, {}};
}

TReportBand pageHeader() {
    // Band heights are given in millimetres and converted to report pixels.
    TReportBand b{"PageHeaderBand1", MmToReportPixels(8.5), FrameNone, 1, {}, {}};
    b.items.push_back(
        value("qlblPrintedOn", {0, 8, 260, 16}, TReportAlign::Left, TReportFont::PrintedOn));
    return b;
}

TReportBand title() {
    TReportBand b{"qrbTitle", MmToReportPixels(10.6), FrameAll, 2, {}, {}};
    b.items.push_back(caption("QRLabel1", "VRX Air Sampling System", {10, 7, 430, 26},
                              TReportAlign::Left, TReportFont::Title));
    // Ends at 550, four pixels short of the value that starts at 554.
    b.items.push_back(
        caption("QRLabel18", "Downloaded:", {440, 12, 110, kRowHeight}, TReportAlign::Right));
    b.items.push_back(value("qlblDownloaded", {554, 12, 160, kRowHeight}));
    return b;
}

TReportBand changedOutside() {
    TReportBand b{"qrbChangedOutside", MmToReportPixels(6.4), FrameOpenTop, 1, {}, {}};
    // Spans the report's width with 10 pixels clear on each side.
    b.items.push_back(value("qlblChangedOutside", {10, 4, kReportWidth - 20, 16},
                            TReportAlign::Left, TReportFont::Heading));
    return b;
}

TReportBand spacer() {
    // An empty band: only a name, a height and an open-top frame.
    return {"qrbSep1", MmToReportPixels(3.4), FrameOpenTop, 1, {}, {}};
}

// Run data at the left, job identification at the right: captions right-aligned against
// their values, one row per line, split by a vertical line down the middle.
TReportBand detail() {
    TReportBand b{"qrbDetail1", MmToReportPixels(40.2), FrameOpenTop, 1, {}, {}};
    const double middle = kReportWidth / 2;
    // The middle divider runs the band's full height.
    b.dividers.push_back({middle, 0, middle, b.height});
    // Row 0 sits at 6, and each row lies 20 below the one before it; row 3, for example, is at 66.
    const auto rowTop = [](int row) { return 6 + row * kRowPitch; };

    // The name heading takes the left half's row 0, so the left rows start at 1 and the right ones
    // at 0. Both columns end on row 6, at top 126.
    b.items.push_back(
        value("qlblName", {8, 4, middle - 16, 20}, TReportAlign::Left, TReportFont::Heading));
    const struct {
        const char* caption;
        const char* text;
        const char* label;
    } left[] = {{"QRLabel3", "Version:", "qlblVer"},
                {"QRLabel4", "Serial No:", "qlblSN"},
                {"QRLabel5", "Pump Time:", "qlblPunpTime"},
                {"QRLabel6", "Q Set (Lpm):", "qlblQSet"},
                {"QRLabel7", "Actual Total M3:", "qlblTotM3A"},
                {"QRLabel8", "Std. Total M3:", "qlblTotM3S"}},
      right[] = {{"QRLabel2", "Data File:", "qlblJobFile"},
                 {"QRLabel23", "Job Code:", "qlblJobCode"},
                 {"QRLabel13", "Site Name:", "qlblSiteName"},
                 {"QRLabel14", "Station Code:", "qlblStation"},
                 {"QRLabel15", "Operators:", "qlblOperators"},
                 {"QRLabel16", "User 1:", "qlblUser1"},
                 {"QRLabel17", "User 2:", "qlblUser2"}};
    int row = 1;
    for (const auto& r : left) {
        b.items.push_back(
            caption(r.caption, r.text, {8, rowTop(row), 140, kRowHeight}, TReportAlign::Right));
        // Values run from 154 to 8 pixels short of the divider: 154 + (middle - 162) = middle - 8.
        b.items.push_back(value(r.label, {154, rowTop(row), middle - 162, kRowHeight}));
        ++row;
    }
    row = 0;
    for (const auto& r : right) {
        b.items.push_back(caption(r.caption, r.text, {middle + 8, rowTop(row), 140, kRowHeight},
                                  TReportAlign::Right));
        // The same offsets from the middle, so these values end 8 pixels short of the report's
        // right edge.
        b.items.push_back(value(r.label, {middle + 154, rowTop(row), middle - 162, kRowHeight}));
        ++row;
    }
    return b;
}

// Three small tables side by side: atmospheric readings, timer readings, concentration.
// Widths leave room for the Spanish captions in the wider fallback font, each text kept
// kTextClearance clear of the lines beside it; a text that is wider still is set smaller.
constexpr double kAtmosphericLeft = 0;
// The two block lefts are also where childBand draws its dividers.
constexpr double kTimerLeft = 284;
constexpr double kConcentrationLeft = 509;
// Where a block's texts end on the right: clear of the divider or frame that ends the block.
constexpr double textRightOf(double lineX) {
    // lineX is the centre of a one-pixel line, so half a pixel reaches the line's edge before the
    // clearance is added.
    return lineX - 0.5 - kTextClearance;
}

void addAtmosphericBlock(TReportBand& b) {
    const double x = kAtmosphericLeft;
    const double headWidth = 18;
    const double cellWidth = 55;
    const double pitch = 62;
    // The first value cell starts 6 in, past the 18-wide row head and the clearance.
    const double firstCell = x + 6 + headWidth + kTextClearance;
    const auto column = [&](int c) { return firstCell + c * pitch; };
    b.items.push_back(caption(
        "QRLabel19", "Atmospheric Information:", {x + 6, 4, textRightOf(kTimerLeft) - x - 6, 20},
        TReportAlign::Left, TReportFont::Heading));
    const char* heads[][2] = {{"QRLabel22", "Max"}, {"QRLabel24", "Min"}, {"QRLabel25", "Avg"}};
    // Each head is one pitch wide and starts (62 - 55) / 2 = 3.5 before its column. Its centre,
    // column + 27.5, is therefore the cell's centre.
    for (int c = 0; c < 3; ++c)
        b.items.push_back(caption(heads[c][0], heads[c][1],
                                  {column(c) - (pitch - cellWidth) / 2, 26, pitch, kRowHeight},
                                  TReportAlign::Centre));
    const struct {
        const char* head;
        const char* headText;
        const char* cells[3];
        const char* unit;
        const char* unitText;
    } rows[] = {
        {"QRLabel40", "BP", {"qlblBPMax", "qlblBPMin", "qlblBPAvg"}, "QRLabel36", "mm of Hg"},
        {"QRLabel41", "Ta", {"qlblTaMax", "qlblTaMin", "qlblTaAvg"}, "QRLabel37", "°C"},
        {"QRLabel42", "Q", {"qlblQMax", "qlblQMin", "qlblQAvg"}, "QRLabel38", "Lpm"},
    };
    // Units start right after the third cell plus the clearance and end clear of the timer
    // divider.
    const double unitLeft = column(2) + cellWidth + kTextClearance;
    double top = 46;
    for (const auto& r : rows) {
        b.items.push_back(caption(r.head, r.headText, {x + 6, top, headWidth, kRowHeight}));
        for (int c = 0; c < 3; ++c)
            b.items.push_back(
                cell(r.cells[c], {column(c), top, cellWidth, kRowHeight}, TReportAlign::Centre));
        b.items.push_back(caption(r.unit, r.unitText,
                                  {unitLeft, top, textRightOf(kTimerLeft) - unitLeft, kRowHeight}));
        // After the three rows, top is 106, so the flow check below starts at 105, one pixel up
        // into the gap.
        top += kRowPitch;
    }
    // The flow check, under the flows it compares, in the smaller type of the print time.
    b.items.push_back(value("qlblFlowCheck", {x + 6, top - 1, textRightOf(kTimerLeft) - x - 6, 16},
                            TReportAlign::Left, TReportFont::PrintedOn));
}

void addTimerBlock(TReportBand& b) {
    const double x = kTimerLeft;
    // The row heads start just clear of the divider at kTimerLeft.
    const double headLeft = x + 0.5 + kTextClearance;
    const double headWidth = 65;
    // Date and time rectangles are built at top 0 and moved to each row by at; time starts 2
    // pixels past the date's right edge.
    const QRectF date{headLeft + headWidth + kTextClearance, 0, 76, kRowHeight};
    const QRectF time{date.right() + 2, 0, 69, kRowHeight};
    const auto at = [](QRectF r, double top) { return r.translated(0, top); };
    const auto rowHead = [&](double top) { return QRectF(headLeft, top, headWidth, kRowHeight); };
    b.items.push_back(caption("QRLabel20", "Timer Information:",
                              {headLeft, 4, textRightOf(kConcentrationLeft) - headLeft, 20},
                              TReportAlign::Left, TReportFont::Heading));
    // Column heads centred over the texts of their cells.
    b.items.push_back(
        caption("QRLabel48", "Date", CellTextArea(at(date, 26)), TReportAlign::Centre));
    b.items.push_back(
        caption("QRLabel49", "Time", CellTextArea(at(time, 26)), TReportAlign::Centre));
    b.items.push_back(caption("QRLabel46", "Start", rowHead(46)));
    b.items.push_back(cell("qlblStartDate", at(date, 46), TReportAlign::Centre));
    b.items.push_back(cell("qlblStartTime", at(time, 46), TReportAlign::Centre));
    b.items.push_back(caption("QRLabel47", "Stop", rowHead(66)));
    b.items.push_back(cell("qlblStopDate", at(date, 66), TReportAlign::Centre));
    b.items.push_back(cell("qlblStopTime", at(time, 66), TReportAlign::Centre));
    b.items.push_back(caption("QRLabel50", "ET", rowHead(86)));
    // The ET row has only one cell, under Date.
    b.items.push_back(cell("qlblET", at(date, 86), TReportAlign::Centre));
}

void addConcentrationBlock(TReportBand& b) {
    const double x = kConcentrationLeft;
    // Six rows on a 16.5 pitch from 22: the last starts at 104.5 and ends at 119.5, tighter than
    // the 20-pixel rows of the other blocks.
    const double pitch = 16.5;
    const double height = 15;
    const double captionWidth = 90;
    const double cellLeft = x + 6 + captionWidth + kTextClearance;
    const double cellWidth = 62;
    const double unitLeft = cellLeft + cellWidth + kTextClearance;
    // The band's right frame is one pixel wide, inside the band.
    const double right = textRightOf(kReportWidth - 0.5);
    b.items.push_back(caption("QRLabel21", "Concentration Data:", {x + 6, 3, right - x - 6, 18},
                              TReportAlign::Left, TReportFont::Heading));
    const struct {
        const char* caption;
        const char* text;
        const char* label;
        TReportAlign align;
        const char* unit;
        const char* unitText;
    } rows[] = {
        {"QRLabel52", "Filter ID", "qlblFilterID", TReportAlign::Centre, nullptr, nullptr},
        {"QRLabel54", "Final Wt", "qlblFinalWt", TReportAlign::Right, "QRLabel59", "mg"},
        {"QRLabel56", "Initial Wt", "qlblInitialWt", TReportAlign::Right, "QRLabel60", "mg"},
        {"QRLabel61", "Delta Wt", "qlblDeltaWt", TReportAlign::Right, "QRLabel63", "mg"},
        {"QRLabel64", "Actual Conc.", "qlblActConc", TReportAlign::Right, "QRLabel66", "µg/M³"},
        {"QRLabel9", "Std. Conc.", "qlblStdConc", TReportAlign::Right, "QRLabel11", "µg/M³"},
    };
    double top = 22;
    for (const auto& r : rows) {
        b.items.push_back(caption(r.caption, r.text, {x + 6, top, captionWidth, height}));
        b.items.push_back(cell(r.label, {cellLeft, top, cellWidth, height}, r.align));
        // Rows with a null unit get no unit caption.
        if (r.unit)
            b.items.push_back(
                caption(r.unit, r.unitText, {unitLeft, top, right - unitLeft, height}));
        top += pitch;
    }
}

TReportBand childBand() {
    TReportBand b{"ChildBand1", MmToReportPixels(32.8), FrameOpenTop, 1, {}, {}};
    // Both dividers run the band's full height, at the left edges of the timer and concentration
    // blocks.
    for (double x : {kTimerLeft, kConcentrationLeft})
        b.dividers.push_back({x, 0, x, b.height});
    addAtmosphericBlock(b);
    addTimerBlock(b);
    addConcentrationBlock(b);
    return b;
}

TNotesBand notes() {
    TNotesBand n{{"QRChildBand1", MmToReportPixels(25.4), FrameOpenTop, 1, {}, {}}, {}, 6};
    n.band.items.push_back(caption("QRLabel10", "Notes:", {6, 4, 62, kRowHeight}));
    // The memo starts at 72, just past the 62-wide caption at 6, and ends 8 pixels short of the
    // right edge.
    n.memo = {72, 5, kReportWidth - 80, 15};
    return n;
}

TNotesBand amendments() {
    // Built like the notes band, with its own name and caption and a smaller height.
    TNotesBand n{{"qrbAmendments", MmToReportPixels(12.7), FrameOpenTop, 1, {}, {}}, {}, 6};
    n.band.items.push_back(caption("qlblAmendments", "Amendments:", {6, 4, 62, kRowHeight}));
    n.memo = {72, 5, kReportWidth - 80, 15};
    return n;
}

TReportBand pageFooter() {
    TReportBand b{"PageFooterBand1", MmToReportPixels(5.3), FrameNone, 1, {}, {}};
    // The two footer texts each take half the width: one left-aligned from 0, one right-aligned to
    // the edge.
    const double half = kReportWidth / 2;
    // Filled with the distributor's lines, or the program's own, when the report is printed.
    b.items.push_back(
        value("qlblMaker", {0, 6, half, 12}, TReportAlign::Left, TReportFont::Footer));
    b.items.push_back(
        value("qlblWebAddress", {half, 6, half, 12}, TReportAlign::Right, TReportFont::Footer));
    return b;
}
} // namespace

const TJobReportLayout& JobReportLayout() {
    // A function-local static, initialised once on the first call (thread-safe since C++11) and
    // returned by reference afterwards.
    static const TJobReportLayout layout{pageHeader(), title(),      changedOutside(),
                                         spacer(),     detail(),     childBand(),
                                         notes(),      amendments(), pageFooter()};
    return layout;
}

QFont ReportFont(const TsiLang& table, const TReportItem& item) {
    // The family is chosen in three steps: the item's own entry in the language table, then the
    // report font's entry, then the design family.
    std::string family = table.Text(TLangKind::Font, item.name);
    if (family.empty())
        family = table.Text(TLangKind::Font, kReportFontKey);
    if (family.empty())
        family = kDesignFontFamily;
    QFont font(FromUtf8(family));
    // Sizes are set in pixels; FitReportText starts from this size and shrinks it.
    switch (item.font) {
    case TReportFont::Base:
        font.setPixelSize(13);
        break;
    case TReportFont::PrintedOn:
        font.setPixelSize(11);
        break;
    case TReportFont::Title:
        font.setPixelSize(19);
        font.setBold(true);
        break;
    case TReportFont::Heading:
        font.setPixelSize(15);
        font.setBold(true);
        break;
    case TReportFont::Footer:
        font.setPixelSize(8);
        break;
    }
    return font;
}

QRectF CellTextArea(const QRectF& cell) {
    // Only the left and right sides move in, by the cell frame plus the clearance; the top and
    // height stay.
    const double inset = kCellFrameWidth + kTextClearance;
    return cell.adjusted(inset, 0, -inset, 0);
}

QString ReportCaption(const TsiLang& table, const TReportItem& item) {
    const std::string text = table.Text(TLangKind::Caption, item.name);
    // An empty translation falls back to the design text.
    return FromUtf8(text.empty() ? item.designText : text);
}

QStringList WrapReportText(const QString& text, const QFont& font, double width,
                           const QPaintDevice* device, bool anywhere) {
    QTextOption option;
    // With anywhere set, words longer than the width are broken inside; otherwise lines break only
    // at word boundaries.
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                : QTextOption::WordWrap);
    QTextLayout layout(text, font, device);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A line wider than the width means a single word does not fit. The layout is ended and
        // the empty result tells FitReportText to try a smaller size.
        if (!anywhere && line.naturalTextWidth() > width) {
            layout.endLayout();
            return {};
        }
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines;
}

TFittedText FitReportText(const QFont& font, const QString& text, const QSizeF& box,
                          const QPaintDevice* device) {
    const auto metrics = [&](const QFont& f) {
        // Measured against the device when one is given, so widths match its resolution.
        return device ? QFontMetricsF(f, device) : QFontMetricsF(f);
    };
    QFont fitted = font;
    // Tries sizes from the item's own down to kSmallestReportPixels; the first size that fits
    // wins.
    for (int size = font.pixelSize(); size >= kSmallestReportPixels; --size) {
        fitted.setPixelSize(size);
        const QFontMetricsF m = metrics(fitted);
        // A single line needs only the width; its height is not checked.
        if (m.horizontalAdvance(text) <= box.width())
            return {fitted, {text}, m.height()};
        // A box that cannot hold two lines at this size gets no wrapping attempt.
        if (2 * m.height() > box.height())
            continue;
        const QStringList lines = WrapReportText(text, fitted, box.width(), device, false);
        // Wrapped lines must all fit within the box's height at this line height.
        if (!lines.isEmpty() && lines.size() * m.height() <= box.height())
            return {fitted, lines, m.height()};
    }
    // When no size fits, the smallest is used with breaks anywhere, and the lines may then run
    // past the box's height.
    fitted.setPixelSize(kSmallestReportPixels);
    return {fitted, WrapReportText(text, fitted, box.width(), device, true),
            metrics(fitted).height()};
}
