/*
 * Turns one job record into the report's label texts and trail lines without painting anything.
 * FillJobReport walks a fixed table of label names and record keys, then adds the print time, the
 * flow-limit placeholders, the weights, the concentrations computed from them and the notes. Each
 * text is stored as a label-name and text pair, and Label looks one up by name. FillJobReport
 * leaves Amendments empty; AmendmentLines and FlowCheckText build the trail and flow-check lines
 * on their own. Numbers are read and written with the locale's decimal point as the separator.
 */
#include "JobReportFill.h"

#include "JobHistory.h"
#include "LangTrail.h"

#include "Concentration.h"
#include "JobFile.h"
#include "QtText.h"
#include "StoredNumber.h"
#include "StrngLib.h"

#include <QRegularExpression>

#include <algorithm>

namespace {
// Data labels and the record keys they print, in the report's fill order.
const struct {
    const char* label;
    const char* key;
} kValueLabels[] = {
    {"qlblDownloaded", "DOWNLOADED"},
    {"qlblName", "NAME"},
    {"qlblVer", "VERSION"},
    {"qlblSN", "SN"},
    {"qlblPunpTime", "PUMPTIME"},
    {"qlblQSet", "QSET"},
    {"qlblTotM3A", "M3A"},
    {"qlblTotM3S", "M3S"},
    {"qlblJobFile", "JOBFILE"},
    {"qlblJobCode", "JOBCODE"},
    {"qlblSiteName", "SITENAME"},
    {"qlblStation", "STATIONCODE"},
    {"qlblOperators", "OPERATORS"},
    {"qlblUser1", "USER1"},
    {"qlblUser2", "USER2"},
    {"qlblBPMax", "BPMAX"},
    {"qlblBPMin", "BPMIN"},
    {"qlblBPAvg", "BPAVG"},
    {"qlblTaMax", "TEMPMAX"},
    {"qlblTaMin", "TEMPMIN"},
    {"qlblTaAvg", "TEMPAVG"},
    {"qlblQAvg", "FLOWAVG"},
    {"qlblStartDate", "STARTDATE"},
    {"qlblStartTime", "STARTTIME"},
    {"qlblStopDate", "STOPDATE"},
    {"qlblStopTime", "STOPTIME"},
    {"qlblET", "ET"},
    {"qlblFilterID", "FILTERID"},
};

// Appended to every weight and computed value, so the right-aligned figures in the concentration
// cells all end one space in from the cell's edge.
const QString kValueSpace = " ";
// Printed for the flow maximum and minimum, which the fill never takes from the record.
const QString kNoFlowLimit = "---";
} // namespace

// A linear search over the filled pairs. When a name was set twice, the first text wins, so the
// order of the set calls in FillJobReport decides.
QString TJobReportFill::Label(std::string_view name) const {
    const auto found = std::find_if(Labels.begin(), Labels.end(),
                                    [&](const auto& label) { return label.first == name; });
    return found == Labels.end() ? QString() : found->second;
}

// The separator is whatever stands between the first run of hour letters and the next 'm'. For
// example, "HH.mm" gives "." and "h:mm AP" gives ":".
QString TimeSeparator(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::ShortFormat);
    qsizetype at = format.indexOf(QRegularExpression("[hH]"));
    // A format without an hour field falls back to a colon, as an empty separator does at the end.
    if (at < 0)
        return ":";
    while (at < format.size() && (format[at] == 'h' || format[at] == 'H'))
        ++at;
    QString separator;
    // Quote characters only mark literal text in a Qt format, so they are dropped. A format with
    // no 'm' after the hour is collected up to its end.
    for (; at < format.size() && format[at] != 'm'; ++at)
        if (format[at] != '\'')
            separator += format[at];
    return separator.isEmpty() ? ":" : separator;
}

QString FormatPrintedOn(const QDateTime& when, const QLocale& locale) {
    const QDate date = when.date();
    const QTime time = when.time();
    // Hours 0 and 12 both map to 12. For example, 00:05 prints "12" with "a", and 13:07 prints
    // "01" with "p".
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    const auto twoDigits = [](int n) { return QString::number(n).rightJustified(2, '0'); };
    // Only the last two digits of the year are kept, zero-padded. The month name follows the
    // locale, so the text has no fixed width.
    return twoDigits(date.day()) + "-" + locale.monthName(date.month(), QLocale::ShortFormat) +
           "-" + twoDigits(date.year() % 100) + " " + twoDigits(hour) + TimeSeparator(locale) +
           twoDigits(time.minute()) + (time.hour() < 12 ? "a" : "p");
}

