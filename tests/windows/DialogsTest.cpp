// The dialogs the program shows for real (not the scripted seam of the other tests): what a
// task dialog returns for each way a person leaves it, what it leaves out, and plain texts
// shown as text, never as markup.
#include "DesktopPalette.h"
#include "QtDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {
TaskDialogRequest question() {
    TaskDialogRequest request;
    request.title = "Job Changed";
    request.mainIcon = TaskIcon::Question;
    request.instruction = "Save Changes?";
    request.content = "<b>not bold</b> & <i>kept</i>";
    request.footer = "Footer <br> text";
    request.footerIcon = TaskIcon::Information;
    request.buttons = {"Yes", "No", "Cancel"};
    return request;
}

// Runs `act` on the modal dialog once it is shown, then returns what `show` returned.
int whileShown(const std::function<int()>& show, const std::function<void(QWidget*)>& act) {
    QTimer::singleShot(0, [act] {
        QTRY_VERIFY(QApplication::activeModalWidget());
        act(QApplication::activeModalWidget());
    });
    return show();
}
} // namespace

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    // Rows map how the dialog is left to the expected return value. Button index n gives 100 + n,
    // so the third button gives 102. Esc and the close box both give 2, the value these rows treat
    // as Cancel.
    void taskDialogReturnsItsButtonOrCancel_data() {
        QTest::addColumn<int>("how"); // 0..2 a button, 3 Esc, 4 the close box
        QTest::addColumn<int>("result");
        QTest::newRow("first button") << 0 << 100;
        QTest::newRow("second button") << 1 << 101;
        QTest::newRow("third button") << 2 << 102;
        QTest::newRow("Esc") << 3 << 2;
        QTest::newRow("close box") << 4 << 2;
    }
    void taskDialogReturnsItsButtonOrCancel() {
        QFETCH(int, how);
        QFETCH(int, result);
        QtDialogs dialogs;
        const int answer = whileShown(
            [&] { return dialogs.ShowTaskDialog(question()); },
            [how](QWidget* dialog) {
                // Buttons are found by the object names "Button0" to "Button2", so the dialog has
                // to name its push buttons that way. Indexes 0..2 click a button, 3 presses Esc
                // and 4 closes the window directly.
                if (how <= 2)
                    dialog->findChild<QPushButton*>(QString("Button%1").arg(how))->click();
                else if (how == 3)
                    QTest::keyClick(dialog, Qt::Key_Escape);
                else
                    dialog->close();
            });
        QCOMPARE(answer, result);
    }

    // One row keeps every optional part; the other removes content, footer and footer icon. This
    // checks that an empty part produces no label at all rather than an empty one.
    void taskDialogShowsTextsAsTextAndLeavesOutWhatIsEmpty_data() {
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<bool>("withFooter");
        QTest::newRow("all parts") << true << true;
        QTest::newRow("no content, no footer") << false << false;
    }
    void taskDialogShowsTextsAsTextAndLeavesOutWhatIsEmpty() {
        QFETCH(bool, withContent);
        QFETCH(bool, withFooter);
        TaskDialogRequest request = question();
        if (!withContent)
            request.content.clear();
        // Clearing only the footer text would still leave a footer icon requested, so the icon is
        // reset too and the row has no footer part at all.
        if (!withFooter) {
            request.footer.clear();
            request.footerIcon = TaskIcon::None;
        }
        QtDialogs dialogs;
        QStringList seen;
        whileShown([&] { return dialogs.ShowTaskDialog(request); },
                   [&](QWidget* dialog) {
                       seen << dialog->windowTitle();
                       // A missing label is skipped rather than failed, so a left-out part shows
                       // up as a shorter `seen` list. Each label that is present must be
                       // PlainText, so the tags, "&" and "<br>" from question() appear literally.
                       for (const char* name : {"Instruction", "Content", "Footer"}) {
                           auto* label = dialog->findChild<QLabel*>(name);
                           if (!label)
                               continue;
                           QCOMPARE(label->textFormat(), Qt::PlainText);
                           seen << label->text();
                       }
                       // Records whether a footer icon label exists as "1" or "0"; this flag is
                       // compared against `withFooter` at the end.
                       seen << QString::number(!!dialog->findChild<QLabel*>("FooterIcon"));
                       dialog->close();
                   });
        // The expected list follows the order of collection: window title, instruction, then
        // content and footer only when kept, then the icon flag. Content and footer must come back
        // as their unchanged markup strings.
        QStringList expected{"Job Changed", "Save Changes?"};
        if (withContent)
            expected << "<b>not bold</b> & <i>kept</i>";
        if (withFooter)
            expected << "Footer <br> text";
        expected << QString::number(withFooter);
        QCOMPARE(seen, expected);
    }

    // The title line in navy on a light desktop and in a lighter blue on a dark one: readable
    // (4.5:1) on the dialog's surface either way.
    void taskDialogTitleStandsOutOnAnyDesktop_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light desktop") << false;
        QTest::newRow("dark desktop") << true;
    }
    void taskDialogTitleStandsOutOnAnyDesktop() {
        QFETCH(bool, dark);
        // The application palette is restored before the check below, so a failing comparison does
        // not leave the dark palette in place for later tests.
        const QPalette before = QApplication::palette();
        QApplication::setPalette(desktopPalette(dark));
        QtDialogs dialogs;
        double contrast = 0;
        whileShown(
            [&] { return dialogs.ShowTaskDialog(question()); },
            [&](QWidget* dialog) {
                // Contrast is measured against the Base colour of the widget named
                // "TaskDialogBody", the surface behind the instruction, not against the dialog
                // window's own colour. The measured value is printed if it falls short of
                // kTextContrast.
                const QColor surface =
                    dialog->findChild<QWidget*>("TaskDialogBody")->palette().color(QPalette::Base);
                contrast = StrongestContrast(dialog->findChild<QLabel*>("Instruction"), surface);
                dialog->close();
            });
        QApplication::setPalette(before);
        QVERIFY2(contrast >= kTextContrast, qPrintable(QString::number(contrast)));
    }

    void plainMessageShowsMarkupAsText() {
        QtDialogs dialogs;
        QString shown;
        // `format` starts as RichText, so the final check fails if the box is never found or its
        // format is never read.
        Qt::TextFormat format = Qt::RichText;
        whileShown(
            [&] {
                // The message mixes tags with a "\r\n" and a lone "\r". The expected text shows
                // both line ends become "\n" and the tags stay literal.
                dialogs.ShowPlainMessage("NAME=<b>VRX</b>\r\nA=1\rB=2");
                return 0;
            },
            [&](QWidget* dialog) {
                auto* box = qobject_cast<QMessageBox*>(dialog);
                QVERIFY(box);
                shown = box->text();
                format = box->textFormat();
                // Accepting closes the box so that ShowPlainMessage returns. Its result is not
                // used here, so the show lambda returns 0 for whileShown.
                box->accept();
            });
        QCOMPARE(shown, QString("NAME=<b>VRX</b>\nA=1\nB=2"));
        QCOMPARE(format, Qt::PlainText);
    }

    // A path too long for any line cannot make a box wider than the screen: it is cut in the
    // middle, keeping its start and the file's name, and the whole text is the tool tip.
    void longPathsKeepBoxesWithinTheScreen_data() {
        QTest::addColumn<bool>("plain");
        QTest::newRow("task dialog") << false;
        QTest::newRow("plain message") << true;
    }
    void longPathsKeepBoxesWithinTheScreen() {
        QFETCH(bool, plain);
        // The 25-character folder name is repeated 20 times, giving a 520-character path with
        // "/home/lab/" and "J-0001.VLA". That is far wider than any screen line.
        const QString path =
            "/home/lab/" + QString("shared-folder-of-the-lab/").repeated(20) + "J-0001.VLA";
        const QString message = "Unable to save " + path + ": No space left on device";
        QtDialogs dialogs;
        int width = 0;
        int screenWidth = 0;
        QString shown, tip;
        whileShown(
            [&] {
                if (plain) {
                    dialogs.ShowPlainMessage(message.toStdString());
                    return 0;
                }
                TaskDialogRequest request = question();
                request.content = message.toStdString();
                return dialogs.ShowTaskDialog(request);
            },
            [&](QWidget* dialog) {
                // frameGeometry includes the window frame, so the whole box must fit the screen's
                // available width. The `width > 0` check also catches a dialog that was never
                // measured.
                width = dialog->frameGeometry().width();
                screenWidth = dialog->screen()->availableGeometry().width();
                // The plain message is a QMessageBox and is read directly. The task dialog is not
                // a QMessageBox, so its "Content" label is read instead.
                if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                    shown = box->text();
                    tip = box->toolTip();
                } else if (auto* content = dialog->findChild<QLabel*>("Content")) {
                    shown = content->text();
                    tip = content->toolTip();
                }
                dialog->close();
            });
        QVERIFY2(width > 0 && width <= screenWidth,
                 qPrintable(QString("%1 of %2").arg(width).arg(screenWidth)));
        // The shown text must keep the message's start and its end with the file name, with the
        // cut marked by the character QChar(0x2026). The tool tip must carry the whole uncut
        // message.
        QVERIFY2(shown.startsWith("Unable to save /home/lab/shared-folder") &&
                     shown.endsWith("/J-0001.VLA: No space left on device") &&
                     shown.contains(QChar(0x2026)),
                 qPrintable(shown));
        QCOMPARE(tip, message);
    }

    // A filter names each pattern once, however the description is written.
    void fileFiltersNameTheirPatternsOnce_data() {
        // Input is "description|pattern" pairs joined by "|", and the output is a Qt filter
        // string. An upper-case pattern gains its lower-case form: "*.VPS" becomes "*.VPS *.vps".
        // A bracket that already lists the pattern is replaced rather than repeated. "*.txt" gains
        // nothing because lower-casing leaves it the same. "(printed)" holds no wildcard, so it
        // stays as description text and the patterns are added after it. Several pairs are joined
        // with ";;".
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("shown");
        QTest::newRow("description with its pattern") << "VRX Parameter Set (*.VPS)|*.VPS"
                                                      << "VRX Parameter Set (*.VPS *.vps)";
        QTest::newRow("lower case pattern") << "Text files (*.txt)|*.txt"
                                            << "Text files (*.txt)";
        QTest::newRow("description without patterns") << "Job files|*.VLA"
                                                      << "Job files (*.VLA *.vla)";
        QTest::newRow("bracket that is no pattern") << "Reports (printed)|*.pdf"
                                                    << "Reports (printed) (*.pdf)";
        QTest::newRow("two filters") << "Text files (*.txt)|*.txt|All files (*.*)|*.*"
                                     << "Text files (*.txt);;All files (*.*)";
    }
    void fileFiltersNameTheirPatternsOnce() {
        QFETCH(QString, filter);
        QFETCH(QString, shown);
        QCOMPARE(QtFileFilter(filter.toStdString()), shown);
    }

    // The file dialog's labels show no "&" that does not work as a mnemonic.
    void fileDialogShowsNoLoneAmpersand() {
        QtDialogs dialogs;
        FileDialogRequest request;
        request.title = "Open";
        request.filter = "VRX Parameter Set (*.VPS)|*.VPS";
        QStringList shown;
        whileShown(
            [&] {
                dialogs.OpenFileName(request);
                return 0;
            },
            [&shown](QWidget* dialog) {
                // Only labels without a buddy are collected: a label with a buddy uses "&" as its
                // mnemonic. Esc then leaves the dialog, and OpenFileName's result is ignored.
                for (const QLabel* label : dialog->findChildren<QLabel*>())
                    if (!label->buddy() && label->text().contains('&'))
                        shown << label->text();
                QTest::keyClick(dialog, Qt::Key_Escape);
            });
        QCOMPARE(shown, QStringList());
    }
};

QTEST_MAIN(DialogsTest)
#include "DialogsTest.moc"
