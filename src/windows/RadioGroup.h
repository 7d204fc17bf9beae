// A captioned group of radio buttons that offers one choice by index, none chosen at first.
// Its entries can be replaced (a language switch sets the "items" property) without losing
// the choice.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QRadioButton;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QStringList items READ Items WRITE SetItems)
public:
    TRadioGroup(const char* name, const QString& caption, const QStringList& items,
                QWidget* parent = nullptr);

    // The chosen entry, -1 for none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    QStringList Items() const;
    void SetItems(const QStringList& items);
    QRadioButton* Button(int index) const;

signals:
    // An entry became the chosen one, by a click, a key or SetItemIndex.
    void itemChosen(int index);

private:
    QButtonGroup* m_buttons;
};
