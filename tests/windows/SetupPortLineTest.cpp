// The line beside the Setup window's port list, for a port mapped through [Ports] to
// vrxlink-sim's pseudo-terminal, for one whose device is missing, and in Spanish.
#include "SimulatedPort.h"
#include "WindowTestEnv.h"
#include "fVRXConfig.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

class SetupPortLineTest : public QObject {
    Q_OBJECT
private slots:
    // The main window's Setup command hands the window the link's description of the port;
    // the mapped link stays the name the user sees, the terminal it leads to is named too.
    void mappedPortShowsItsDeviceThroughTheSetupCommand() {
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        TfrmVRXLink main;
        main.show();
        QString line;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* setup = qobject_cast<TfrmVRXConfig*>(modal)) {
                line = setup->findChild<QLabel*>("lblPortInfo")->text();
                grabIfAsked(setup);
            }
            if (modal)
                modal->close();
        });
        QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(line, sim.Link() + " \u2192 " + sim.Device());
    }

    void choosingAnotherPortDescribesIt_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("missing");
        QTest::newRow("English") << 1 << "not connected";
        QTest::newRow("Spanish") << 2 << "no conectado";
    }
    void choosingAnotherPortDescribesIt() {
        QFETCH(int, language);
        QFETCH(QString, missing);
        WindowTestEnv env;
        SimulatedPort sim({"--fast"});
        sim.MapPort(6, sim.Folder() + "/unplugged");
        TfrmVRXLink main;
        main.siLangDispatcher1.SetActiveLanguage(language);
        // COM6's adapter is away: the list offers COM5 only, the configured COM6 is kept.
        Config.Port = 6;
        TfrmVRXConfig setup(
            main, [&] { return main.ListComPorts(); },
            [&](int port) { return main.Link().DescribeComPort(port); });
        setup.show();
        auto* ports = setup.findChild<QComboBox*>("cbPort");
        auto* line = setup.findChild<QLabel*>("lblPortInfo");
        QCOMPARE(ports->currentText(), QString("COM6"));
        QCOMPARE(line->text(), sim.Folder() + "/unplugged \u2014 " + missing);
        QTest::keyClick(ports, Qt::Key_Up);
        QCOMPARE(ports->currentText(), QString("COM5"));
        QCOMPARE(line->text(), sim.Link() + " \u2192 " + sim.Device());
    }

private:
    // VRXLINK_SCREENSHOT=<file.png> keeps a picture of the window for a person to look at.
    static void grabIfAsked(QWidget* window) {
        const QString file = qEnvironmentVariable("VRXLINK_SCREENSHOT");
        if (!file.isEmpty())
            window->grab().save(file);
    }
};

QTEST_MAIN(SetupPortLineTest)
#include "SetupPortLineTest.moc"
