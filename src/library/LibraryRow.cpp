/*
 * Builds a TLibraryRow from a job record: the text shown in each column, the numbers and dates
 * behind the sortable columns, and a SearchText folded for case and accents that the matcher
 * searches. It also gives a cell's text in the reader's language, compares two rows by a column
 * for the model's sort, and reads the unit's dates and time stamps. Number and date columns
 * compare by value first and by text only on a tie, so rows without a value sort apart from those
 * with one.
 */
#include "LibraryRow.h"

#include "Concentration.h"
#include "Cp1252.h"
#include "JobHistory.h"
#include "LangTrail.h"
#include "NumberText.h"
#include "StoredNumber.h"
#include "UnitTime.h"

#include <QDir>
#include <QStringList>

namespace {
// The record's value is converted from CP1252 to UTF-8, then trimmed of surrounding space.
QString textOf(const JobRecord& record, std::string_view key) {
    return QString::fromStdString(Cp1252ToUtf8(record.GetJobValue(key))).trimmed();
}

std::optional<double> numberOf(const QString& text, const std::string& separator) {
    return ParseStoredNumber(text.toStdString(), separator);
}

// Example: folder "/data" and file "/data/site/a.job" give "site/a.job" by the fast path;
// "/other/a.job" comes back from QDir as "../other/a.job" and so is returned whole.
QString relativeName(const QString& filePath, const QString& dataFolder) {
    if (dataFolder.isEmpty())
        return filePath;
    // A file found under the folder is named by the folder, "/" and the rest: that rest is
    // the answer, unless it holds "." or ".." parts or doubled slashes the folder's rules clean.
    if (!dataFolder.endsWith('/') && filePath.size() > dataFolder.size() + 1 &&
        filePath.startsWith(dataFolder) && filePath[dataFolder.size()] == '/') {
        const QStringView rest = QStringView(filePath).sliced(dataFolder.size() + 1);
        if (!rest.contains(u"./") && !rest.contains(u"//") && !rest.endsWith(u"/.") &&
            rest != u"." && rest != u"..")
            return rest.toString();
    }
    const QString relative = QDir(dataFolder).relativeFilePath(filePath);
    return relative.startsWith("../") ? filePath : relative;
}

// "HH:mm:ss" as the unit writes a time of day, two digits each; invalid otherwise.
QTime clockOf(QStringView text) {
    // Exactly eight characters with colons in places 2 and 5: "07:05:30" gives fields 7, 5, 30;
    // QTime itself makes out-of-range fields such as "25:00:00" invalid.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':')
        return {};
    int fields[3] = {};
    for (int f = 0; f < 3; ++f) {
        const QChar tens = text[3 * f], ones = text[3 * f + 1];
        const auto digit = [](QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; };
        if (!digit(tens) || !digit(ones))
            return {};
        fields[f] = (tens.unicode() - '0') * 10 + (ones.unicode() - '0');
    }
    return QTime(fields[0], fields[1], fields[2]);
}

// Both missing compare equal; a row with a value sorts after one without (present minus absent
// gives 1), so ascending order lists rows without a number first.
int compareNumbers(const std::optional<double>& a, const std::optional<double>& b) {
    if (!a || !b)
        return int(a.has_value()) - int(b.has_value());
    return *a < *b ? -1 : (*b < *a ? 1 : 0);
}

// Julian day times 86400 plus the seconds into the day, with a missing time counted as midnight,
// so one number orders date and time together.
std::optional<double> startSeconds(const TLibraryRow& row) {
    if (!row.StartDate.isValid())
        return std::nullopt;
    const int seconds = row.StartTime.isValid() ? row.StartTime.msecsSinceStartOfDay() / 1000 : 0;
    return double(row.StartDate.toJulianDay()) * 86400.0 + seconds;
}

// Columns without a number give nothing, which compareNumbers counts as equal, leaving the order
// to the text.
std::optional<double> numberOfColumn(const TLibraryRow& row, TLibraryColumn column) {
    switch (column) {
    case TLibraryColumn::Downloaded:
        if (row.DownloadedSeconds)
            return double(*row.DownloadedSeconds);
        return std::nullopt;
    case TLibraryColumn::StartDate:
        return startSeconds(row);
    case TLibraryColumn::FinalWt:
        return row.FinalWt;
    case TLibraryColumn::InitialWt:
        return row.InitialWt;
    case TLibraryColumn::DeltaWt:
        return row.DeltaWt;
    case TLibraryColumn::ActConc:
        return row.ActConc;
    case TLibraryColumn::StdConc:
        return row.StdConc;
    case TLibraryColumn::FlowVsSet:
        return row.FlowDeviationPercent;
    case TLibraryColumn::Amendments:
        return double(row.AmendmentCount);
    default:
        return std::nullopt;
    }
}

// Any kind other than Text, dates included, compares by value.
bool isNumberOrDateColumn(TLibraryColumn column) {
    return LibraryColumnInfo(column).Kind != TLibraryColumnKind::Text;
}
} // namespace

