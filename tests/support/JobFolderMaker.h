// Synthetic job files for the library's tests and benchmark: varied models, sites (some
// with accents), dates over two years, weights missing on some jobs and flows off their set
// flow on others, so that every filter keeps a known share of them.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

namespace jobfolder {

inline const char* const kSites[] = {"Lab Norte", "Estación José María", "Harbour Road", "Río Seco",
                                     "Mill Lane"};
inline const char* const kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                      "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

// Job n awaits its weights when n % 5 == 0 and strayed 10 % from its set flow when
// n % 7 == 0; it started on day 1 + n % 28 of month 1 + n % 12 of 2009 + n % 2.
inline bool AwaitsWeights(int n) {
    return n % 5 == 0;
}
inline bool FlowOutside(int n) {
    return n % 7 == 0;
}

inline QByteArray JobBytes(int n) {
    const QString weights = AwaitsWeights(n) ? QString("FINALWT=\r\nINITIALWT=0.000\r\n")
                                             : QString("FINALWT=%1\r\nINITIALWT=%2\r\n")
                                                   .arg(150.0 + (n % 97) * 0.125, 0, 'f', 3)
                                                   .arg(150.0, 0, 'f', 3);
    const QString text =
        QString("NAME=VRX VELA XT\r\nMODEL=%1\r\nVERSION=2.1.0\r\nSN=%2\r\n"
                "DOWNLOADED=%3 %4 %5  18:15:54\r\nPUMPTIME=24:00\r\nM3A=24.000\r\n"
                "M3S=%6\r\nET=1440\r\nQSET=16.7\r\nFLOWAVG=%7\r\nSTARTDATE=%8-%9-%5\r\n"
                "STARTTIME=%10:00:00\r\nJOBCODE=J%11\r\nSITENAME=%12\r\nSTATIONCODE=ST%13\r\n"
                "OPERATORS=Ana Pérez\r\nFILTERID=F%11\r\n")
            .arg(n % 3 == 0 ? "VELAXT" : "KX250")
            .arg(1000 + n % 50)
            .arg(2009 + n % 2)
            .arg(1 + n % 28, 2, 10, QChar('0'))
            .arg(kMonths[n % 12])
            .arg(20.0 + (n % 11), 0, 'f', 3)
            .arg(FlowOutside(n) ? "18.4" : "16.7")
            .arg(9 + n % 2, 2, 10, QChar('0'))
            .arg(1 + n % 28, 2, 10, QChar('0'))
            .arg(n % 24, 2, 10, QChar('0'))
            .arg(n)
            .arg(QString::fromUtf8(kSites[n % 5]))
            .arg(n % 9);
    // Job files are Windows-1252; every text above fits Latin-1, which agrees with it there.
    return (text + weights).toLatin1();
}

// Writes jobs 1..count into `folder`, every tenth into a subfolder "archive".
inline bool WriteJobs(const QString& folder, int count) {
    QDir().mkpath(folder + "/archive");
    for (int n = 1; n <= count; ++n) {
        const QString name = QString("%1/%2JOB%3.VLA")
                                 .arg(folder, n % 10 == 0 ? "archive/" : "")
                                 .arg(n, 6, 10, QChar('0'));
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly) || file.write(JobBytes(n)) < 0)
            return false;
    }
    return true;
}

} // namespace jobfolder
