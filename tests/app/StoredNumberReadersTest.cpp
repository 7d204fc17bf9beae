// One stored weight, one figure: a table of the forms a stored weight takes in job files
// (a tab after it, blanks, a decimal comma, quotes, nothing, zero, junk), each read by every
// reader at once: the job window, the library's row, `vrxlink-cli list`, the CSV and workbook
// export, the printed report and the trend chart's points. All must agree with each other
// and with the expected reading.
#include "Concentration.h"
#include "CsvText.h"
#include "JobFile.h"
#include "JobReportFill.h"
#include "LangTrends.h"
#include "LibraryScan.h"
#include "TestFiles.h"
#include "TrendSeries.h"
#include "WindowTestEnv.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {
const struct StoredForm {
    const char* name;
    const char* finalWt; // as the file stores it
    std::optional<double> reading;
} kForms[] = {
    {"plain", "151.300", 151.3},      {"tab after", "151.300\t", 151.3},
    {"blanks", "  151.300  ", 151.3}, {"decimal comma", "151,300", 151.3},
    {"quoted", "\"151.3\"", {}},      {"blank", "", {}},
    {"zero", "0.000", 0.0},           {"junk", "15x1", {}},
};

constexpr double kInitialWt = 150.0;

QByteArray jobBytes(const StoredForm& form, int n) {
    return QByteArray("NAME=VRX VELA\r\nMODEL=VELA\r\nVERSION=1.2.01\r\nSN=00099\r\n"
                      "DOWNLOADED=2009 21 JAN  18:15:54\r\nM3A=24.0\r\nM3S=24.0\r\n"
                      "QSET=16.7\r\nFLOWAVG=16.7\r\nSTARTDATE=09-") +
           QByteArray::number(10 + n) +
           "-JAN\r\nSTARTTIME=08:00:00\r\nSITENAME=Lab Norte\r\nFINALWT=" + form.finalWt +
           "\r\nINITIALWT=150.000\r\n";
}

QString fileOf(int n) {
    return QString("JOB%1.VLA").arg(n);
}

// What every reader must show for a form: the weight with three decimals (nothing when it
// does not read) and the weight gain, a missing weight counting as 0.
QString weightText(const StoredForm& form) {
    return form.reading ? QString::fromStdString(FormatFixed3(*form.reading, ".")) : QString();
}
QString gainText(const StoredForm& form) {
    return QString::fromStdString(FormatFixed3(form.reading.value_or(0.0) - kInitialWt, "."));
}

// The gain as lists of many jobs show it (the library, list, the export): blank while the final
// weight is missing or zero, where the job window and the report show the specified figure.
QString listedGainText(const StoredForm& form) {
    return form.reading.value_or(0.0) != 0.0 ? gainText(form) : QString();
}

int columnOf(const QStringList& header, const QString& name) {
    const int at = int(header.indexOf(name));
    if (at < 0)
        qWarning("no column %s", qPrintable(name));
    return at;
}
} // namespace

class StoredNumberReadersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    QString m_folder;

    QByteArray cli(const QStringList& args, int& status) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("VRXLINK_HOME", m_env->folder.path());
        environment.insert("LC_ALL", "C.UTF-8");
        process.setProcessEnvironment(environment);
        process.start(VRXLINK_CLI, args);
        if (!process.waitForFinished(60000))
            return {};
        status = process.exitCode();
        return process.readAllStandardOutput();
    }

