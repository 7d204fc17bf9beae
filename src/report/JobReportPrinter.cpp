#include "JobReportPrinter.h"

#include "JobReportLayout.h"
#include "QtText.h"
#include "VrxError.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

void PrintJobReport(const std::string& recordText, const PrintRequest& target, int language,
                    const TReportClock& clock) {
    JobRecord record;
    record.SetJobRecordText(recordText);
    // A file is written as the command line writes it.
    if (!target.outputFile.empty()) {
        WriteJobReportPdf({record}, target.outputFile, language, clock, target.copies,
                          target.documentName);
        return;
    }
    TfrmJobRptForm report(language);
    report.ReportData = record;
    if (clock)
        report.Clock = clock;

    QPrinter printer(QPrinter::HighResolution);
    std::string destination;
    if (!target.printerName.empty()) {
        printer.setPrinterName(FromUtf8(target.printerName));
        // An unknown name leaves Qt on another printer; print nowhere rather than there.
        if (printer.printerName() != FromUtf8(target.printerName))
            throw TVrxError("Unable to print: the printer " + target.printerName +
                            " is not available");
        destination = "the printer " + target.printerName;
    } else {
        destination = "the default printer";
    }
    if (!target.documentName.empty())
        printer.setDocName(FromUtf8(target.documentName));
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageOrientation(QPageLayout::Portrait);
    // A printer that cannot print this close to the edge keeps its own margins.
    printer.setPageMargins(
        QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
        QPageLayout::Millimeter);

    // A printer that cannot make copies itself gets the pages once per copy.
    const int copies = std::max(1, target.copies);
    int passes = copies;
    if (printer.supportsMultipleCopies()) {
        printer.setCopyCount(copies);
        passes = 1;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw TVrxError("Unable to print to " + destination);
    for (int pass = 0; pass < passes; ++pass) {
        if (pass > 0)
            printer.newPage();
        report.QuickRep1Print(painter, printer);
    }
    painter.end();
}
