// The about box: the program's name and version, the maker's address and its e-mail and web
// links. The main window opens it modally from a click on its status bar, handing it what it
// needs (TAboutNeeds) rather than itself.
#pragma once

#include "LangApply.h"

#include <QDialog>

class QKeyEvent;
class QLabel;
class TBanner;
class TKeyPreview;
class TUrlLabel;

// What the about box needs from the window that opens it: the language dispatcher it follows
// and the table whose dialog captions it uses.
struct TAboutNeeds {
    TsiLangDispatcher* Languages = nullptr;
    const TsiLang* DialogCaptions = nullptr;
};

class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    TfrmAbout(QWidget* parent, const TAboutNeeds& needs);
    ~TfrmAbout() override;

    // Colours the lower panel, the window's text, Label2 and the links for Config.Theme.
    void ApplyAboutTheme();

    TBanner* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* lblVersion;
    QLabel* Label3;
    TUrlLabel* OvcURL2;
    TUrlLabel* OvcURL1;

private:
    void buildWindow();
    void FormCreate();
    bool FormKeyDown(QKeyEvent* event);
    void showVersionLine();

    TWindowLang siLangLinked1;
    QWidget* m_lowerPanel = nullptr;
    TKeyPreview* m_keyPreview = nullptr;
};
