// Help through the desktop's real opener: a stand-in xdg-open on PATH records what it was
// asked to open and exits with the status a row chooses, as xdg-open does with no browser (3)
// or a browser that will not start (4). The window must keep working while the opener runs
// and show "Unable To Show Help File!" exactly once when it fails.
#include "DesktopOpener.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fVRXLink.h"

#include <QFile>
#include <QTest>
#include <QUrl>

namespace {
// The scripted seam, except that documents go to the desktop's opener as in the program.
struct OpenerDialogs : ScriptedDialogs {
    void OpenDocument(const std::string& pathOrUrl, std::function<void()> failed) override {
        ScriptedDialogs::OpenDocument(pathOrUrl, {});
        OpenWithDesktop(QString::fromStdString(pathOrUrl), std::move(failed));
    }
};

QString fileText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

size_t unableBoxes(const ScriptedDialogs& dialogs) {
    size_t count = 0;
    for (const ShownDialog& d : dialogs.tasks())
        count += d.task.instruction == "Unable To Show Help File!";
    return count;
}
} // namespace

class HelpOpenerTest : public QObject {
    Q_OBJECT
private slots:
    void openerStatusDecidesTheErrorBox_data() {
        QTest::addColumn<QString>("opener"); // the stand-in's script; empty: none on PATH
        QTest::addColumn<bool>("reported");
        QTest::newRow("opener shows the page") << "exit 0" << false;
        QTest::newRow("no method available (3)") << "exit 3" << true;
        QTest::newRow("browser fails to start (4)") << "exit 4" << true;
        QTest::newRow("opener killed") << "kill -9 $$" << true;
        QTest::newRow("no opener installed") << QString() << true;
    }
    void openerStatusDecidesTheErrorBox() {
        QFETCH(QString, opener);
        QFETCH(bool, reported);
        WindowTestEnv env;
        OpenerDialogs dialogs;
        InstallDialogs(&dialogs);
        const QString bin = env.path("bin");
        QVERIFY(QDir().mkpath(bin));
        const QString asked = env.path("asked.txt");
        if (!opener.isEmpty()) {
            const QString script = bin + "/" + kDesktopOpener;
            writeFile(
                script,
                QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n%2\n").arg(asked, opener).toUtf8());
            QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        }
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.toUtf8());
        writeFile(env.path("guide.html"), "<html></html>");
        env.writeSettings("[Help]\r\nENGLISH=" + env.path("guide.html").toStdString() + "\r\n");

        TfrmVRXLink main;
        main.show();
        QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
        qputenv("PATH", path);
        // The key returns while the opener still runs; its verdict arrives through the event
        // loop. (A missing opener is known at once.)
        if (!opener.isEmpty())
            QVERIFY(dialogs.tasks().empty());
        if (reported)
            QTRY_COMPARE(unableBoxes(dialogs), size_t(1));
        if (!opener.isEmpty())
            QTRY_COMPARE(fileText(asked), QUrl::fromLocalFile(env.path("guide.html")).toString());
        QTest::qWait(300); // time for a second, wrong box to appear
        QCOMPARE(unableBoxes(dialogs), size_t(reported ? 1 : 0));
        QCOMPARE(dialogs.tasks().size(), unableBoxes(dialogs));
        InstallDialogs(&env.dialogs);
    }
};

QTEST_MAIN(HelpOpenerTest)
#include "HelpOpenerTest.moc"
