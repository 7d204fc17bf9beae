/*
 * Qt Test suite for the About box, built either from the main window's status bar or directly from
 * the language dispatcher and caption table it needs. WindowTestEnv supplies settings and records
 * dialog requests, so link clicks are captured as document requests instead of being opened. The
 * tests check the distributor details read from the settings, the captions in English and Spanish,
 * the colours each theme gives the lower panel and texts, and that only Escape closes the box.
 * Settings and Config.Theme are always written before the windows that read them are built.
 */
#include "LangAbout.h"
#include "LangControlNames.h"
#include "LangMainWindow.h"
#include "ScreenReader.h"
#include "StatusBar.h"
#include "Theme.h"
#include "UrlLabel.h"
#include "WindowTestEnv.h"
#include "fVRXAbout.h"
#include "fVRXLink.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {
// The colour a widget's palette gives for WindowText; the theme tests compare labels and links
// against this.
QColor textColour(const QWidget* w) {
    return w->palette().color(QPalette::WindowText);
}
} // namespace

class AboutBoxTest : public QObject {
    Q_OBJECT
private slots:
    void opensFromTheStatusBarAndStaysOpenWhenALinkIsClicked() {
        WindowTestEnv env;
        // All four distributor fields are given: the address label and status panel join NAME and
        // TEL, and the two links take EMAIL and WEB.
        env.writeSettings("[Distributor]\nNAME=Air Lab Ltd\nTEL=+44 113 000\n"
                          "WEB=www.airlab.test\nEMAIL=info@airlab.test\n");
        TfrmVRXLink main;
        main.show();
        QString title, version, address;
        QSize size;
        bool openAfterLinks = false;
        // The status bar click opens the box modally and does not return until the box closes. The
        // zero timer runs inside that modal loop, reads the box, clicks both links and closes it
        // with Escape. Any other modal widget is closed so the test cannot hang.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* about = qobject_cast<TfrmAbout*>(modal)) {
                title = about->windowTitle();
                size = about->size();
                version = about->findChild<QLabel*>("lblVersion")->text();
                address = about->findChild<QLabel*>("Label1")->text();
                // The e-mail link is clicked first and the web link second, which fixes the order
                // of the two recorded requests.
                QTest::mouseClick(about->findChild<QWidget*>("OvcURL2"), Qt::LeftButton);
                QTest::mouseClick(about->findChild<QWidget*>("OvcURL1"), Qt::LeftButton);
                openAfterLinks = about->isVisible();
                QTest::keyClick(about->findChild<QWidget*>("Label3"), Qt::Key_Escape);
            } else if (modal) {
                modal->close();
            }
        });
        QTest::mouseClick(main.findChild<QWidget*>("AdvOfficeStatusBar1"), Qt::LeftButton);

        QCOMPARE(title, QString("About"));
        QCOMPARE(size, QSize(426, 284));
        QCOMPARE(version, QString("Version 1.1.0.3"));
        QVERIFY(openAfterLinks);
        // Closing must destroy the box, not just hide it, so no TfrmAbout is left among the main
        // window's children.
        QVERIFY2(main.findChild<TfrmAbout*>() == nullptr, "the box is released after it closes");
        QCOMPARE(env.dialogs.shown.size(), size_t(2));
        QCOMPARE(env.dialogs.shown[0].kind, ShownDialog::Kind::Document);
        QCOMPARE(env.dialogs.shown[0].text, std::string("mailto:info@airlab.test"));
        QCOMPARE(env.dialogs.shown[1].text, std::string("https://www.airlab.test"));
        QCOMPARE(address, QString("Air Lab Ltd\nTel: +44 113 000"));
        QCOMPARE(main.findChild<TStatusBar*>("AdvOfficeStatusBar1")->PanelText(1),
                 QString("Air Lab Ltd - +44 113 000 - www.airlab.test"));
    }

    // Without a distributor nothing stands for one: no address box, no links, and the
    // status bar names the program.
    void withoutDistributorShowsTheProgramOnly() {
        WindowTestEnv env;
        TfrmVRXLink main;
        main.show();
        // Built straight from the main window's needs; with no distributor settings written, the
        // address label and both links stay hidden.
        TfrmAbout about(&main, main.AboutNeeds());
        about.show();
        for (const char* name : {"Label1", "OvcURL1", "OvcURL2"})
            QVERIFY2(!about.findChild<QWidget*>(name)->isVisible(), name);
        QCOMPARE(about.findChild<QLabel*>("Label3")->text(),
                 QString("PC link for portable air samplers"));
        QCOMPARE(main.findChild<TStatusBar*>("AdvOfficeStatusBar1")->PanelText(1),
                 QString("VRX Link, PC link for portable air samplers, version 1.1.0.3"));
        // Guards against placeholder text showing: no label may contain "example" in any letter
        // case.
        for (const QLabel* label : about.findChildren<QLabel*>())
            QVERIFY2(!label->text().contains("example", Qt::CaseInsensitive),
                     qPrintable(label->text()));
    }

    // The box takes only what it needs: any window with a language dispatcher and a table of
    // dialog captions opens it, and it follows that dispatcher's language.
    void opensWithItsNeedsAloneAndFollowsTheirLanguage() {
        WindowTestEnv env;
        QWidget opener;
        TsiLangDispatcher languages;
        // The box keeps only pointers to the dispatcher and this table, so both are declared
        // before the box and outlive it.
        const TsiLang captions = MakeMainWindowTable();
        TfrmAbout about(&opener, TAboutNeeds{&languages, &captions});
        about.show();
        QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(), QString("Version 1.1.0.3"));
        // Switching the dispatcher's language retranslates the box that is already shown; the test
        // also requires the switch to report success.
        QVERIFY(languages.SetActiveLanguage(kLanguageSpanish));
        QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(),
                 QString::fromUtf8("Versi\u00f3n 1.1.0.3"));
        QCOMPARE(about.parentWidget(), &opener);
    }

    // What a screen reader announces: the version line and the e-mail link by their texts,
    // in the language the box shows at that moment.
    void screenReaderReadsTheLinesInTheActiveLanguage() {
        WindowTestEnv env;
        env.writeSettings("[Distributor]\nEMAIL=info@airlab.test\n");
        TfrmVRXLink main;
        main.show();
        TfrmAbout about(&main, main.AboutNeeds());
        about.show();
        const QStringList english = {"lblVersion=Version 1.1.0.3",
                                     "OvcURL2=Click here to Email VRX"};
        const QStringList spanish = {
            "lblVersion=Versi\u00f3n 1.1.0.3",
            "OvcURL2=Chasque aqu\u00ed para enviar por correo electr\u00f3nico VRX"};
        // The helper is given the box, the main window's dispatcher and the expected name=text
        // pairs for each language, and it compares the accessible names against them.
        CheckNamesFollowTheLanguage(&about, main.siLangDispatcher1, english, spanish);
    }

    void versionLineFollowsTheLanguage_data() {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("mailLink");
        // Column language is the index written to [Settings] LANGUAGE: 0 for English, 1 for
        // Spanish.
        QTest::newRow("English") << 0 << "Version 1.1.0.3"
                                 << "About"
                                 << "Click here to Email VRX";
        QTest::newRow("Spanish")
            << 1 << QString::fromUtf8("Versi\u00f3n 1.1.0.3") << "Sobre"
            << QString::fromUtf8("Chasque aqu\u00ed para enviar por correo electr\u00f3nico VRX");
    }
    void versionLineFollowsTheLanguage() {
        QFETCH(int, language);
        QFETCH(QString, version);
        QFETCH(QString, title);
        QFETCH(QString, mailLink);
        WindowTestEnv env;
        // The language comes only from settings read when the main window is built; the box, built
        // afterwards, shows it without being shown itself.
        env.writeSettings("[Settings]\nLANGUAGE=" + std::to_string(language) + "\n");
        TfrmVRXLink main;
        main.show();
        TfrmAbout about(&main, main.AboutNeeds());
        QCOMPARE(about.findChild<QLabel*>("lblVersion")->text(), version);
        QCOMPARE(about.windowTitle(), title);
        QCOMPARE(about.findChild<QLabel*>("OvcURL2")->text(), mailLink);
        QCOMPARE(about.findChild<QLabel*>("Label2")->text(),
                 QString("VRX Link for VELA Air Sampling Systems"));
        // Only for Spanish is every label's font family checked.
        if (language == 1)
            for (const QLabel* label : about.findChildren<QLabel*>())
                QVERIFY2(label->font().family() == "Tahoma", qPrintable(label->objectName()));
        // Every control named in the About translation table must exist in the box under that
        // object name, so a renamed widget fails here.
        for (const std::string& name : TableControlNames(MakeAboutTable()))
            QVERIFY2(about.findChild<QObject*>(QString::fromStdString(name)), name.c_str());
    }

    void escClosesAndOtherKeysDoNot() {
        WindowTestEnv env;
        TfrmVRXLink main;
        TfrmAbout about(&main, main.AboutNeeds());
        about.show();
        // Return and Ctrl+W must leave the box open; only the Escape below hides it.
        QTest::keyClick(&about, Qt::Key_Return);
        QTest::keyClick(&about, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(about.isVisible());
        QTest::keyClick(&about, Qt::Key_Escape);
        QVERIFY(!about.isVisible());
    }

    void themeColoursTheLowerPanelTitleAndLinks_data() {
        QTest::addColumn<int>("theme");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QColor>("text");
        // Theme 0 gives the teal panel with white text and theme 1 the blue panel with black text.
        QTest::newRow("Vela teal, white text")
            << 0 << ThemeColors(kThemeTeal).panel << QColor(Qt::white);
        QTest::newRow("Office blue, black text")
            << 1 << ThemeColors(kThemeBlue).panel << QColor(Qt::black);
    }
    void themeColoursTheLowerPanelTitleAndLinks() {
        QFETCH(int, theme);
        QFETCH(QColor, panel);
        QFETCH(QColor, text);
        WindowTestEnv env;
        // Set before the windows are built, since they take their colours when created.
        Config.Theme = theme;
        TfrmVRXLink main;
        TfrmAbout about(&main, main.AboutNeeds());
        // The lower panel's Window colour is the theme's panel colour; the form and its four
        // coloured labels share the theme's text colour.
        QCOMPARE(about.findChild<QWidget*>("pnlLower")->palette().color(QPalette::Window), panel);
        QCOMPARE(textColour(&about), text);
        QCOMPARE(textColour(about.findChild<QWidget*>("Label2")), text);
        QCOMPARE(textColour(about.findChild<QWidget*>("lblVersion")), text);
        QCOMPARE(textColour(about.findChild<QWidget*>("OvcURL1")), text);
        QCOMPARE(textColour(about.findChild<QWidget*>("OvcURL2")), text);
    }

    void unknownThemeLeavesTheDesignLook() {
        WindowTestEnv env;
        // 4 matches neither theme in the data rows, so the box keeps its design look: no filled
        // panel background and the application's text colour.
        Config.Theme = 4;
        TfrmVRXLink main;
        TfrmAbout about(&main, main.AboutNeeds());
        QVERIFY(!about.findChild<QWidget*>("pnlLower")->autoFillBackground());
        QCOMPARE(textColour(about.findChild<QWidget*>("Label2")),
                 QApplication::palette().color(QPalette::WindowText));
    }

    void linksTurnYellowUnderTheMouse() {
        WindowTestEnv env;
        // Theme 1 gives black link text, which is what the link must return to after the mouse
        // leaves.
        Config.Theme = 1;
        TfrmVRXLink main;
        TfrmAbout about(&main, main.AboutNeeds());
        about.show();
        auto* link = about.findChild<TUrlLabel*>("OvcURL1");
        // Synthetic enter and leave events are sent straight to the link, with no real mouse
        // movement. The point (2,2) is given in local, window and screen coordinates alike.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(link, &enter);
        QCOMPARE(textColour(link), QColor(255, 255, 0));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(link, &leave);
        QCOMPARE(textColour(link), QColor(Qt::black));
        // The underline is kept after the colour returns.
        QVERIFY(link->font().underline());
    }
};

// QTEST_MAIN supplies main() with a QApplication. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_MAIN(AboutBoxTest)
#include "AboutBoxTest.moc"