private slots:
    void initTestCase() {
        m_env = std::make_unique<WindowTestEnv>();
        m_folder = m_env->path("jobs");
        QVERIFY(QDir().mkpath(m_folder));
        for (int n = 0; n < int(std::size(kForms)); ++n)
            writeFile(m_folder + "/" + fileOf(n), jobBytes(kForms[n], n));
    }
    void cleanupTestCase() { m_env.reset(); }

    void everyReaderGivesTheSameFigure() {
        // The library's rows, which the list, the window's table and the charts show.
        TLibraryContext context;
        context.DataFolder = m_folder;
        const TLibraryScan scan = ScanLibrary(context);
        QCOMPARE(scan.Rows.size(), std::size(kForms));
        QVERIFY(scan.Skipped.empty());

        int status = -1;
        const QStringList listed =
            QString::fromUtf8(cli({"list", m_folder}, status)).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(status, 0);
        const QStringList listHeader = listed.value(0).split('\t');
        const auto exported =
            ParseCsv(cli({"export", m_folder, "--csv", "-"}, status).toStdString());
        QCOMPARE(status, 0);
        QCOMPARE(exported.size(), std::size(kForms) + 1);
        QStringList csvHeader;
        for (const std::string& name : exported[0])
            csvHeader << QString::fromStdString(name);

        std::vector<const TLibraryRow*> rows;
        for (const TLibraryRow& row : scan.Rows)
            rows.push_back(&row);
        const TTrendData trend =
            MakeTrendData(TTrendKind::SiteConcentration, rows, {}, MakeTrendsTable(), QLocale::c());
        TfrmVRXLink main;

        int n = 0;
        for (const StoredForm& form : kForms) {
            const QString file = fileOf(n++);
            const QString weight = weightText(form);
            const QString gain = gainText(form);
            const QString listedGain = listedGainText(form);
            const JobRecord record = ReadJobFile((m_folder + "/" + file).toStdString());

            // The job window.
            auto* window = new TfrmJob(&main);
            window->JobData = record;
            window->show();
            QCOMPARE(window->findChild<QLineEdit*>("edtFinalWt")->text(), weight);
            QCOMPARE(window->findChild<QLabel*>("dspDeltaWt")->text().trimmed(), gain);
            window->DataChanged = false;
            window->close();

            // The library's row.
            const auto row =
                std::find_if(scan.Rows.begin(), scan.Rows.end(),
                             [&](const TLibraryRow& r) { return r.FilePath.endsWith("/" + file); });
            QVERIFY(row != scan.Rows.end());
            QCOMPARE(row->FinalWt, form.reading);
            QCOMPARE(row->Text(TLibraryColumn::FinalWt), weight);
            QCOMPARE(row->Text(TLibraryColumn::DeltaWt), listedGain);

            // vrxlink-cli list.
            const auto line = std::find_if(listed.begin(), listed.end(), [&](const QString& l) {
                return l.startsWith(file + "\t");
            });
            QVERIFY2(line != listed.end(), qPrintable(file));
            const QStringList cells = line->split('\t');
            QCOMPARE(cells.value(columnOf(listHeader, "Final Wt")), weight);
            QCOMPARE(cells.value(columnOf(listHeader, "Delta Wt")), listedGain);

            // The CSV export: the weight with a point, or the stored text when it is none.
            const auto csvRow = std::find_if(
                exported.begin() + 1, exported.end(),
                [&](const std::vector<std::string>& r) { return r.at(0) == file.toStdString(); });
            QVERIFY(csvRow != exported.end());
            const QString csvWeight =
                QString::fromStdString(csvRow->at(size_t(columnOf(csvHeader, "FINALWT"))));
            if (form.reading)
                QCOMPARE(csvWeight.toDouble(), *form.reading);
            else
                QCOMPARE(csvWeight, QString::fromLatin1(form.finalWt));
            QCOMPARE(QString::fromStdString(csvRow->at(size_t(columnOf(csvHeader, "DELTAWT")))),
                     listedGain);

            // The printed report.
            const TJobReportFill report = FillJobReport(record, QDateTime(), QLocale::c());
            QCOMPARE(report.Label("qlblDeltaWt").trimmed(), gain);

            // The trend chart: a point only for a job with both weights, at its concentration.
            bool drawn = false;
            for (const TTrendSeries& series : trend.Series)
                for (const TTrendPoint& point : series.Points)
                    if (point.FilePath.endsWith("/" + file)) {
                        drawn = true;
                        QCOMPARE(QString::fromStdString(FormatFixed3(point.Value, ".")),
                                 QString::fromStdString(FormatFixed3(
                                     (*form.reading - kInitialWt) * 1000.0 / 24.0, ".")));
                    }
            QCOMPARE(drawn, form.reading.value_or(0.0) != 0.0);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    StoredNumberReadersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StoredNumberReadersTest.moc"
