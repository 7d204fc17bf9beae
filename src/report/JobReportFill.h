// The texts of the job report's data labels, worked out from one job record without
// painting anything: the print time, the record's values, the weights and concentrations
// and the notes lines. The report paints what this gives; tests read it directly.
#pragma once

#include "JobRecord.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct TJobReportFill {
    // Label name and text, in the order the labels are filled.
    std::vector<std::pair<std::string, QString>> Labels;
    // Every notes line the job window shows, in its order.
    QStringList Notes;
    // One line per amendment of the record (AmendmentLines); empty when there is none.
    QStringList Amendments;

    // The text of a label; empty for a name the fill does not know.
    QString Label(std::string_view name) const;
};

// "DD-MMM-YY HH:NNa/p": 12-hour clock (12 at midnight and noon), the locale's abbreviated
// month name and time separator, "a" before noon and "p" from noon on.
QString FormatPrintedOn(const QDateTime& when, const QLocale& locale);

// The locale's time separator, as its short time format writes it (":" when it shows none).
QString TimeSeparator(const QLocale& locale);

// Fills every data label from the record. Weights and volumes are read with the locale's
// decimal separator (or a point); computed values are written with it.
TJobReportFill FillJobReport(const JobRecord& record, const QDateTime& printedAt,
                             const QLocale& locale);

// The record's trail, one line each, oldest first, in the language's words: where it was
// downloaded, then each entry and amendment, "when  who  Amended  Final Wt: old → new" (a
// damaged line as it stands). Line breaks in notes show as " ↵ ".
QStringList AmendmentLines(const JobRecord& record, int language);

// The flow check as the job window and the report show it: the caption, the deviation with
// its sign and " %" ("Flow vs set: −14.2 %"), and, when it is outside tolerance, the words
// that say so with the tolerance (", outside tolerance (±5 %)"), so that a printout and a
// screen reader carry the mark, not a colour alone. Empty when the record gives no figure.
QString FlowCheckText(const JobRecord& record, double tolerancePercent, const QLocale& locale,
                      const QString& caption, const QString& outsideWords);
