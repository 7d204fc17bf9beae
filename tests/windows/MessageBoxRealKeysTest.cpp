// Message boxes on a real X display (Xvfb): a message naming a path longer than the screen is
// wide still gives a box within the screen, and Enter, pressed as a person presses it, answers
// it with its first button.
#include "QtDialogs.h"
#include "RealKeys.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

class MessageBoxRealKeysTest : public QObject {
    Q_OBJECT

    // Waits for the modal box, notes its frame's width, saves a picture of it when the
    // environment names a folder for one (VRXLINK_TEST_SHOTS), and presses Enter for real.
    void pressEnterOnTheBox(int& width, int& screenWidth, bool& pressed, const QString& shot) {
        QTimer::singleShot(0, [&, shot] {
            QTRY_VERIFY(QApplication::activeModalWidget());
            QWidget* box = QApplication::activeModalWidget();
            QVERIFY(QTest::qWaitForWindowActive(box));
            width = box->frameGeometry().width();
            screenWidth = box->screen()->availableGeometry().width();
            if (const QByteArray folder = qgetenv("VRXLINK_TEST_SHOTS"); !folder.isEmpty())
                box->grab().save(QString::fromLocal8Bit(folder) + "/" + shot + ".png");
            pressed = PressRealKeys({"Return"});
        });
    }

private slots:
    void aLongPathStaysOnScreenAndEnterAnswers_data() {
        QTest::addColumn<bool>("plain");
        QTest::newRow("task dialog") << false;
        QTest::newRow("plain message") << true;
    }
    void aLongPathStaysOnScreenAndEnterAnswers() {
        QFETCH(bool, plain);
        const std::string message =
            "Unable to save /home/lab/" +
            QString("shared-folder-of-the-lab/").repeated(30).toStdString() +
            "J-0001.VLA: No space left on device";
        QtDialogs dialogs;
        int width = 0, screenWidth = 0;
        bool pressed = false;
        pressEnterOnTheBox(width, screenWidth, pressed, plain ? "plain-message" : "task-dialog");
        int answer = -1;
        if (plain) {
            dialogs.ShowPlainMessage(message);
            answer = 0;
        } else {
            TaskDialogRequest request;
            request.title = "VRX Link";
            request.mainIcon = TaskIcon::Error;
            request.instruction = message;
            request.buttons = {"Ok", "Cancel"};
            answer = dialogs.ShowTaskDialog(request);
        }
        QVERIFY(pressed);
        QCOMPARE(answer, plain ? 0 : kFirstButtonResult);
        QVERIFY2(width > 0 && width <= screenWidth,
                 qPrintable(QString("%1 of %2").arg(width).arg(screenWidth)));
    }
};

QTEST_MAIN(MessageBoxRealKeysTest)
#include "MessageBoxRealKeysTest.moc"