// Always the English name; translated captions reach the table through SetCaptions.
QString LibraryColumnName(TLibraryColumn column) {
    return QString::fromUtf8(LibraryColumnInfo(column).English);
}

// An unreadable date gives an invalid QDate, which the date filter excludes and the sort treats as
// missing.
QDate ParseUnitStartDate(const QString& text, std::optional<int> downloadYear) {
    const auto when = ReadUnitDate(text.toStdString(), {}, downloadYear);
    return when ? QDate(when->Year, when->Month, when->Day) : QDate();
}

// Uses the same scale as startSeconds (Julian day times 86400 plus the seconds into the day), so
// dividing by 86400 gives back the Julian day.
std::optional<qint64> ParseUnitTimeStamp(const QString& text) {
    const auto when = ReadUnitTimeStamp(text.toStdString());
    if (!when)
        return std::nullopt;
    return QDate(when->Year, when->Month, when->Day).toJulianDay() * 86400 +
           QTime(when->Hour, when->Minute, when->Second).msecsSinceStartOfDay() / 1000;
}

namespace {
// A character without letter case and accents, appended in UTF-8: ASCII at once, others by
// their decomposition (repeated, "ǖ" -> "ü" + macron -> "u" + diaeresis + macron) without
// the marks.
void appendFolded(char32_t c, std::string& folded) {
    // ASCII is lowered by adding 32 to A–Z and kept otherwise; non-spacing marks are dropped, a
    // character without a decomposition is case folded, and one with a decomposition is folded
    // part by part.
    if (c < 0x80) {
        folded += c >= 'A' && c <= 'Z' ? char(c + 32) : char(c);
        return;
    }
    if (QChar::category(c) == QChar::Mark_NonSpacing)
        return;
    const QString parts = QChar::decomposition(c);
    if (parts.isEmpty()) {
        AppendUtf8(folded, QChar::toCaseFolded(c));
        return;
    }
    for (const char32_t part : parts.toUcs4())
        appendFolded(part, folded);
}

// UTF-16 surrogate pairs are joined into one code point; a lone surrogate folds as the replacement
// character.
void appendFolded(QStringView text, std::string& folded) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            appendFolded(QChar::surrogateToUcs4(c, text[i + 1]), folded);
            ++i;
        } else {
            appendFolded(c.isSurrogate() ? char32_t(QChar::ReplacementCharacter) : c.unicode(),
                         folded);
        }
    }
}
} // namespace

std::string FoldForSearch(const QString& text) {
    std::string folded;
    // The UTF-16 length is a first guess; pure ASCII text fills it exactly, while other characters
    // may need more.
    folded.reserve(size_t(text.size()));
    appendFolded(text, folded);
    return folded;
}

