// Prints the job report to what the print dialog chose: a PDF file or a printer. Apart from
// the report's painting because printers need Qt Print Support, which the command line,
// writing PDF files only, does without.
#pragma once

#include "DialogSeam.h"
#include "fVRXJobRptForm.h"

#include <string>

// Prints a job record (CR LF-separated record text, as JobRecordText gives it) to the target
// chosen in the print dialog: the PDF file target.outputFile when it is set, else the printer
// target.printerName (the default printer when empty), on Letter paper, portrait, with
// target.copies copies. Throws TVrxError when the printer or file cannot be opened.
void PrintJobReport(const std::string& recordText, const PrintRequest& target, int language,
                    const TReportClock& clock = {});
