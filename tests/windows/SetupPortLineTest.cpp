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
#include <QPushButton>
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
            &main, main.SetupNeeds(), [&] { return main.ListComPorts(); },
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

    // "Find unit" through the main window's Setup command: the button is the only thing that
    // sends, it is disabled while the port is asked, and the port where the unit answered is
    // chosen in the list and named in the box with the unit's model and serial number.
    void findUnitChoosesThePortWhereTheUnitAnswered_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("line");
        QTest::newRow("English") << 1 << "Find Unit"
                                 << "COM5: VELAREF, serial number 04321";
        QTest::newRow("Spanish") << 2 << "Buscar Unidad"
                                 << "COM5: VELAREF, n\u00famero de serie 04321";
    }
    void findUnitChoosesThePortWhereTheUnitAnswered() {
        QFETCH(int, language);
        QFETCH(QString, title);
        QFETCH(QString, line);
        WindowTestEnv env;
        // The unit takes a moment to answer, so the button can be seen while it is asked.
        SimulatedPort sim({"--fast", "--model", "VELAREF", "--serial", "04321", "--fault", "slow",
                           "--delay", "300"});
        TfrmVRXLink main;
        Config.Port = 0;
        Config.Language = language - 1;
        main.show();
        main.siLangDispatcher1.SetActiveLanguage(language);
        bool disabledWhileAsking = false;
        QString chosen;
        QTimer::singleShot(0, [&] {
            auto* setup = qobject_cast<TfrmVRXConfig*>(QApplication::activeModalWidget());
            if (!setup)
                return;
            auto* button = setup->findChild<QPushButton*>("btnFindUnit");
            QTimer::singleShot(150, [&] { disabledWhileAsking = !button->isEnabled(); });
            QTest::mouseClick(button, Qt::LeftButton);
            QVERIFY(button->isEnabled());
            chosen = setup->findChild<QComboBox*>("cbPort")->currentData().toString();
            setup->Changed = false;
            setup->close();
        });
        QCOMPARE(sim.Received(), QByteArray());
        QTest::keyClick(&main, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(disabledWhileAsking);
        QCOMPARE(chosen, QString("COM5"));
        const auto boxes = env.dialogs.tasks();
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(QString::fromStdString(boxes[0].task.title), title);
        QVERIFY2(QString::fromStdString(boxes[0].task.content).contains(line),
                 boxes[0].task.content.c_str());
        QTRY_COMPARE(sim.Received(), QByteArray("\x01\r\x01\r\x01summary\r"));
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
