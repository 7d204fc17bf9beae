// One job of the library as a row: the values the library table shows, worked out once when
// the file is read, through the same record reading and arithmetic as the job window and the
// CSV export, plus the numbers that sorting, the filters and the trend charts need. The
// window's table, `vrxlink-cli list` and the charts all read rows made here.
#pragma once

#include "JobRecord.h"
#include "LibraryColumns.h"
#include "siLang.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <optional>
#include <string>
#include <vector>

// The columns' names in English, as the command line's header and the table's default
// captions give them.
QString LibraryColumnName(TLibraryColumn column);

// What reading a row needs to know beyond the file: the data folder (file names are shown
// relative to it), the flow check's tolerance and the locale's decimal separator.
struct TLibraryContext {
    QString DataFolder;
    double TolerancePercent = 5.0;
    std::string Separator = ".";
};

struct TLibraryRow {
    // The file as the file system names it, absolute.
    QString FilePath;
    // Each column's text; the flow column holds the figure only ("+4.0 %"), its
    // outside-tolerance words are added in the reader's language (LibraryCellText).
    std::array<QString, kLibraryColumnCount> Texts;
    // The run's start; invalid when the record's STARTDATE or STARTTIME does not read as the
    // unit writes them. The start date's century is the download's (ParseUnitStartDate).
    QDate StartDate;
    QTime StartTime;
    // The unit's time stamp of the summary, in seconds for sorting; nothing when unreadable.
    std::optional<qint64> DownloadedSeconds;
    std::optional<double> FinalWt;
    std::optional<double> InitialWt;
    std::optional<double> DeltaWt;
    std::optional<double> ActConc;
    std::optional<double> StdConc;
    // The sampled volumes (M3A, M3S) in m³; nothing when missing or no number.
    std::optional<double> ActVolume;
    std::optional<double> StdVolume;
    // The flow check: deviation from the set flow in per cent; nothing without a figure.
    std::optional<double> FlowDeviationPercent;
    bool FlowOutsideTolerance = false;
    size_t AmendmentCount = 0; // amendment lines the record holds
    // The job's history does not check out (CheckJobTrail); its column names the fields (in
    // English; LibraryCellText gives them in the reader's language).
    bool ChangedOutside = false;
    std::vector<std::string> OutsideFields; // keys of the fields the trail does not explain
    bool TrailDamaged = false;              // a history line cannot be read
    // Both weights present and not zero; a job without them still awaits its weighing.
    bool WeightsPresent = false;
    // Every column's text, without letter case and accents (FoldForSearch), for the search.
    std::string SearchText;

    const QString& Text(TLibraryColumn column) const { return Texts[static_cast<size_t>(column)]; }
    const QString& Site() const { return Text(TLibraryColumn::SiteName); }
    const QString& Serial() const { return Text(TLibraryColumn::SerialNo); }
};

// The row of a record read from `filePath`.
TLibraryRow LibraryRowOfRecord(const JobRecord& record, const QString& filePath,
                               const TLibraryContext& context);

// The words of the flow column's outside-tolerance mark in English.
inline constexpr const char* kLibraryOutsideWords = "outside tolerance";

// A column's text as shown to a reader of `language`: the flow column gains ", " +
// `outsideWords` when the run was outside tolerance, the changed-outside column names its
// fields in that language.
QString LibraryCellText(const TLibraryRow& row, TLibraryColumn column, const QString& outsideWords,
                        int language = kLanguageEnglish);

// Orders two rows by a column: numbers as numbers, dates as dates, texts without regard to
// letter case; a missing number or date comes first. Negative, zero or positive.
int CompareLibraryRows(const TLibraryRow& a, const TLibraryRow& b, TLibraryColumn column);

// Text without letter case and accents ("José" -> "jose"), in UTF-8, as the search compares.
std::string FoldForSearch(const QString& text);

// Dates as the unit writes them: STARTDATE "09-21-JAN" (two-digit year, day, month), and
// DOWNLOADED "2009 21 JAN  18:15:54". Invalid or nothing when the text is not of that form.
// The start's two-digit year is placed in the latest century that does not put it after
// `downloadYear` (the four-digit year of DOWNLOADED: "99" downloaded in 2000 is 1999), or in
// 2000 to 2099 when the download's year is not known.
QDate ParseUnitStartDate(const QString& text, std::optional<int> downloadYear = std::nullopt);
std::optional<qint64> ParseUnitTimeStamp(const QString& text);
