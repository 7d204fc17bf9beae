/*
 * Tests job-report output at two levels: the values and notes that FillJobReport and the report
 * form compute from a job record, and the PDF that PrintJobReport writes, read back through the
 * pdftotext and pdfinfo tools. Helpers turn each PDF into per-page text and into word boxes in
 * report pixels. They also rebuild, from JobReportLayout, where the value boxes and vertical lines
 * sit, so geometry checks can measure printed words against the layout. The print method fixes the
 * clock so the printed time is predictable, and main fixes the process locale before the
 * application starts.
 */
#include "JobHistory.h"
#include "JobReportFill.h"
#include "JobReportLayout.h"
#include "JobReportPrinter.h"
#include "LangReport.h"
#include "TestFiles.h"
#include "VrxError.h"
#include "fVRXJobRptForm.h"

#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <set>

namespace {
// Loads the lines as the text of a job record, the form that FillJobReport and the report form
// take.
JobRecord record(const QStringList& lines) {
    JobRecord r;
    r.SetJobRecordText(recordText(lines));
    return r;
}

const QStringList kWeighedJob = {"NAME=VRX TEST Air Sampling System",
                                 "VERSION=1.2.01",
                                 "SN=00099",
                                 "DOWNLOADED=2009 21 JAN  18:15:54",
                                 "PUMPTIME=0062:58",
                                 "M3A=24.0",
                                 "M3S=23.5",
                                 "QSET=5.00",
                                 "TEMPMIN=18.1",
                                 "TEMPMAX=18.2",
                                 "TEMPAVG=18.1",
                                 "BPMIN=752",
                                 "BPMAX=753",
                                 "BPAVG=753",
                                 "FLOWAVG=4.29",
                                 "STARTDATE=09-21-JAN",
                                 "STARTTIME=14:24:18",
                                 "STOPDATE=09-21-JAN",
                                 "STOPTIME=14:24:34",
                                 "ET=0000:00",
                                 "JOBFILE=JOB0901210001.VLA",
                                 "JOBCODE=J-17",
                                 "SITENAME=North yard",
                                 "FILTERID=F123",
                                 "FINALWT=1.250",
                                 "INITIALWT=1.000",
                                 "NOTE0=Filter handled with gloves",
                                 "NOTE1=Light rain after noon",
                                 "NOTE2=Pump checked"};

// The fixed clock for every fill and print here, which is why the expected print time reads
// 12:05a.
const QDateTime kFiveAfterMidnight(QDate(2009, 1, 21), QTime(0, 5));

// Takes the list by value, so the shared job stays unchanged; every line starting with the prefix
// is dropped, so passing "KEY=" removes that key entirely, repeated lines included.
QStringList without(QStringList lines, const QString& prefix) {
    lines.removeIf([&](const QString& l) { return l.startsWith(prefix); });
    return lines;
}

// The outcome of one print: the PDF's path, its text page by page with a form feed after each page
// so tests can split on '\f', and the page count pdfinfo reports.
struct Printed {
    QString pdf;
    QString text;
    int pages = 0;
};

// Returns the tool's standard output, or an empty string when it cannot finish within 30 seconds
// or exits with a non-zero code, so a failed tool makes the later text checks fail instead of
// hanging the run.
QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Extracts one page, first and last page both set to it, with the layout kept, so a value stays on
// the same text line as its caption, which rowOf relies on.
QString pageText(const QString& pdf, int page) {
    return runTool("pdftotext",
                   {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
}

// Reads the count from the "Pages:" line of pdfinfo's output; 0 when the tool fails or the line is
// absent, and print then collects no text.
int pageCount(const QString& pdf) {
    const QString info = runTool("pdfinfo", {pdf});
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(info);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Where the printed PDFs go: a folder named by JOB_REPORT_PDF_DIR keeps them for a look.
QString outputFolder(const QTemporaryDir& temporary) {
    const QString kept = qEnvironmentVariable("JOB_REPORT_PDF_DIR");
    // An unset or empty variable falls back to the temporary folder, which lives as long as the
    // test object.
    return kept.isEmpty() ? temporary.path() : kept;
}

// A word of the PDF as pdftotext places it: the box its glyphs advance over, from the font's
// ascent to its descent, in report pixels from the top left corner of the printable area.
struct PrintedWord {
    QString text;
    QRectF box;
    int page = 0;
};

// Runs pdftotext in bounding-box mode and parses each word element of its output, counting page
// elements to know which page a word is on.
QList<PrintedWord> printedWords(const QString& pdf) {
    // Subtracted from every coordinate, so a point on the margin edge maps to report pixel 0.
    constexpr double kMarginPoints = 36;
    // Dividing a distance in points by this gives report pixels: a word starting at 36 + 2 ×
    // kPointsPerReportPixel points starts at report pixel 2.
    constexpr double kPointsPerReportPixel = 72.0 / kReportPixelsPerInch;
    const auto toReport = [&](const QString& points) {
        return (points.toDouble() - kMarginPoints) / kPointsPerReportPixel;
    };
    // Matches a word element with its four coordinates and its text; lines that are not word
    // elements are skipped below.
    static const QRegularExpression word("<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" "
                                         "xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">(.*)</word>");
    QList<PrintedWord> words;
    int page = 0;
    for (const QString& line : runTool("pdftotext", {"-bbox", pdf, "-"}).split('\n')) {
        // Words after the first page element belong to page 1, after the second to page 2, and so
        // on.
        if (line.contains("<page "))
            ++page;
        const QRegularExpressionMatch m = word.match(line);
        if (!m.hasMatch())
            continue;
        QString text = m.captured(5);
        // Undoes the XML escaping; "&amp;" goes last so that "&amp;lt;" becomes the literal "&lt;"
        // instead of being unescaped twice into "<".
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"");
        text.replace("&apos;", "'").replace("&amp;", "&");
        const QPointF topLeft(toReport(m.captured(1)), toReport(m.captured(2)));
        const QPointF bottomRight(toReport(m.captured(3)), toReport(m.captured(4)));
        words.append({text, QRectF(topLeft, bottomRight), page});
    }
    return words;
}

// The vertical lines the report draws on its first page and on the pages that continue the
// notes: band frames, dividers and the sides of the value cells, each as the strip it covers.
QList<QRectF> verticalLines(bool firstPage) {
    const TJobReportLayout& l = JobReportLayout();
    // All strips are in page coordinates: the body starts under the page header and ends above the
    // page footer.
    const double bodyTop = l.PageHeaderBand1.height;
    const double footerTop = kReportHeight - l.PageFooterBand1.height;
    QList<QRectF> lines;
    const auto frameSides = [&](const TReportBand& band, double top, double height) {
        if (band.frame & FrameLeft)
            lines << QRectF(0, top, band.frameWidth, height);
        if (band.frame & FrameRight)
            lines << QRectF(kReportWidth - band.frameWidth, top, band.frameWidth, height);
    };
    // Later pages carry only the continued notes band, framed from the top of the body down to the
    // footer.
    if (!firstPage) {
        frameSides(l.QRChildBand1.band, bodyTop, footerTop - bodyTop);
        return lines;
    }
    double top = bodyTop;
    // Each band starts where the one before it ended, so the tops only come out right in the order
    // the bands stack on the page.
    for (const TReportBand* band : {&l.qrbTitle, &l.qrbSep1, &l.qrbDetail1, &l.ChildBand1}) {
        frameSides(*band, top, band->height);
        for (const QLineF& divider : band->dividers)
            lines << QRectF(divider.x1() - 0.5, top + divider.y1(), 1, divider.dy());
        for (const TReportItem& item : band->items) {
            if (!item.boxed)
                continue;
            const QRectF cell = item.rect.translated(0, top);
            // A boxed item adds the left and right sides of its cell frame, each kCellFrameWidth
            // wide.
            lines << QRectF(cell.left(), cell.top(), kCellFrameWidth, cell.height());
            lines << QRectF(cell.right() - kCellFrameWidth, cell.top(), kCellFrameWidth,
                            cell.height());
        }
        top += band->height;
    }
    // The notes band reaches down to the page footer at most.
    frameSides(l.QRChildBand1.band, top, footerTop - top);
    return lines;
}

// How far apart two spans are along one axis; negative when they overlap.
double gapBetween(double aFrom, double aTo, double bFrom, double bTo) {
    // Spans 0–10 and 12–20 give max(12 − 10, 0 − 20) = 2; spans 0–10 and 5–20 give max(−5, −20) =
    // −5, an overlap of 5; touching spans give 0.
    return std::max(bFrom - aTo, aFrom - bTo);
}

// Every word keeps kTextClearance from the vertical lines beside it, and words of one line of
// text keep apart. Returns what is wrong, empty when nothing is.
QStringList crowdedWords(const QList<PrintedWord>& words) {
    // A line beside a word counts where it passes the middle of the word's box, where the
    // glyphs are; the box's ascent and descent reach above and below the glyphs of a cell.
    constexpr double kMiddleOfBox = 0.3;
    // Words of one text are a space apart, at least this much at any size the report uses.
    constexpr double kWordGap = 1.5;
    // Slack below kTextClearance, so a gap a few hundredths short still passes.
    constexpr double kRounding = 0.05;
    QStringList problems;
    // Built once; each word's page picks the first-page set or the set for later pages.
    const QList<QRectF> firstPageLines = verticalLines(true);
    const QList<QRectF> laterPageLines = verticalLines(false);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PrintedWord& w = words[i];
        // For a box 10 px high the inset is 3, so only a line overlapping the strip from top + 3
        // to bottom − 3 counts as beside the word.
        const double inset = w.box.height() * kMiddleOfBox;
        for (const QRectF& line : w.page == 1 ? firstPageLines : laterPageLines) {
            // A non-negative gap means the line does not reach the word's middle strip, so it is
            // not beside the word and is not checked.
            if (gapBetween(w.box.top() + inset, w.box.bottom() - inset, line.top(),
                           line.bottom()) >= 0)
                continue;
            const double gap = gapBetween(w.box.left(), w.box.right(), line.left(), line.right());
            // A line left or right of the word closer than the clearance less the slack, or one
            // crossing the word (a negative gap), is reported with the gap and the line's x.
            if (gap < kTextClearance - kRounding)
                problems << QString("\"%1\" (page %2) is %3 px from the line at x=%4")
                                .arg(w.text)
                                .arg(w.page)
                                .arg(gap, 0, 'f', 2)
                                .arg(line.center().x(), 0, 'f', 1);
        }
        // Each pair is compared once, the later word against the earlier.
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PrintedWord& v = words[j];
            // Words on another page, or overlapping vertically by less than half a pixel, are not
            // on one text line and are skipped.
            if (v.page != w.page ||
                gapBetween(w.box.top(), w.box.bottom(), v.box.top(), v.box.bottom()) > -0.5)
                continue;
            // Words on one line must be at least kWordGap apart; overlapping words give a negative
            // gap and are reported as well.
            const double gap = gapBetween(w.box.left(), w.box.right(), v.box.left(), v.box.right());
            if (gap < kWordGap)
                problems << QString("\"%1\" and \"%2\" (page %3) are %4 px apart")
                                .arg(w.text, v.text)
                                .arg(w.page)
                                .arg(gap, 0, 'f', 2);
        }
    }
    return problems;
}

// Returns the first word on any page whose text matches exactly, or null; the pointer refers into
// the list and is valid while the list is unchanged.
const PrintedWord* findWord(const QList<PrintedWord>& words, const QString& text) {
    for (const PrintedWord& w : words)
        if (w.text == text)
            return &w;
    return nullptr;
}

// Where each data label stands on the first page: its box, or its cell's text area.
std::vector<std::pair<std::string, QRectF>> valuePlaces() {
    // Items with no design text are the labels filled from the record; captions are left out.
    const TJobReportLayout& l = JobReportLayout();
    std::vector<std::pair<std::string, QRectF>> places;
    const auto add = [&](const TReportBand& band, double top) {
        for (const TReportItem& item : band.items)
            if (item.designText.empty())
                places.emplace_back(item.name, item.rect.translated(0, top));
    };
    // Header items stand at the page top, the body bands stack beneath the header in print order,
    // and footer items are placed from the page bottom less the footer height.
    add(l.PageHeaderBand1, 0);
    double top = l.PageHeaderBand1.height;
    for (const TReportBand* band : {&l.qrbTitle, &l.qrbSep1, &l.qrbDetail1, &l.ChildBand1}) {
        add(*band, top);
        top += band->height;
    }
    add(l.PageFooterBand1, kReportHeight - l.PageFooterBand1.height);
    return places;
}

// The words printed on the first page with their middle inside the box, in reading order
// (line by line, left to right), joined by single spaces.
QString textWithin(const QList<PrintedWord>& words, const QRectF& box) {
    // Only first-page words count, and a word belongs to the box when its centre lies inside, so a
    // word that sticks out partly still counts.
    QList<PrintedWord> inside;
    for (const PrintedWord& w : words)
        if (w.page == 1 && box.contains(w.box.center()))
            inside << w;
    // Words whose tops differ by more than 1 px are ordered top to bottom, otherwise left to
    // right, so a value broken over two lines reads in order.
    std::sort(inside.begin(), inside.end(), [](const PrintedWord& a, const PrintedWord& b) {
        return qAbs(a.box.top() - b.box.top()) > 1 ? a.box.top() < b.box.top()
                                                   : a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const PrintedWord& w : inside)
        texts << w.text;
    // Ligatures the PDF's font set ("ﬁ") read as their letters.
    return texts.join(' ').normalized(QString::NormalizationForm_KC);
}

// A value is printed whole when its words stand in its box in order. A value without a space
// that is too wide even for the smallest type is broken over lines: its pieces, joined,
// are the value.
bool printedWhole(const QString& printed, const QString& value) {
    // simplified() collapses runs of white space as the single-space joining in textWithin does,
    // and NFKC matches its normalization.
    const QString expected = value.simplified().normalized(QString::NormalizationForm_KC);
    // Fifty "M" letters printed as pieces of 30 and 20 pass once the space between them is
    // removed; a value that has spaces must match exactly.
    return printed == expected ||
           (!expected.contains(' ') && QString(printed).remove(' ') == expected);
}

// A line of the printed text that holds the caption, for checks within one row of a block.
QString rowOf(const QString& text, const QString& caption) {
    // Returns the first text line holding the caption, or an empty string, on which every contains
    // check fails.
    for (const QString& line : text.split('\n'))
        if (line.contains(caption))
            return line;
    return {};
}
} // namespace

// A Qt Test object whose private slots run as tests in declaration order; each slot ending in
// _data supplies rows, and its namesake runs once per row.
class JobReportTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // Writes the record as a PDF named after the test in the output folder, then reads back the
    // page count and the text of each page; copies goes to the print request unchanged.
    Printed print(const QStringList& lines, const QString& name, int language = kLanguageEnglish,
                  int copies = 1) {
        PrintRequest target;
        target.outputFile = (outputFolder(m_dir) + "/" + name + ".pdf").toStdString();
        target.copies = copies;
        // The lines go through recordText as they do in record, so fill and print tests start from
        // the same text.
        PrintJobReport(recordText(lines), target, language, [] { return kFiveAfterMidnight; });
        const QString pdf = QString::fromStdString(target.outputFile);
        Printed printed;
        printed.pdf = pdf;
        printed.pages = pageCount(pdf);
        // With a page count of 0 no page is read and the text stays empty.
        for (int page = 1; page <= printed.pages; ++page)
            printed.text += pageText(pdf, page) + "\f";
        return printed;
    }

private slots:
    // Each row names a record, a locale for reading and writing numbers, a label and its exact
    // expected text, trailing space included where the report adds one.
    void fillsLabels_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("expected");

        const QString c = "C";
        // "C" reads and writes a decimal point.
        QTest::newRow("final weight as it stands") << kWeighedJob << c << "qlblFinalWt"
                                                   << "1.250 ";
        QTest::newRow("initial weight as it stands") << kWeighedJob << c << "qlblInitialWt"
                                                     << "1.000 ";
        QTest::newRow("weight gain") << kWeighedJob << c << "qlblDeltaWt"
                                     << "0.250 ";
        QTest::newRow("actual concentration") << kWeighedJob << c << "qlblActConc"
                                              << "10.417 ";
        QTest::newRow("standard concentration") << kWeighedJob << c << "qlblStdConc"
                                                << "10.638 ";
        QTest::newRow("system name") << kWeighedJob << c << "qlblName"
                                     << "VRX TEST Air Sampling System";
        QTest::newRow("pump time") << kWeighedJob << c << "qlblPunpTime"
                                   << "0062:58";
        // The job has no STATIONCODE line, so the label is empty.
        QTest::newRow("station code absent") << kWeighedJob << c << "qlblStation"
                                             << "";
        // The job has no flow maximum or minimum; those print as "---", unlike the empty station
        // code.
        QTest::newRow("flow maximum") << kWeighedJob << c << "qlblQMax"
                                      << "---";
        QTest::newRow("flow minimum") << kWeighedJob << c << "qlblQMin"
                                      << "---";
        QTest::newRow("flow average") << kWeighedJob << c << "qlblQAvg"
                                      << "4.29";
        QTest::newRow("print time") << kWeighedJob << c << "qlblPrintedOn"
                                    << "21-Jan-09 12:05a";

        // Without M3S only the standard concentration becomes ERR and its volume label empty; the
        // actual concentration still divides by M3A.
        const QStringList noM3S = without(kWeighedJob, "M3S=");
        QTest::newRow("no M3S: standard concentration ERR") << noM3S << c << "qlblStdConc"
                                                            << "ERR ";
        QTest::newRow("no M3S: empty volume") << noM3S << c << "qlblTotM3S"
                                              << "";
        QTest::newRow("no M3S: actual still computed") << noM3S << c << "qlblActConc"
                                                       << "10.417 ";
        // A zero or unreadable actual volume gives ERR instead of a quotient.
        QTest::newRow("zero actual volume")
            << without(kWeighedJob, "M3A=") + QStringList{"M3A=0"} << c << "qlblActConc"
            << "ERR ";
        QTest::newRow("text as actual volume")
            << without(kWeighedJob, "M3A=") + QStringList{"M3A=abc"} << c << "qlblActConc"
            << "ERR ";
        // With M3A given twice the first counts: (2.000 − 1.000) / 10.0 gives 100.000, where the
        // second volume would give 50.000.
        QTest::newRow("first of two actual volumes")
            << QStringList{"M3A=10.0", "M3A=20.0", "FINALWT=2.000", "INITIALWT=1.000"} << c
            << "qlblActConc"
            << "100.000 ";

        // FINALWT is not a number and INITIALWT is empty.
        const QStringList oddWeights = {"FINALWT=abc", "INITIALWT=", "M3A=24.0"};
        // Weights print as written, an empty one as a single space, but count as 0 in the gain, so
        // 0 − 0 gives 0.000.
        QTest::newRow("unreadable weight as it stands") << oddWeights << c << "qlblFinalWt"
                                                        << "abc ";
        QTest::newRow("empty weight as a space") << oddWeights << c << "qlblInitialWt"
                                                 << " ";
        QTest::newRow("unreadable weights count as 0") << oddWeights << c << "qlblDeltaWt"
                                                       << "0.000 ";
        // A loss of weight prints a negative concentration: −0.250 / 24.0 gives −10.417.
        QTest::newRow("negative gain")
            << QStringList{"FINALWT=1.000", "INITIALWT=1.250", "M3A=24.0"} << c << "qlblActConc"
            << "-10.417 ";
        // Keys match regardless of letter case.
        QTest::newRow("keys in any letter case")
            << QStringList{"sitename=Pier 4"} << c << "qlblSiteName"
            << "Pier 4";
        // A byte outside ASCII in the record text is expected to come out as the accented letter
        // shown.
        QTest::newRow("windows-1252 value") << QStringList{QString::fromLatin1("OPERATORS=Jos\xe9")}
                                            << c << "qlblOperators" << QString::fromUtf8("José");

        // es_ES reads and writes a decimal comma; M3S keeps a point and is still read, so 0,250 /
        // 23.5 gives 10,638.
        const QStringList commaJob = {"FINALWT=1,250", "INITIALWT=1,000", "M3A=24,0", "M3S=23.5"};
        QTest::newRow("decimal comma: gain") << commaJob << "es_ES"
                                             << "qlblDeltaWt"
                                             << "0,250 ";
        QTest::newRow("decimal comma: actual") << commaJob << "es_ES"
                                               << "qlblActConc"
                                               << "10,417 ";
        QTest::newRow("decimal comma locale reads a point") << commaJob << "es_ES"
                                                            << "qlblStdConc"
                                                            << "10,638 ";
        QTest::newRow("decimal comma: weight as it stands") << commaJob << "es_ES"
                                                            << "qlblFinalWt"
                                                            << "1,250 ";
    }
    // Fills from the row's record with the fixed clock and compares one label, looked up by name.
    void fillsLabels() {
        QFETCH(QStringList, lines);
        QFETCH(QString, locale);
        QFETCH(QString, label);
        QFETCH(QString, expected);
        const TJobReportFill fill =
            FillJobReport(record(lines), kFiveAfterMidnight, QLocale(locale));
        QCOMPARE(fill.Label(label.toStdString()), expected);
    }

