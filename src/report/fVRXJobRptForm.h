// The printed job report: one job record laid out in bands on Letter paper (page header with
// the print time, title, run data and job identification, the atmospheric, timer and
// concentration blocks, the notes, page footer). It is never shown: it paints with QPainter
// onto any paged device, so the job window prints it (JobReportPrinter.h) and the command
// line writes it to PDF files without a display. Long notes continue on further pages, each
// with its own page header and footer.
#pragma once

#include "JobRecord.h"
#include "JobReportFill.h"
#include "siLang.h"
#include "uVRXCommon.h"

#include <QDateTime>
#include <QLocale>

#include <functional>
#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;

using TReportClock = std::function<QDateTime()>;

class TfrmJobRptForm {
public:
    // Captions are taken from the report's language table in the given language (1 English,
    // 2 Spanish).
    explicit TfrmJobRptForm(int language);

    JobRecord ReportData;
    // The print time's source: the local time, unless a test sets another.
    TReportClock Clock;
    // Supplies the month names, time and decimal separators.
    QLocale Locale = QLocale::system();
    // The flow check's tolerance in per cent, from the settings.
    double FlowTolerance = Config.FlowTolerance;
    // Whose lines the page footer carries, from the settings.
    TDistributor Maker = Config.Distributor;

    // The texts of every data label from ReportData, read once per printed copy.
    TJobReportFill QuickRep1NeedData() const;

    // Paints one copy of the report onto an open painter, starting on the device's current
    // page and adding pages as the notes need them. Returns the number of pages painted.
    int QuickRep1Print(QPainter& painter, QPagedPaintDevice& device) const;

private:
    TsiLang m_table;
};

// Writes the reports of several job records to one PDF file, one job after another, each
// starting on a new page, on Letter paper, portrait; each job `copies` times. Needs no
// display and no printer. Throws TVrxError when the file cannot be written.
void WriteJobReportPdf(const std::vector<JobRecord>& records, const std::string& pdfPath,
                       int language, const TReportClock& clock = {}, int copies = 1,
                       const std::string& title = {});