TJobReportFill FillJobReport(const JobRecord& record, const QDateTime& printedAt,
                             const QLocale& locale) {
    TJobReportFill fill;
    // set appends without checking names, so each label appears once only because each name is set
    // once below.
    const auto set = [&](const char* label, const QString& text) {
        fill.Labels.emplace_back(label, text);
    };
    set("qlblPrintedOn", FormatPrintedOn(printedAt, locale));
    // The data file by its real name, which Windows-1252 may not hold.
    for (const auto& v : kValueLabels)
        set(v.label, v.key == std::string_view("JOBFILE") ? FromUtf8(JobFileNameUtf8(record))
                                                          : FromBytes(record.GetJobValue(v.key)));
    set("qlblQMax", kNoFlowLimit);
    set("qlblQMin", kNoFlowLimit);

    // Weights print as they stand; the arithmetic reads them as numbers (0 when unreadable).
    const std::string finalWt = record.GetJobValue("FINALWT");
    const std::string initialWt = record.GetJobValue("INITIALWT");
    set("qlblFinalWt", FromBytes(finalWt) + kValueSpace);
    set("qlblInitialWt", FromBytes(initialWt) + kValueSpace);

    // The locale's decimal point as bytes, handed both to ReadStoredNumber and to
    // ComputeConcentrations, whose results come back as text.
    const std::string separator = ToBytes(locale.decimalPoint());
    // An unreadable weight counts as 0.0 here, while its label above still shows the stored text.
    // MissingM3S::TreatAsZero is the missing-volume policy passed for the report.
    const TConcentrations c = ComputeConcentrations(
        record, ReadStoredNumber(finalWt, separator).value_or(0.0),
        ReadStoredNumber(initialWt, separator).value_or(0.0), separator, MissingM3S::TreatAsZero);
    // "ERR" takes the space too, so that it lines up with the numbers above it.
    set("qlblDeltaWt", FromBytes(c.DeltaWt) + kValueSpace);
    set("qlblActConc", FromBytes(c.ActConc) + kValueSpace);
    set("qlblStdConc", FromBytes(c.StdConc) + kValueSpace);

    // Notes go to their own list, not to Labels, in the order JobNotes returns them.
    for (const std::string& note : JobNotes(record))
        fill.Notes << FromBytes(note);
    return fill;
}

// Lines come in order: the download origin, when the record has one, then each amendment in the
// order JobAmendments returns them.
QStringList AmendmentLines(const JobRecord& record, int language) {
    const auto shown = [](const std::string& value) {
        // Line breaks inside old or new values become " ↵ ", so each amendment stays on one line.
        return FromBytes(value).replace('\n', QString::fromUtf8(" \u21B5 "));
    };
    const auto words = [language](const char* key) { return FromUtf8(TrailText(key, language)); };
    QStringList lines;
    if (const auto origin = JobOrigin(record)) {
        QString where = FromBytes(origin->Host) + ", VRX Link " + FromBytes(origin->Program);
        // The port and device are added only together, and only when a port is recorded.
        if (!origin->Port.empty())
            where += ", " + FromBytes(origin->Port) + " (" + FromBytes(origin->Device) + ")";
        lines << FromBytes(origin->Stamp.When) + "  " + FromBytes(origin->Stamp.Login) + "  " +
                     words("rsHistDownloaded") + "  " + where;
    }
    for (const TAmendment& a : JobAmendments(record)) {
        QString line = FromBytes(a.Stamp.When) + "  " + FromBytes(a.Stamp.Login) + "  ";
        if (a.Kind == TAmendmentKind::Damaged) {
            // A damaged entry replaces the whole line, stamp included, with the trail's words and
            // the raw text.
            line = words("rsHistDamaged") + ": " + FromBytes(a.New);
        } else if (a.Field.empty()) {
            // An amendment with no field name gets only the outside-change words after its stamp.
            line += words("rsHistOutside");
        } else {
            // Any kind other than Entry or Change reads as a change made outside.
            const char* kind = a.Kind == TAmendmentKind::Entry    ? "rsHistEntered"
                               : a.Kind == TAmendmentKind::Change ? "rsHistAmended"
                                                                  : "rsHistChangedOutside";
            line += words(kind) + "  " + FromUtf8(TrailFieldCaption(a.Field, language)) + ": " +
                    shown(a.Old) + QString::fromUtf8(" \u2192 ") + shown(a.New);
        }
        lines << line;
    }
    return lines;
}

QString FlowCheckText(const JobRecord& record, double tolerancePercent, const QLocale& locale,
                      const QString& caption, const QString& outsideWords) {
    const std::string separator = ToBytes(locale.decimalPoint());
    const auto check = ComputeFlowCheck(record, tolerancePercent, separator);
    // ComputeFlowCheck gives nothing when the record has no figure, and the text is then empty.
    if (!check)
        return {};
    QString figure = FromBytes(FormatFlowDeviation(check->DeviationPercent, separator));
    // Only a leading hyphen is swapped; the rest of the figure stays as formatted.
    if (figure.startsWith('-'))
        figure.replace(0, 1, QChar(0x2212)); // a minus sign, read as "minus"
    QString text = caption + " " + figure + " %";
    // The tolerance words appear only when OutsideTolerance is set. The tolerance is formatted
    // with the same separator, so 5 reads ", outside tolerance (±5 %)".
    if (check->OutsideTolerance)
        text += ", " + outsideWords + " (" + QChar(0x00B1) +
                FromBytes(FormatTolerance(tolerancePercent, separator)) + " %)";
    return text;
}
