// The Setup window: edits the settings record (job file naming, default job texts, language,
// data folder, serial port, colour theme) and saves it to the settings file. A language
// choice re-labels every open window at once; a theme choice recolours this window only.
// Leaving without saving puts the stored language back. Opened modally by the main window.
#pragma once

#include "LangApply.h"
#include "PortDescription.h"
#include "UnitFinder.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TCaptionPanel;
class TKeyPreview;

// What the Setup window needs from the window that opens it: the language dispatcher it
// follows (and switches while a language is tried), the table whose dialog captions it uses,
// and how to colour the opener again when a theme is tried or taken back.
struct TSetupNeeds {
    TsiLangDispatcher* Languages = nullptr;
    const TsiLang* DialogCaptions = nullptr;
    std::function<void()> ApplyTheme;
};

class TfrmVRXConfig : public QDialog {
    Q_OBJECT
public:
    // listComPorts gives the machine's serial port names, one "COMn" a line; an empty
    // function gives none. It is asked again while the window is open, so an adapter plugged
    // in or out shows. describePort tells what is behind a port number, for the port list's
    // items and the line beside the list; without it both name the port only.
    // findUnits searches the ports for a unit when the person asks for it with "Find unit";
    // without it the button is disabled.
    TfrmVRXConfig(QWidget* parent, const TSetupNeeds& needs,
                  std::function<std::string()> listComPorts,
                  std::function<TPortDescription(int port)> describePort = {},
                  std::function<std::vector<TUnitProbe>()> findUnits = {});
    ~TfrmVRXConfig() override;

    // Some control was edited since the controls were filled.
    bool Changed = false;

    void LoadControls();
    void StoreControls();
    void SetTheme(int theme);

    void btnBrowseClick();
    void btnFindUnitClick();
    void btnSaveClick();
    void btnCancelClick();

    TCaptionPanel* pnlJobFileName;
    TCaptionPanel* pnlDefaultValues;
    TCaptionPanel* pnlSystemSettings;
    QLineEdit* edtJobFilePrefix;
    QComboBox* cbJobFileBase;
    QComboBox* cbJobFileSuffix;
    QLineEdit* edtJobCode;
    QLineEdit* edtSiteName;
    QLineEdit* edtStationCode;
    QLineEdit* edtOperators;
    QLineEdit* edtUser1;
    QLineEdit* edtUser2;
    QComboBox* cbLang;
    QLineEdit* edtDir;
    QPushButton* btnBrowse;
    QComboBox* cbPort;
    QLabel* lblPortInfo;
    QPushButton* btnFindUnit;
    QComboBox* cbTheme;
    QPushButton* AdvSmoothButton1;
    QPushButton* AdvSmoothButton2;
    QPushButton* AdvSmoothButton3;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    void buildJobFileNamePanel();
    void buildDefaultValuesPanel();
    void buildSystemSettingsPanel();
    void FormCreate(const std::function<std::string()>& listComPorts);
    void FormShow();
    bool FormClose();
    bool FormKeyDown(QKeyEvent* event);
    void edtJobFilePrefixChange();
    void cbLangChange(int index);
    void cbThemeChange(int index);
    void cbPortChange();
    void siLangLinked1ChangeLanguage();
    void setPanelCaptions();
    void selectConfiguredPort();
    void selectPort(int port);
    void fillPortList(const std::vector<std::string>& names);
    void refreshPortList();
    std::string selectedPort() const;
    bool askToSaveOnLeaving();
    bool storeAndSave();
    bool entriesCanBeStored();
    void refuse(const std::string& messageKey);
    void applyStoredLanguageAndTheme();
    std::string text(const char* key) const { return siLangLinked1.GetTextOrDefault(key); }

    TSetupNeeds m_needs;
    TWindowLang siLangLinked1;
    TKeyPreview* m_keyPreview = nullptr;
    bool m_shown = false;
    std::function<TPortDescription(int port)> m_describePort;
    std::function<std::string()> m_listComPorts;
    std::function<std::vector<TUnitProbe>()> m_findUnits;
    std::vector<std::string> m_portNames; // as last listed
    QTimer* m_portWatch = nullptr;
};
