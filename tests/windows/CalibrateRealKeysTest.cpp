// The calibration grid on a real X display with real key presses: a new value typed into the
// cell that has the focus, letters refused by the decimal editor, Tab to leave the cell, and
// Space on the Update cell toggling it exactly once.
#include "DeviceLink.h"
#include "RealKeys.h"
#include "WindowTestEnv.h"
#include "fVRXCalibrate.h"

#include <QLineEdit>
#include <QTableWidget>

class CalibrateRealKeysTest : public QObject {
    Q_OBJECT
private slots:
    void typedValueMarksTheRowAndSpaceTogglesOnce() {
        WindowTestEnv env;
        TDeviceLink link(Config, [](std::string_view key) { return std::string(key); });
        TfrmCalibrate window(link);
        window.AddParamRow("FlowCal", "1.000");
        window.AddParamRow("BatteryType", "0");
        QTableWidget* grid = window.sgData;
        grid->setCurrentCell(0, 0);
        QVERIFY(FocusForReal(&window, grid));

        grid->setCurrentCell(0, 3);
        QVERIFY(QTest::qWaitFor([grid] { return grid->indexWidget(grid->currentIndex()); }));
        QVERIFY(PressRealKeys({"1", "a", "period", "0", "1", "Tab"}));
        QCOMPARE(grid->item(0, 3)->text(), "1.01");
        QVERIFY(window.Rows().Rows()[0].Update);
        QCOMPARE(grid->item(0, 2)->checkState(), Qt::Checked);

        grid->setCurrentCell(1, 2);
        QVERIFY(QTest::qWaitFor([grid] { return grid->hasFocus(); }));
        QVERIFY(PressRealKeys({"space"}));
        QVERIFY(window.Rows().Rows()[1].Update);
        QVERIFY(PressRealKeys({"space"}));
        QVERIFY(!window.Rows().Rows()[1].Update);
    }
};

QTEST_MAIN(CalibrateRealKeysTest)
#include "CalibrateRealKeysTest.moc"
