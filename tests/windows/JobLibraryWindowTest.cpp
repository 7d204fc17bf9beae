// The job library window against a generated data folder: hundreds of jobs, a subfolder, a
// binary file and a dangling link named like jobs, a name outside ASCII. Counts, filters,
// sorting, opening, rows following saves and other programs' writes, Spanish, and the
// command line's list equal to the window's rows.
#include "JobLibraryWindow.h"
#include "JobFolderMaker.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXJob.h"
#include "fVRXLink.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QTextDocumentFragment>

#include <memory>

namespace {
constexpr int kJobs = 300;
// Jobs 1..kJobs, and job 1000 under a name outside ASCII.
QList<int> allJobs() {
    QList<int> jobs;
    for (int n = 1; n <= kJobs; ++n)
        jobs << n;
    return jobs << 1000;
}
int countJobs(const std::function<bool(int)>& keep) {
    const QList<int> jobs = allJobs();
    return static_cast<int>(std::count_if(jobs.begin(), jobs.end(), keep));
}
bool atJoseMaria(int n) {
    return n % 5 == 1;
}
QDate startOf(int n) {
    return QDate(2009 + n % 2, 1 + n % 12, 1 + n % 28);
}
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
QString plain(const QLabel* label) {
    return QTextDocumentFragment::fromHtml(label->text()).toPlainText();
}
} // namespace

class JobLibraryWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<WindowTestEnv> m_env;
    std::unique_ptr<TfrmVRXLink> m_main;
    QString m_folder;

    TfrmJobLibrary* openLibrary() { return OpenScannedJobLibrary(*m_main); }
    QStringList windowRows(TfrmJobLibrary* library) {
        QStringList rows;
        const auto& model = library->Rows();
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model.columnCount(); ++c)
                cells << model.index(r, c).data().toString();
            rows << cells.join('\t');
        }
        rows.sort();
        return rows;
    }
    QStringList cliRows(const QStringList& args) {
        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VRXLINK_HOME", m_env->folder.path());
        cli.setProcessEnvironment(env);
        cli.start(VRXLINK_CLI, QStringList{"list", m_folder} + args);
        if (!cli.waitForFinished(30000))
            return {"did not finish"};
        QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split('\n');
        lines.removeAll(QString());
        if (lines.isEmpty())
            return {"no output"};
        lines.removeFirst(); // the header
        lines.sort();
        return lines;
    }

