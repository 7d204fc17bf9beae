// Help in the demo program folder that scripts/run makes: with no help file in the settings,
// Help opens the built guide's page of the program's language, found from the program's own
// folder (and checked by the help command itself to be a readable file), or a lab's own help
// file; nothing is written into the settings file.
#include "HelpFiles.h"
#include "SafeFile.h"
#include "TestFiles.h"
#include "WindowTestEnv.h"
#include "fVRXLink.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {
// The guide as the build copies it beside the programs.
QString builtGuidePage(const QString& language) {
    return QFileInfo(QString(VRXLINK_BIN_DIR) + "/../share/vrxlink/guide/" + language +
                     "/index.html")
        .canonicalFilePath();
}

QString openedDocument(ScriptedDialogs& dialogs) {
    for (const ShownDialog& shown : dialogs.shown)
        if (shown.kind == ShownDialog::Kind::Document)
            return QString::fromStdString(shown.text);
    return {};
}
} // namespace

class HelpGuideTest : public QObject {
    Q_OBJECT
private slots:
    void helpOpensTheGuideOfTheLanguage_data() {
        QTest::addColumn<QByteArray>("ownHelp");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << QByteArray() << 0 << builtGuidePage("en");
        QTest::newRow("Spanish") << QByteArray() << 1 << builtGuidePage("es");
        QTest::newRow("lab's own English file")
            << QByteArray("ENGLISH=%1\r\n") << 0 << QString("lab-help.html");
        QTest::newRow("lab's own Spanish file, no English")
            << QByteArray("SPANISH=%1\r\n") << 1 << QString("lab-help.html");
    }
    void helpOpensTheGuideOfTheLanguage() {
        QFETCH(QByteArray, ownHelp);
        QFETCH(int, language);
        QFETCH(QString, expected);
        QVERIFY2(QFile::exists(builtGuidePage("en")), "the guide is not beside the programs");

        WindowTestEnv env;
        const QString unit = env.path("unit");
        std::string settings = "[Settings]\r\nPORT=1\r\nLANGUAGE=" + std::to_string(language) +
                               "\r\n[Ports]\r\nCOM1=" + unit.toStdString() + "\r\n";
        if (!ownHelp.isEmpty()) {
            expected = env.path(expected);
            writeFile(expected, "<html><body>Lab help</body></html>");
            settings += "[Help]\r\n" + QString(ownHelp).arg(expected).toStdString();
        }
        env.writeSettings(settings);

        const auto settingsBefore = ReadWholeFile(SettingsFilePath());
        ExecutableDir = VRXLINK_BIN_DIR;
        TfrmVRXLink main;
        main.show();
        QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
        ExecutableDir.clear();

        QVERIFY(env.dialogs.plainMessages().empty());
        QCOMPARE(ReadWholeFile(SettingsFilePath()), settingsBefore);
        QCOMPARE(openedDocument(env.dialogs), expected);
        if (ownHelp.isEmpty()) {
            QFile page(expected);
            QVERIFY(page.open(QIODevice::ReadOnly));
            const QByteArray lang = language == 0 ? "<html lang=\"en\">" : "<html lang=\"es\">";
            QVERIFY(page.readAll().contains(lang));
        }
    }

    // A lab's help file that has gone missing is reported, not replaced by the guide.
    void missingLabFileIsReported() {
        WindowTestEnv env;
        env.writeSettings("[Help]\r\nENGLISH=" + env.path("gone.html").toStdString() + "\r\n");
        ExecutableDir = VRXLINK_BIN_DIR;
        TfrmVRXLink main;
        main.show();
        QTest::keyClick(&main, Qt::Key_H, Qt::ControlModifier);
        ExecutableDir.clear();
        QCOMPARE(openedDocument(env.dialogs), QString());
        QCOMPARE(env.dialogs.tasks().size(), size_t(1));
        QCOMPARE(env.dialogs.tasks()[0].task.instruction, std::string("Unable To Show Help File!"));
    }
};

QTEST_MAIN(HelpGuideTest)
#include "HelpGuideTest.moc"
