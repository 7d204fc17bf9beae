// The focus frame on a real X display: Tab moves the focus to a button, a radio entry or a
// check box, on a theme's coloured panel and on the desktop's plain surface, in both themes
// and on a light and a dark desktop. The screen is read before and after the Tab; the pixels the
// focus changed must form a frame at least 2 pixels thick on all four sides, each pixel at a
// contrast of at least 3:1 against what lay there before (the surface around the frame).
#include "FocusFrame.h"
#include "Contrast.h"
#include "DesktopPalette.h"
#include "RadioGroup.h"
#include "RealKeys.h"
#include "TaskDialog.h"
#include "Theme.h"
#include "WindowTestEnv.h"
#include "fJobLibrary.h"
#include "fVRXLink.h"
#include "fVRXSetRun.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace {
constexpr double kNonTextContrast = 3.0;

QImage screenUnder(const QWidget* control) {
    const QPoint at = control->mapToGlobal(QPoint(0, 0));
    return control->screen()
        ->grabWindow(0, at.x(), at.y(), control->width(), control->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

double contrastAt(const QImage& before, const QImage& after, int x, int y) {
    const QColor a = before.pixelColor(x, y);
    const QColor b = after.pixelColor(x, y);
    return ContrastRatio({a.red(), a.green(), a.blue()}, {b.red(), b.green(), b.blue()});
}

// What the focus did to the control's pixels. Each side of the frame is measured where the
// lines through the middle of the changed pixels cross it, from each edge to the middle.
struct FrameFigures {
    int changed = 0;        // pixels at 3:1 or more against the picture without focus
    double strongest = 1.0; // the largest contrast any pixel gained
    int thinnestSide = 0;   // the thinnest of the four sides, in pixels
    double weakestSide = 0; // the lowest contrast among the pixels of the four sides

    QString text() const {
        return QString("%1 pixels at 3:1 or more, strongest change %2:1, thinnest side %3 px "
                       "at no less than %4:1")
            .arg(changed)
            .arg(strongest, 0, 'f', 2)
            .arg(thinnestSide)
            .arg(weakestSide, 0, 'f', 2);
    }
};

// The thickest run of strong pixels along a line from `from` to `to`, and its weakest pixel.
void measureSide(const QImage& before, const QImage& after, QPoint from, QPoint to, int& thickness,
                 double& weakest) {
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    thickness = 0;
    weakest = 1.0;
    int run = 0;
    double runWeakest = 21;
    for (QPoint p = from; p != to + step; p += step) {
        const double c = contrastAt(before, after, p.x(), p.y());
        if (c < kNonTextContrast) {
            run = 0;
            runWeakest = 21;
            continue;
        }
        ++run;
        runWeakest = std::min(runWeakest, c);
        if (run > thickness) {
            thickness = run;
            weakest = runWeakest;
        }
    }
}

FrameFigures measureFrame(const QImage& before, const QImage& after) {
    FrameFigures f;
    QRect changed;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x) {
            const double c = contrastAt(before, after, x, y);
            f.strongest = std::max(f.strongest, c);
            if (c >= kNonTextContrast) {
                ++f.changed;
                changed |= QRect(x, y, 1, 1);
            }
        }
    if (changed.isEmpty())
        return f;
    const QPoint mid = changed.center();
    const QPoint sides[4][2] = {{{changed.left(), mid.y()}, mid},
                                {{changed.right(), mid.y()}, mid},
                                {{mid.x(), changed.top()}, mid},
                                {{mid.x(), changed.bottom()}, mid}};
    f.thinnestSide = after.width() + after.height();
    f.weakestSide = 21;
    for (const auto& side : sides) {
        int thickness = 0;
        double weakest = 1;
        measureSide(before, after, side[0], side[1], thickness, weakest);
        f.thinnestSide = std::min(f.thinnestSide, thickness);
        f.weakestSide = std::min(f.weakestSide, weakest);
    }
    return f;
}

} // namespace

class FocusFrameTest : public QObject {
    Q_OBJECT

    // Tabs to `control` from the control before it (found by Shift+Tab) and measures the frame
    // the focus drew.
    static void tabTo(QWidget* window, QWidget* control, FrameFigures& figures) {
        QVERIFY(FocusForReal(window, control));
        QVERIFY(PressRealKeys({"shift+Tab"}));
        QVERIFY(QApplication::focusWidget() != control);
        const QImage unfocused = screenUnder(control);
        QVERIFY(PressRealKeys({"Tab"}));
        QVERIFY2(QApplication::focusWidget() == control,
                 qPrintable("Tab went to " + QApplication::focusWidget()->objectName()));
        const QImage focused = screenUnder(control);
        figures = measureFrame(unfocused, focused);
        // A picture of the window with the focus frame, in the folder FOCUS_FRAME_SHOT_DIR names.
        if (const QString shots = qEnvironmentVariable("FOCUS_FRAME_SHOT_DIR"); !shots.isEmpty())
            window->screen()
                ->grabWindow(window->winId())
                .save(QString("%1/focus-%2.png")
                          .arg(shots, QString(QTest::currentDataTag()).replace(", ", "-"))
                          .replace(' ', '-'));
    }

private slots:
    void initTestCase() { InstallFocusFrame(); }

    void focusFrameStandsOut_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("control");
        for (int theme : {kThemeTeal, kThemeBlue})
            for (bool dark : {false, true})
                for (const char* control :
                     {"btnSet", "rgUnit entry", "message box button", "job library check box"})
                    QTest::addRow("%s, %s desktop, %s", theme == kThemeTeal ? "teal" : "blue",
                                  dark ? "dark" : "light", control)
                        << theme << dark << QString(control);
    }
    void focusFrameStandsOut() {
        QFETCH(int, theme);
        QFETCH(bool, dark);
        QFETCH(QString, control);
        QApplication::setPalette(desktopPalette(dark));
        WindowTestEnv env;
        Config.Theme = theme;
        TfrmVRXLink main;
        TDeviceOperations device = main.DeviceOperations();
        TfrmVRXSetRun runSetup(device, main.siLangDispatcher1, &main);
        TaskDialogRequest request;
        request.title = "VRX Link";
        request.mainIcon = TaskIcon::Warning;
        request.instruction = "Job data has changed!";
        request.buttons = {"Save", "Discard", "Cancel"};
        TTaskDialog box(request, &main);

        FrameFigures figures;
        if (control == "message box button") {
            tabTo(&box, box.findChild<QPushButton*>("Button1"), figures);
        } else if (control == "job library check box") {
            main.actLibrary->trigger();
            auto* library = main.findChild<TfrmJobLibrary*>();
            QVERIFY(library);
            tabTo(library, library->findChild<QCheckBox*>("chkAwaitingWeights"), figures);
        } else {
            QWidget* target = control == "btnSet" ? static_cast<QWidget*>(runSetup.btnSet)
                                                  : runSetup.rgUnit->Button(0);
            tabTo(&runSetup, target, figures);
        }
        if (QTest::currentTestFailed())
            return;
        qInfo("%s: %s", QTest::currentDataTag(), qPrintable(figures.text()));
        QVERIFY2(figures.changed > 0, qPrintable(figures.text()));
        QVERIFY2(figures.thinnestSide >= 2, qPrintable(figures.text()));
        QVERIFY2(figures.weakestSide >= kNonTextContrast, qPrintable(figures.text()));
    }
};

QTEST_MAIN(FocusFrameTest)
#include "FocusFrameTest.moc"