private slots:
    void init() {
        m_env = std::make_unique<WindowTestEnv>();
        m_folder = m_env->path("JOBS");
        QVERIFY(jobfolder::WriteJobs(m_folder, kJobs));
        writeFile(m_folder + "/archive/Ωtrabajo ñ.vla", jobfolder::JobBytes(1000));
        writeFile(m_folder + "/BINARY.VLA", QByteArray("MODEL=X\r\n\0\x01\x02", 12));
        QVERIFY(QFile::link(m_folder + "/missing.VLA", m_folder + "/GONE.VLA"));
        Config.JobDir = m_folder.toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
    }
    void cleanup() {
        m_main.reset();
        m_env.reset();
    }

    void opensOnceWithCtrlLAndCountsTheJobs() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QVERIFY(library->isVisible());
        QCOMPARE(library->windowTitle(), "Job Library");
        QCOMPARE(library->focusWidget(), library->edtSearch);
        QCOMPARE(plain(library->lblStatus), QString::fromUtf8("301 jobs · 2 files not read"));
        QVERIFY(library->lblStatus->toolTip().contains("BINARY.VLA"));
        QTest::keyClick(m_main.get(), Qt::Key_L, Qt::ControlModifier);
        QCOMPARE(m_main->findChildren<TfrmJobLibrary*>().size(), 1);

        emit library->lblStatus->linkActivated("#notread");
        const auto messages = m_env->dialogs.plainMessages();
        QCOMPARE(messages.size(), size_t(1));
        QVERIFY(QString::fromStdString(messages[0]).contains("/BINARY.VLA: not a job file"));
        QVERIFY(QString::fromStdString(messages[0]).contains("/GONE.VLA: "));
    }

    void filtersNarrowAndCombine_data() {
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("awaiting");
        QTest::addColumn<bool>("outside");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("expected");
        QTest::newRow("accents and case")
            << "JOSE" << false << false << QDate() << countJobs(atJoseMaria);
        QTest::newRow("awaiting weights")
            << "" << true << false << QDate() << countJobs(jobfolder::AwaitsWeights);
        QTest::newRow("flow outside")
            << "" << false << true << QDate() << countJobs(jobfolder::FlowOutside);
        QTest::newRow("from 2010-06-01")
            << "" << false << false << QDate(2010, 6, 1)
            << countJobs([](int n) { return startOf(n) >= QDate(2010, 6, 1); });
        QTest::newRow("all combined")
            << "rio seco" << true << true << QDate(2009, 1, 1) << countJobs([](int n) {
                   return n % 5 == 3 && jobfolder::AwaitsWeights(n) && jobfolder::FlowOutside(n);
               });
    }
    void filtersNarrowAndCombine() {
        QFETCH(QString, search);
        QFETCH(bool, awaiting);
        QFETCH(bool, outside);
        QFETCH(QDate, from);
        QFETCH(int, expected);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QTest::keyClicks(library->edtSearch, search);
        if (awaiting)
            QTest::mouseClick(library->chkAwaitingWeights, Qt::LeftButton);
        if (outside)
            QTest::mouseClick(library->chkFlowOutside, Qt::LeftButton);
        if (from.isValid()) {
            library->chkFrom->setChecked(true);
            library->dtpFrom->setDate(from);
        }
        QCOMPARE(library->Rows().rowCount(), expected);
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("%1 of 301 jobs · 2 files not read").arg(expected));

        // The command line keeps the same rows with the same filters.
        QStringList args;
        if (!search.isEmpty())
            args << "--search" << search;
        if (awaiting)
            args << "--awaiting-weights";
        if (outside)
            args << "--flow-outside";
        if (from.isValid())
            args << "--from" << from.toString(Qt::ISODate);
        QCOMPARE(cliRows(args), windowRows(library));
    }

    void theCommandLineListsTheWindowsRows() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        const QStringList rows = windowRows(library);
        QCOMPARE(rows.size(), kJobs + 1);
        QCOMPARE(cliRows({}), rows);
    }

    void sortsNumbersAsNumbersAndDatesAsDates() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QHeaderView* header = library->grdJobs->horizontalHeader();
        const auto clickHeader = [header](TLibraryColumn column) {
            const int section = static_cast<int>(column);
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 5, 5));
        };
        clickHeader(TLibraryColumn::FinalWt);
        const auto& rows = library->Rows();
        QCOMPARE(header->sortIndicatorSection(), int(TLibraryColumn::FinalWt));
        double last = -1;
        int withWeight = 0;
        for (int r = 0; r < rows.rowCount(); ++r) {
            if (!rows.RowAt(r).FinalWt)
                continue;
            QVERIFY2(*rows.RowAt(r).FinalWt >= last, qPrintable(QString::number(r)));
            last = *rows.RowAt(r).FinalWt;
            ++withWeight;
        }
        QVERIFY(withWeight > kJobs / 2);
        QVERIFY(last > 160.0); // "162.000" after "99.000" would sort first as text

        clickHeader(TLibraryColumn::StartDate);
        QDate lastDate;
        for (int r = 0; r < rows.rowCount(); ++r) {
            QVERIFY(rows.RowAt(r).StartDate >= lastDate);
            lastDate = rows.RowAt(r).StartDate;
        }
        QCOMPARE(rows.RowAt(0).StartDate, QDate(2009, 1, 1));
    }

    void enterOpensTheJobAndASaveUpdatesItsRow() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QTest::keyClicks(library->edtSearch, "J7");
        QVERIFY(library->Rows().rowCount() >= 1);
        const QString file = library->Rows().RowAt(0).FilePath;
        QTest::keyClick(library->edtSearch, Qt::Key_Down);
        QCOMPARE(library->focusWidget(), library->grdJobs);
        QTest::keyClick(library->grdJobs, Qt::Key_Return);
        auto* job = m_main->findChild<TfrmJob*>();
        QVERIFY(job);
        QVERIFY(job->isVisible());
        QCOMPARE(job->findChild<QLineEdit*>("edtJobCode")->text(),
                 library->Rows().RowAt(0).Text(TLibraryColumn::JobCode));

        job->findChild<QLineEdit*>("edtSiteName")->setText("Saved Site");
        QVERIFY(job->btnSaveClick());
        const int row = library->Library().RowOfFile(file);
        QVERIFY(QTest::qWaitFor([&] { return library->Library().Row(row).Site() == "Saved Site"; },
                                5000));
        QCOMPARE(library->Library().rowCount(), kJobs + 1);
    }

    void aFileWrittenByAnotherProgramUpdatesItsRow() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        const QString file = m_folder + "/JOB000002.VLA";
        QByteArray bytes = jobfolder::JobBytes(2);
        bytes.replace("SITENAME=Harbour Road", "SITENAME=Written Elsewhere");
        writeFile(m_env->path("incoming.VLA"), bytes);
        QCOMPARE(QProcess::execute("cp", {m_env->path("incoming.VLA"), file}), 0);
        const int row = library->Library().RowOfFile(file);
        QVERIFY(QTest::qWaitFor(
            [&] { return library->Library().Row(row).Site() == "Written Elsewhere"; }, 5000));

        // A job file that another program puts into the folder becomes a row, one that goes
        // away leaves.
        QCOMPARE(QProcess::execute("cp", {m_env->path("incoming.VLA"), m_folder + "/NEW.VLA"}), 0);
        QVERIFY(QTest::qWaitFor([&] { return library->Library().rowCount() == kJobs + 2; }, 5000));
        QVERIFY(QFile::remove(m_folder + "/GONE.VLA"));
        QVERIFY(QTest::qWaitFor([&] { return library->Skipped().size() == 1; }, 5000));
        QCOMPARE(plain(library->lblStatus), QString::fromUtf8("302 jobs · 1 file not read"));
    }

    // A data folder whose changes cannot be followed (here a file, not a folder) is told in
    // a message box with the system's reason once its scan is over.
    void aDataFolderThatCannotBeWatchedIsTold() {
        m_main.reset();
        Config.JobDir = (m_folder + "/BINARY.VLA").toStdString();
        m_main = std::make_unique<TfrmVRXLink>();
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        const auto boxes = m_env->dialogs.tasks();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].task.instruction),
                 "Unable to follow changes in " + m_folder + "/BINARY.VLA: Not a directory");
    }

    void theChosenJobsGoToOneCsvTableAndOnePdf() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QTest::keyClicks(library->edtSearch, "harbour");
        library->grdJobs->selectAll();
        const int chosen = library->Rows().rowCount();
        QCOMPARE(chosen, countJobs([](int n) { return n % 5 == 2; }));

        const QString csv = m_env->path("chosen.csv");
        m_env->dialogs.fileAnswers.push_back(csv.toStdString());
        library->btnExportCsv->click();
        const QStringList lines =
            QString::fromUtf8(readFile(csv)).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), chosen + 1);
        QVERIFY(lines[0].contains("JOBFILE,JOBDIR,NAME,MODEL"));
        QVERIFY(lines[0].contains(",DELTAWT,ACTCONC,STDCONC,FLOWDEV,FLOWCHECK"));
        QVERIFY(lines[1].contains("Harbour Road"));

        // The workbook, offered first, read back by a spreadsheet reader.
        const QString xlsx = m_env->path("chosen.xlsx");
        m_env->dialogs.fileAnswers.push_back(xlsx.toStdString());
        library->btnExportCsv->click();
        QVERIFY(readFile(xlsx).startsWith("PK\x03\x04"));
        QProcess cells;
        cells.start("/usr/bin/python3", {XLSX_CELLS_SCRIPT, xlsx});
        QVERIFY(cells.waitForFinished(60000));
        const QStringList read = QString::fromUtf8(cells.readAllStandardOutput()).split('\n');
        QCOMPARE(read.filter(QRegularExpression("^cell\tA\\d+\t")).size(), chosen + 1);
        QVERIFY(read.contains("cell\tA1\ttext\tJOBFILE"));
        QVERIFY(read.filter(QRegularExpression("\ttext\tHarbour Road$")).size() == chosen);

        const QString pdf = m_env->path("chosen.pdf");
        m_env->dialogs.fileAnswers.push_back(pdf.toStdString());
        library->btnPrintPdf->click();
        QVERIFY(readFile(pdf).startsWith("%PDF"));
        QVERIFY(m_env->dialogs.tasks().empty());

        library->grdJobs->clearSelection();
        library->btnExportCsv->click();
        QCOMPARE(m_env->dialogs.plainMessages().back(), "Choose one or more jobs first.");
    }

    // A table or a PDF that cannot be saved says which file and why, and replaces nothing.
    void anExportThatCannotBeSavedSaysWhichFileAndWhy_data() {
        QTest::addColumn<bool>("pdf");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        QTest::newRow("table, read-only file") << false << "old.csv"
                                               << "the file is read-only";
        QTest::newRow("table, full device") << false << "/dev/full"
                                            << "No space left on device";
        QTest::newRow("PDF, read-only file") << true << "old.pdf"
                                             << "the file is read-only";
        QTest::newRow("PDF, full device") << true << "/dev/full"
                                          << "No space left on device";
    }
    void anExportThatCannotBeSavedSaysWhichFileAndWhy() {
        QFETCH(bool, pdf);
        QFETCH(QString, target);
        QFETCH(QString, reason);
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        library->grdJobs->selectAll();
        const QString path = target.startsWith('/') ? target : m_env->path(target);
        if (!target.startsWith('/')) {
            writeFile(path, "old bytes");
            QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup);
        }
        m_env->dialogs.fileAnswers.push_back(path.toStdString());
        (pdf ? library->btnPrintPdf : library->btnExportCsv)->click();
        const auto boxes = m_env->dialogs.tasks();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].task.instruction),
                 "Unable to save " + path + ": " + reason);
        if (!target.startsWith('/'))
            QCOMPARE(readFile(path), QByteArray("old bytes"));
    }

    void theStatusLineSpeaksSpanish() {
        TfrmJobLibrary* library = openLibrary();
        QVERIFY(library);
        QVERIFY(m_main->siLangDispatcher1.SetActiveLanguage(kLanguageSpanish));
        QCOMPARE(library->windowTitle(), "Biblioteca de trabajos");
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("301 trabajos · 2 archivos no leídos"));
        QCOMPARE(library->Rows().headerData(0, Qt::Horizontal).toString(), "Archivo");
        const auto* command = m_main->findChild<QPushButton*>("btnJobLibrary");
        QCOMPARE(command->text(), "Biblioteca de trabajos (Ctrl+L)");
        QTest::keyClicks(library->edtSearch, "jose");
        QCOMPARE(plain(library->lblStatus),
                 QString::fromUtf8("%1 de 301 trabajos · 2 archivos no leídos")
                     .arg(countJobs(atJoseMaria)));
        library->chkFlowOutside->setChecked(true);
        const int flow = static_cast<int>(TLibraryColumn::FlowVsSet);
        QVERIFY(library->Rows().index(0, flow).data().toString().endsWith(", fuera de tolerancia"));
    }
};

QTEST_MAIN(JobLibraryWindowTest)
#include "JobLibraryWindowTest.moc"