    // Notes come from NOTEn keys and are ordered by their number, not by their position in the
    // record.
    void fillsNotes_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("expected");
        // An empty note keeps its place as an empty line.
        QTest::newRow("three lines")
            << QStringList{"NOTE0=a", "NOTE1=", "NOTE2=c"} << QStringList{"a", "", "c"};
        // NOTE10 sorts after NOTE2 by number, where text order would put it first.
        QTest::newRow("numeric order")
            << QStringList{"NOTE10=k", "NOTE2=c", "NOTE0=a"} << QStringList{"a", "c", "k"};
        // Keys differing only in case are the same note, and the first one wins.
        QTest::newRow("first of a repeated number")
            << QStringList{"NOTE0=a", "note0=b"} << QStringList{"a"};
        // Numbers past 99 are read, but a zero-padded number such as 05 is not taken as a note.
        QTest::newRow("past NOTE99, not padded numbers")
            << QStringList{"NOTE99=99", "NOTE100=100", "NOTE149=149", "NOTE05=padded"}
            << QStringList{"99", "100", "149"};
        // A record with no notes gives an empty list.
        QTest::newRow("none") << QStringList{"NAME=x"} << QStringList{};
    }
    void fillsNotes() {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, expected);
        QCOMPARE(FillJobReport(record(lines), kFiveAfterMidnight, QLocale::c()).Notes, expected);
    }

    // The flow check under the atmospheric block, in the report's language.
    void fillsFlowCheck_data() {
        // The language picks the report's words, the locale its number format.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // The report writes a true minus sign and a plus-minus sign, not ASCII characters.
        const QString minus = QString(QChar(0x2212));
        const QString plusMinus = QString(QChar(0x00B1));
        // (4.29 − 5.00) / 5.00 = −14.2 %, beyond the 5 % tolerance set in fillsFlowCheck, so the
        // tolerance is stated too.
        QTest::newRow("outside") << kWeighedJob << kLanguageEnglish << "C"
                                 << "Flow vs set: " + minus + "14.2 %, outside tolerance (" +
                                        plusMinus + "5 %)";
        QTest::newRow("outside, spanish")
            << kWeighedJob << kLanguageSpanish << "es_ES"
            << "Flujo frente al fijado: " + minus + "14,2 %, fuera de tolerancia (" + plusMinus +
                   "5 %)";
        // (5.20 − 5.00) / 5.00 = +4.0 %, within tolerance, so only the signed percentage appears.
        QTest::newRow("within") << QStringList{"QSET=5.00", "FLOWAVG=5.20"} << kLanguageEnglish
                                << "C"
                                << "Flow vs set: +4.0 %";
        // Without an average flow, or with a set flow of zero to divide by, the label stays empty.
        QTest::newRow("no average flow")
            << without(kWeighedJob, "FLOWAVG=") << kLanguageEnglish << "C" << QString();
        QTest::newRow("zero set flow")
            << QStringList{"QSET=0.00", "FLOWAVG=4.29"} << kLanguageEnglish << "C" << QString();
    }
    void fillsFlowCheck() {
        QFETCH(QStringList, lines);
        QFETCH(int, language);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        // Goes through the report form instead of FillJobReport, since the tolerance is a setting
        // of the form; every row relies on it being 5.
        TfrmJobRptForm report(language);
        report.ReportData = record(lines);
        report.Locale = QLocale(locale);
        report.FlowTolerance = 5.0;
        QCOMPARE(report.QuickRep1NeedData().Label("qlblFlowCheck"), expected);
    }

    // Prints the weighed job and checks where the flow check lands.
    void printsFlowCheckUnderTheFlows() {
        const Printed printed = print(kWeighedJob, "flow-check");
        const QString row = rowOf(printed.text, "Flow vs set:");
        QVERIFY(row.contains(QString(QChar(0x2212)) + "14.2 %, outside tolerance"));
        // The check appears later in the text than the first "Lpm".
        QVERIFY(printed.text.indexOf("Flow vs set:") > printed.text.indexOf("Lpm"));
        // Without a set flow no flow-check line is printed at all.
        QVERIFY(!print(without(kWeighedJob, "QSET="), "no-flow-check").text.contains("Flow vs"));
    }

    // Times use a 12-hour clock ending in a or p: 18:15 gives 06:15p, five past midnight 12:05a
    // and noon 12:00p.
    void writesPrintTime_data() {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        const QDate day(2009, 1, 21);
        QTest::newRow("evening") << QDateTime(day, QTime(18, 15)) << "C"
                                 << "21-Jan-09 06:15p";
        QTest::newRow("after midnight") << kFiveAfterMidnight << "C"
                                        << "21-Jan-09 12:05a";
        QTest::newRow("noon") << QDateTime(day, QTime(12, 0)) << "C"
                              << "21-Jan-09 12:00p";
        QTest::newRow("before noon") << QDateTime(day, QTime(11, 59)) << "C"
                                     << "21-Jan-09 11:59a";
        // Day and year take two digits, and the month is abbreviated in the locale's language.
        QTest::newRow("december, year 2000")
            << QDateTime(QDate(2000, 12, 5), QTime(9, 7)) << "en_US"
            << "05-Dec-00 09:07a";
        QTest::newRow("spanish month") << QDateTime(day, QTime(18, 15)) << "es_ES"
                                       << "21-ene-09 06:15p";
        // da_DK separates hours and minutes with a point and ends its month abbreviation with one.
        QTest::newRow("point as time separator") << QDateTime(day, QTime(18, 15)) << "da_DK"
                                                 << "21-jan.-09 06.15p";
    }
    void writesPrintTime() {
        QFETCH(QDateTime, when);
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QCOMPARE(FormatPrintedOn(when, QLocale(locale)), expected);
    }

    // Every label stays inside its band and clear of the others and of the dividing lines,
    // and every caption of the language table has its place on the page.
    void layoutKeepsLabelsApart() {
        // Checks the static layout, without printing anything.
        const TJobReportLayout& l = JobReportLayout();
        std::set<std::string> placed;
        for (const TReportBand* band :
             {&l.PageHeaderBand1, &l.qrbTitle, &l.qrbChangedOutside, &l.qrbSep1, &l.qrbDetail1,
              &l.ChildBand1, &l.QRChildBand1.band, &l.qrbAmendments.band, &l.PageFooterBand1}) {
            // Item rectangles are relative to their band, so the band's own rectangle bounds them.
            const QRectF bounds(0, 0, kReportWidth, band->height);
            std::vector<QRectF> rects;
            for (const TReportItem& item : band->items)
                rects.push_back(item.rect);
            // The notes and amendments bands also hold a memo area that no label may overlap.
            if (band == &l.QRChildBand1.band)
                rects.push_back(l.QRChildBand1.memo);
            if (band == &l.qrbAmendments.band)
                rects.push_back(l.qrbAmendments.memo);
            for (size_t i = 0; i < band->items.size(); ++i) {
                const TReportItem& item = band->items[i];
                // Collects each item's name for the caption check further down.
                placed.insert(item.name);
                QVERIFY2(bounds.contains(item.rect), item.name.c_str());
                // Compared with every rectangle of the band, memo included, except the item's own.
                for (size_t j = 0; j < rects.size(); ++j)
                    QVERIFY2(i == j || !item.rect.intersects(rects[j]), item.name.c_str());
                // An item must lie wholly left or right of each divider's x; touching it fails as
                // well.
                for (const QLineF& divider : band->dividers)
                    QVERIFY2(item.rect.right() < divider.x1() || item.rect.left() > divider.x1(),
                             item.name.c_str());
            }
        }
        // Texts keep their distance from the lines of their band, measured from the
        // boxes they are fitted into.
        double top = l.PageHeaderBand1.height;
        // Tops accumulate as in verticalLines, so the text areas and the line strips share page
        // coordinates.
        for (const TReportBand* band : {&l.qrbTitle, &l.qrbSep1, &l.qrbDetail1, &l.ChildBand1}) {
            const QList<QRectF> lines = verticalLines(true);
            for (const TReportItem& item : band->items) {
                // A boxed item's text sits in its cell's inner area, a plain item's text fills its
                // rectangle.
                const QRectF text =
                    (item.boxed ? CellTextArea(item.rect) : item.rect).translated(0, top);
                for (const QRectF& line : lines) {
                    // Lines not beside the text are skipped, as are a boxed item's own frame
                    // sides, which the inset check below covers instead.
                    if (gapBetween(text.top(), text.bottom(), line.top(), line.bottom()) >= 0 ||
                        (item.boxed && line.intersects(item.rect.translated(0, top))))
                        continue;
                    QVERIFY2(gapBetween(text.left(), text.right(), line.left(), line.right()) >=
                                 kTextClearance,
                             item.name.c_str());
                }
                if (item.boxed) {
                    const QRectF cell = item.rect.translated(0, top);
                    // The inner area is inset by exactly the frame width plus the clearance on
                    // each side.
                    QCOMPARE(text.left() - cell.left(), kCellFrameWidth + kTextClearance);
                    QCOMPARE(cell.right() - text.right(), kCellFrameWidth + kTextClearance);
                }
            }
            top += band->height;
        }
        // Every caption in the language table, other than the form's own entry, must name an item
        // placed on the page.
        const TsiLang table = MakeReportTable();
        for (const TLangEntry& entry : table.Entries())
            if (entry.kind == TLangKind::Caption && entry.key != "TfrmJobRptForm")
                QVERIFY2(placed.count(entry.key), entry.key.c_str());
        // The bands of fixed height must fit on one page together; the notice and amendments bands
        // are not counted.
        const double fixed = l.PageHeaderBand1.height + l.qrbTitle.height + l.qrbSep1.height +
                             l.qrbDetail1.height + l.ChildBand1.height +
                             l.QRChildBand1.band.height + l.PageFooterBand1.height;
        QVERIFY(fixed <= kReportHeight);
    }

    // No caption is cut off: the English ones fit their boxes in Arial at their own size,
    // the Spanish ones in the fallback for Tahoma at most a little smaller.
    void captionsFitTheirBoxes_data() {
        // Spanish captions may be set smaller than designed; English ones must keep their size.
        QTest::addColumn<int>("language");
        QTest::addColumn<bool>("fullSize");
        QTest::newRow("english") << kLanguageEnglish << true;
        QTest::newRow("spanish") << kLanguageSpanish << false;
    }
    void captionsFitTheirBoxes() {
        QFETCH(int, language);
        QFETCH(bool, fullSize);
        TsiLang table = MakeReportTable();
        table.SetLanguage(language);
        const TJobReportLayout& l = JobReportLayout();
        for (const TReportBand* band : {&l.qrbTitle, &l.qrbDetail1, &l.ChildBand1,
                                        &l.QRChildBand1.band, &l.PageFooterBand1}) {
            for (const TReportItem& item : band->items) {
                // Only captions are checked; data labels have no design text.
                if (item.designText.empty())
                    continue;
                const QFont font = ReportFont(table, item);
                const QString text = ReportCaption(table, item);
                // FitReportText returns the lines it broke the text into and the font it chose; a
                // caption must stay one unbroken line.
                const TFittedText fitted = FitReportText(font, text, item.rect.size());
                QVERIFY2(fitted.lines == QStringList{text}, qPrintable(text));
                if (fullSize)
                    QVERIFY2(fitted.font.pixelSize() == font.pixelSize(), qPrintable(text));
            }
        }
    }

    void printsConcentrationBlockNotesAndTime() {
        // The footer carries the distributor named in the settings, parts left empty left out.
        Config.Distributor = {"Air Lab Ltd", "Leeds", "", "www.airlab.test", ""};
        const Printed printed = print(kWeighedJob, "weighed");
        Config.Distributor = {};
        // The weighed job with its three notes fits on one page.
        QCOMPARE(printed.pages, 1);
        QVERIFY(printed.text.contains("21-Jan-09 12:05a"));
        QVERIFY(rowOf(printed.text, "Final Wt").contains("1.250 "));
        QVERIFY(rowOf(printed.text, "Initial Wt").contains("1.000 "));
        QVERIFY(rowOf(printed.text, "Delta Wt").contains("0.250 "));
        QVERIFY(rowOf(printed.text, "Actual Conc.").contains("10.417 "));
        QVERIFY(rowOf(printed.text, "Std. Conc.").contains("10.638 "));
        // Each note appears, the first beside the Notes caption and the later ones in order.
        for (const char* note :
             {"Filter handled with gloves", "Light rain after noon", "Pump checked"})
            QVERIFY2(printed.text.contains(note), note);
        QVERIFY(rowOf(printed.text, "Notes:").contains("Filter handled with gloves"));
        QVERIFY(printed.text.indexOf("Light rain after noon") <
                printed.text.indexOf("Pump checked"));
        QVERIFY(rowOf(printed.text, "Downloaded:").contains("2009 21 JAN"));
        QVERIFY(rowOf(printed.text, "Site Name:").contains("North yard"));
        QVERIFY(printed.text.contains("Air Lab Ltd, Leeds"));
        QVERIFY(printed.text.contains("www.airlab.test"));
        // An empty part leaves no caption behind either.
        QVERIFY(!printed.text.contains("Tel:"));
        QVERIFY(!printed.text.contains("example", Qt::CaseInsensitive));
    }

    void printsErrForMissingStandardVolume() {
        // The ERR fill case as printed: ERR in the standard row, the number in the actual row.
        const Printed printed = print(without(kWeighedJob, "M3S="), "no-m3s");
        QVERIFY(rowOf(printed.text, "Std. Conc.").contains("ERR"));
        QVERIFY(rowOf(printed.text, "Actual Conc.").contains("10.417 "));
    }

    // Every note the job window shows and saves prints, past NOTE99 too.
    void printsEveryNoteOfALongNote() {
        // Every NOTE line is replaced by 150 numbered ones, more than a single page holds.
        QStringList lines = kWeighedJob;
        lines.removeIf([](const QString& l) { return l.startsWith("NOTE"); });
        for (int n = 0; n < 150; ++n)
            lines << QString("NOTE%1=Note line %1.").arg(n);
        const Printed printed = print(lines, "note-150");
        QVERIFY(printed.pages > 1);
        qsizetype at = 0;
        // Searching from the previous hit checks order as well as presence.
        for (int n = 0; n < 150; ++n) {
            const qsizetype found = printed.text.indexOf(QString("Note line %1.").arg(n), at);
            QVERIFY2(found >= 0, qPrintable(QString::number(n)));
            at = found;
        }
        // The final note ends up on the final page.
        QVERIFY(printed.text.split('\f', Qt::SkipEmptyParts).last().contains("Note line 149."));
    }

    // "ERR" ends where the numbers above it end, kept off its cell's edge by the same space.
    void errLinesUpWithTheNumbers_data() {
        QTest::addColumn<int>("language");
        QTest::newRow("english") << kLanguageEnglish;
        QTest::newRow("spanish") << kLanguageSpanish;
    }
    void errLinesUpWithTheNumbers() {
        QFETCH(int, language);
        // The PDF name carries the language, so both rows keep their files.
        const Printed printed =
            print(without(kWeighedJob, "M3S="), QString("err-%1").arg(language), language);
        const QList<PrintedWord> words = printedWords(printed.pdf);
        const PrintedWord* err = findWord(words, "ERR");
        const PrintedWord* number = findWord(words, "10.417");
        QVERIFY(err && number);
        // ERR is printed below the actual concentration.
        QVERIFY(err->box.top() > number->box.top());
        // Their right edges agree within a tenth of a report pixel.
        QCOMPARE_LT(qAbs(err->box.right() - number->box.right()), 0.1);
    }

    // Nothing printed touches a line or another text, in either language, with values as
    // long as the unit and the operator give them.
    void nothingTouchesOrOverlaps_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("language");
        // Adds the fields the weighed job lacks, so every label has a value.
        const QStringList full =
            kWeighedJob + QStringList{"STATIONCODE=ST-0042", "OPERATORS=A. Smith, B. Jones",
                                      "USER1=Batch 7", "USER2=Reviewed"};
        // Swaps in longer values: a wider pressure, a negative temperature, a 50-letter site name,
        // a 300-letter note, and no M3S so that ERR prints.
        const QStringList wide =
            without(without(without(full, "BPMAX="), "TEMPMIN="), "M3S=") +
            QStringList{"BPMAX=1013.25", "TEMPMIN=-12.5", "SITENAME=" + QString(50, 'W'),
                        "NOTE3=" + QString(300, 'M')};
        QTest::newRow("english") << full << kLanguageEnglish;
        QTest::newRow("spanish") << full << kLanguageSpanish;
        QTest::newRow("english, wide values") << wide << kLanguageEnglish;
        QTest::newRow("spanish, wide values") << wide << kLanguageSpanish;
    }
    void nothingTouchesOrOverlaps() {
        QFETCH(QStringList, lines);
        QFETCH(int, language);
        // The data tag, with runs of non-word characters turned into "-", names the PDF.
        const QString name =
            "crowding-" + QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-");
        const Printed printed = print(lines, name, language);
        const QList<PrintedWord> words = printedWords(printed.pdf);
        // Ensures words were extracted at all; with none, crowdedWords would have nothing to
        // report.
        QVERIFY(words.size() > 100);
        const QStringList problems = crowdedWords(words);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    // The paper is the lab's record: every value prints whole inside its own box, however
    // long the operator made it, set smaller or on two lines where it needs the room.
    void printsEveryValueWhole_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("language");
        // The simulator's run: 0.250 mg over a thousandth of a cubic metre.
        const QStringList tiny =
            without(without(kWeighedJob, "M3A="), "M3S=") + QStringList{"M3A=0.001", "M3S=0.002"};
        const QString words = "Northern Industrial Estate Monitoring Station 12AB";
        QStringList longest = without(without(without(tiny, "FILTERID="), "JOBCODE="), "SITENAME=");
        longest = without(without(longest, "FINALWT="), "INITIALWT=");
        // Values at their longest: long phrases, runs of wide letters, space-free strings that
        // must break, and weights with nine digits before the point.
        longest << "FILTERID=QM2026-09"
                << "JOBCODE=" + words << "SITENAME=" + QString("WWWWWWWWW ").repeated(5).trimmed()
                << "STATIONCODE=" + QString(50, 'M') << "OPERATORS=" + words.toUpper()
                << "USER1=" + words << "USER2=" + QString(50, 'W') << "FINALWT=-999999999.999"
                << "INITIALWT=-99999999.999"
                << "NAME=VRX TEST Air Sampling System with a long name";
        // Both sets run in both languages; with the tiny volumes the concentrations come out as
        // 0.250 / 0.001 × 1000 = 250000.000 and 125000.000, far wider than the weighed job's.
        for (int language : {kLanguageEnglish, kLanguageSpanish}) {
            const char* tag = language == kLanguageEnglish ? "english" : "spanish";
            QTest::addRow("%s, weights 1.250 and 1.000", tag) << tiny << language;
            QTest::addRow("%s, longest values", tag) << longest << language;
        }
    }
    void printsEveryValueWhole() {
        QFETCH(QStringList, lines);
        QFETCH(int, language);
        const QString name =
            "whole-" + QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-");
        const Printed printed = print(lines, name, language);
        // No ellipsis character and no three points, either of which would mark a shortened value.
        QVERIFY(!printed.text.contains(QChar(0x2026)));
        QVERIFY(!printed.text.contains("..."));
        // Expected values come from the report form under the same fixed clock, so the print time
        // compares too.
        TfrmJobRptForm report(language);
        report.ReportData = record(lines);
        report.Clock = [] { return kFiveAfterMidnight; };
        const TJobReportFill fill = report.QuickRep1NeedData();
        const QList<PrintedWord> words = printedWords(printed.pdf);
        int checked = 0;
        for (const auto& [label, box] : valuePlaces()) {
            const QString expected = fill.Label(label).simplified();
            // Empty labels leave nothing to find on the page.
            if (expected.isEmpty())
                continue;
            const QString printedText = textWithin(words, box);
            QVERIFY2(printedWhole(printedText, expected),
                     qPrintable(QString("%1: \"%2\" printed as \"%3\"")
                                    .arg(label.c_str(), expected, printedText)));
            ++checked;
        }
        // At least 30 labels must have been compared, so a layout yielding few places cannot pass
        // unnoticed.
        QCOMPARE_GE(checked, 30);
        // Values set smaller or broken over lines must still keep their clearance.
        const QStringList problems = crowdedWords(words);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("\n")));
    }

    void printsSpanishCaptions() {
        const Printed printed = print(kWeighedJob, "spanish", kLanguageSpanish);
        // The captions, title included, come from the Spanish table while the notes print as
        // written in the record.
        QVERIFY(printed.text.contains("Sistema de Samping del aire de VRX"));
        QVERIFY(rowOf(printed.text, "Peso Final").contains("1.250 "));
        QVERIFY(rowOf(printed.text, "Notas:").contains("Filter handled with gloves"));
        QVERIFY(!printed.text.contains("Concentration Data:"));
    }

    void continuesLongNotesOnFurtherPages() {
        // Keeps the first 20 lines of the weighed job, which end before its notes, then adds 300
        // notes.
        QStringList lines = kWeighedJob.mid(0, 20);
        for (int n = 0; n < 300; ++n)
            lines << QString("NOTE%1=Note line %1.").arg(n);
        const Printed printed = print(lines, "long-notes");
        QVERIFY(printed.pages > 1);
        const QStringList pages = printed.text.split('\f', Qt::SkipEmptyParts);
        // One form feed per page, so the text splits into as many pages as pdfinfo counts.
        QCOMPARE(pages.size(), printed.pages);
        for (const QString& page : pages) {
            // The fixed print time repeats on each page.
            QVERIFY(page.contains("21-Jan-09 12:05a"));
            // Without a distributor the program names itself in the footer.
            QVERIFY(page.contains("VRX Link, PC link for portable air samplers, version 1.1.0.3"));
        }
        // The final note reaches the final page.
        QVERIFY(pages.last().contains("Note line 299."));
        qsizetype at = 0;
        for (int n = 0; n < 300; ++n) {
            const qsizetype found = printed.text.indexOf(QString("Note line %1.").arg(n), at);
            QVERIFY2(found >= 0, qPrintable(QString::number(n)));
            at = found;
        }
    }

    // A job whose history does not check out says so under the title, in the report's
    // language, naming the fields; the Amendments block gives the origin and every entry
    // and amendment with the language's words.
    void noticeAndTrailInTheReportsLanguage_data() {
        // edited says whether FINALWT changes after the last recorded save; notice is the expected
        // text under the title, empty when none; trail holds the ending of each amendment line.
        QTest::addColumn<bool>("edited");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QStringList>("trail");
        // The arrow stands between old and new value; the old final weight is empty.
        const QStringList english = {"Downloaded  pc, VRX Link 1.1.0.3, COM5 (/dev/x)",
                                     "Entered  Final Wt:  \u2192 1.250"};
        const QStringList spanish = {"Transferido  pc, VRX Link 1.1.0.3, COM5 (/dev/x)",
                                     "Introducido  Peso Final:  \u2192 1.250"};
        QTest::newRow("untouched") << false << kLanguageEnglish << "" << english;
        QTest::newRow("weight edited")
            << true << kLanguageEnglish << "Changed outside VRX Link: Final Wt" << english;
        QTest::newRow("weight edited, Spanish")
            << true << kLanguageSpanish << "Modificado fuera de VRX Link: Peso Final" << spanish;
    }
    void noticeAndTrailInTheReportsLanguage() {
        QFETCH(bool, edited);
        QFETCH(int, language);
        QFETCH(QString, notice);
        QFETCH(QStringList, trail);
        JobRecord job = record(kWeighedJob);
        // The final weight is empty when downloaded, so the recorded save shows it as entered.
        job.SetJobValue("FINALWT", "");
        AddJobOrigin(job,
                     {{"2026-12-13T04:00:00+01:00", "ana"}, "pc", "1.1.0.3", "COM5", "/dev/x"});
        // A snapshot as downloaded, against which RecordJobSave compares the saved record.
        const JobRecord downloaded = job;
        job.SetJobValue("FINALWT", "1.250");
        RecordJobSave(job, downloaded, {"2026-12-13T04:10:00+01:00", "ana"});
        // Changing FINALWT without recording a save is the outside change the notice must name.
        if (edited)
            job.SetJobValue("FINALWT", "1.300");
        TfrmJobRptForm report(language);
        report.ReportData = job;
        report.Clock = [] { return kFiveAfterMidnight; };
        const TJobReportFill fill = report.QuickRep1NeedData();
        QCOMPARE(fill.Label("qlblChangedOutside"), notice);
        QCOMPARE(fill.Amendments.size(), trail.size());
        // Each amendment must end with the expected text; what comes before it is not compared.
        for (qsizetype i = 0; i < trail.size(); ++i)
            QVERIFY2(fill.Amendments[i].endsWith(trail[i]), qPrintable(fill.Amendments[i]));

        // The record text, history included, is split back into lines on CRLF for printing.
        const QString text = QString::fromStdString(std::string(job.JobRecordText()));
        const Printed printed = print(text.split("\r\n", Qt::SkipEmptyParts),
                                      QString("notice-%1")
                                          .arg(QTest::currentDataTag())
                                          .replace(QRegularExpression("\\W+"), "-"),
                                      language);
        if (notice.isEmpty()) {
            QVERIFY(!printed.text.contains("VRX Link:"));
        } else {
            // The PDF's text joins "fi" into one ligature character.
            const QString text = QString(printed.text).replace(QChar(0xFB01), "fi");
            const qsizetype at = text.indexOf(notice);
            QVERIFY2(at >= 0, qPrintable(text));
            // The notice prints above the version line; the Spanish row searches only a prefix of
            // its caption.
            QVERIFY(at < text.indexOf(language == kLanguageSpanish ? "Versi" : "Version:"));
        }
    }

    void printsEachCopyToAFile() {
        // A one-page report printed twice to a file gives a PDF of two pages.
        QCOMPARE(print(kWeighedJob, "two-copies", kLanguageEnglish, 2).pages, 2);
    }

    void refusesTargetsItCannotPrintTo_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("file");
        // Output into a folder that does not exist, or to a printer that does not exist, must
        // throw TVrxError.
        QTest::newRow("missing folder") << ""
                                        << "/no/such/folder/report.pdf";
        QTest::newRow("unknown printer") << "No Such Printer"
                                         << "";
    }
    void refusesTargetsItCannotPrintTo() {
        QFETCH(QString, printer);
        QFETCH(QString, file);
        PrintRequest target;
        target.printerName = printer.toStdString();
        target.outputFile = file.toStdString();
        QVERIFY_THROWS_EXCEPTION(TVrxError,
                                 PrintJobReport(recordText(kWeighedJob), target, kLanguageEnglish));
    }
};

int main(int argc, char** argv) {
    // Month names, time and decimal separators of the printed page follow the system locale.
    qputenv("LC_ALL", "C.UTF-8");
    QGuiApplication app(argc, argv);
    JobReportTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "JobReportTest.moc"
