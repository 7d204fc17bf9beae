// The command list: the unit's command vocabulary in a two-column grid, opened by the
// terminal from its Commands button. The operator finds a command by scrolling, by its
// first letter, or by what was typed in the terminal's command box (the preset), and hands
// it back with Use Command. English only; no language table.
#pragma once

#include "TalkCommands.h"

#include <QDialog>

#include <string>
#include <vector>

class QKeyEvent;
class QLabel;
class QPushButton;
class QTableWidget;

class TfrmTalkCmds : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTalkCmds(QWidget* owner);
    ~TfrmTalkCmds() override;

    // List factory-only rows too; set by the caller before the window is shown.
    bool FactoryMode = false;
    // On entry the preset (Windows-1252 bytes); on OK the chosen command, cut after its "=".
    std::string SelectedCmd;
    // On OK: the chosen command takes a value, to be typed after it.
    bool CmdNeedsValue = false;

    // Use Command: hands the current row back and closes with OK, unless the row is blank.
    void XiButton1Click();
    // The background of a data row (0 is the first command).
    QColor sgCmdsGetCellColor(int row) const;

    QTableWidget* sgCmds;
    QLabel* HTMLabel1;
    QPushButton* XiButton1;
    QPushButton* XiButton2;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void FormShow();
    bool sgCmdsKeyDown(QKeyEvent* event);
    bool sgCmdsKeyPress(QKeyEvent* event);
    void sgCmdsHeaderClick(int column);
    void showRows();
    void placeCursorOnPreset();
    std::vector<std::string> gridCommands() const;

    std::vector<TCmdType> m_rows; // in the grid's present order
    bool m_shown = false;
};
