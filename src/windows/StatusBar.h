// The main window's status bar: three text panels (port, maker line, version); a click
// anywhere on it opens the about box. The port and version panels are as wide as their
// texts; the maker line takes the rest and wraps onto a second line rather than being cut,
// the bar growing as tall as its lines need (heightChanged tells the window to make room).
#pragma once

#include <QWidget>

class QLabel;

class TStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    void SetPanelText(int panel, const QString& text);
    QString PanelText(int panel) const;
    void ApplyTheme(int theme);

signals:
    void clicked();
    void heightChanged();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void placePanels();

    QLabel* m_panels[3];
};