TLibraryRow LibraryRowOfRecord(const JobRecord& record, const QString& filePath,
                               const TLibraryContext& context) {
    const std::string& separator = context.Separator;
    TLibraryRow row;
    row.FilePath = filePath;
    auto set = [&row](TLibraryColumn column, QString text) {
        row.Texts[static_cast<size_t>(column)] = std::move(text);
    };
    set(TLibraryColumn::File, relativeName(filePath, context.DataFolder));
    const QString downloaded = textOf(record, "DOWNLOADED");
    set(TLibraryColumn::Downloaded, downloaded);
    row.DownloadedSeconds = ParseUnitTimeStamp(downloaded);
    const QString startDate = textOf(record, "STARTDATE");
    const QString startTime = textOf(record, "STARTTIME");
    set(TLibraryColumn::StartDate, (startDate + " " + startTime).trimmed());
    // The download time stamp's year, found through its Julian day (seconds divided by 86400),
    // goes to the date reader with the start date.
    row.StartDate = ParseUnitStartDate(
        startDate,
        row.DownloadedSeconds
            ? std::optional<int>(QDate::fromJulianDay(*row.DownloadedSeconds / 86400).year())
            : std::nullopt);
    // StartTime stays invalid unless the text is exactly "HH:mm:ss".
    row.StartTime = clockOf(startTime);
    const struct {
        TLibraryColumn column;
        const char* key;
    } texts[] = {{TLibraryColumn::Model, "MODEL"},
                 {TLibraryColumn::SerialNo, "SN"},
                 {TLibraryColumn::JobCode, "JOBCODE"},
                 {TLibraryColumn::SiteName, "SITENAME"},
                 {TLibraryColumn::StationCode, "STATIONCODE"},
                 {TLibraryColumn::FilterID, "FILTERID"},
                 {TLibraryColumn::Operators, "OPERATORS"}};
    for (const auto& t : texts)
        set(t.column, textOf(record, t.key));

    // Weights as the job window shows them: read with the locale's separator or a point,
    // written with three decimals; text that is no number shows nothing and counts as 0.
    row.FinalWt = StoredJobNumber(record, "FINALWT", separator);
    row.InitialWt = StoredJobNumber(record, "INITIALWT", separator);
    const auto weightText = [&separator](const std::optional<double>& weight) {
        return weight ? QString::fromStdString(FormatFixed3(*weight, separator)) : QString();
    };
    set(TLibraryColumn::FinalWt, weightText(row.FinalWt));
    set(TLibraryColumn::InitialWt, weightText(row.InitialWt));
    // A missing weight counts as 0 here.
    row.WeightsPresent = WeightsPresent(row.FinalWt.value_or(0.0), row.InitialWt.value_or(0.0));

    // Blank while a weight is awaited: a job not yet weighed has no concentration to list.
    const TConcentrations c = ListedConcentrations(record, row.FinalWt.value_or(0.0),
                                                   row.InitialWt.value_or(0.0), separator);
    set(TLibraryColumn::DeltaWt, QString::fromStdString(Cp1252ToUtf8(c.DeltaWt)));
    set(TLibraryColumn::ActConc, QString::fromStdString(Cp1252ToUtf8(c.ActConc)));
    set(TLibraryColumn::StdConc, QString::fromStdString(Cp1252ToUtf8(c.StdConc)));
    // The sort values are read back from the shown texts, so the sort follows the figures the
    // table lists.
    row.DeltaWt = numberOf(row.Text(TLibraryColumn::DeltaWt), separator);
    row.ActConc = numberOf(row.Text(TLibraryColumn::ActConc), separator);
    row.StdConc = numberOf(row.Text(TLibraryColumn::StdConc), separator);
    row.ActVolume = StoredJobNumber(record, "M3A", separator);
    row.StdVolume = StoredJobNumber(record, "M3S", separator);

    // With no flow check the flow cell stays empty and the row's flow fields keep their defaults.
    if (const auto flow = ComputeFlowCheck(record, context.TolerancePercent, separator)) {
        row.FlowDeviationPercent = flow->DeviationPercent;
        row.FlowOutsideTolerance = flow->OutsideTolerance;
        QString figure =
            QString::fromStdString(FormatFlowDeviation(flow->DeviationPercent, separator));
        if (figure.startsWith('-'))
            figure.replace(0, 1, QChar(0x2212)); // a minus sign, read as "minus"
        set(TLibraryColumn::FlowVsSet, figure + " %");
    }

    const TAmendmentSummary amendments = AmendmentSummary(record);
    row.AmendmentCount = amendments.Count;
    set(TLibraryColumn::Amendments, QString::number(amendments.Count));
    set(TLibraryColumn::LastAmended, QString::fromStdString(Cp1252ToUtf8(amendments.LastAmended)));
    const TTrailCheck trail = CheckJobTrail(record);
    row.ChangedOutside = trail.ChangedOutside;
    // Written in English here; LibraryCellText gives other languages when shown, and the matcher
    // searches them the same way.
    if (trail.ChangedOutside) {
        row.OutsideFields = trail.Fields;
        row.TrailDamaged = !trail.Damaged.empty();
        set(TLibraryColumn::ChangedOutside,
            QString::fromStdString(
                ChangedOutsideText(row.OutsideFields, row.TrailDamaged, kLanguageEnglish)));
    }

    // Every column adds its text and a separator, empty columns included.
    for (const QString& text : row.Texts) {
        appendFolded(text, row.SearchText);
        row.SearchText += '\x1F'; // a unit separator: a search never spans two columns
    }
    return row;
}

// A flow cell outside tolerance shows its figure, ", " and the outside words, for example "−2.5 %"
// followed by ", " and those words.
QString LibraryCellText(const TLibraryRow& row, TLibraryColumn column, const QString& outsideWords,
                        int language) {
    const QString& text = row.Text(column);
    if (column == TLibraryColumn::FlowVsSet && row.FlowOutsideTolerance)
        return text + ", " + outsideWords;
    if (column == TLibraryColumn::ChangedOutside && row.ChangedOutside &&
        language != kLanguageEnglish)
        return QString::fromStdString(
            ChangedOutsideText(row.OutsideFields, row.TrailDamaged, language));
    return text;
}

// Returns negative, zero or positive. Number and date columns fall to text only when both values
// are equal or both missing; text columns compare their text without regard to letter case.
int CompareLibraryRows(const TLibraryRow& a, const TLibraryRow& b, TLibraryColumn column) {
    if (isNumberOrDateColumn(column)) {
        const int byNumber = compareNumbers(numberOfColumn(a, column), numberOfColumn(b, column));
        if (byNumber != 0)
            return byNumber;
    }
    return a.Text(column).compare(b.Text(column), Qt::CaseInsensitive);
}
