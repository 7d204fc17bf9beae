/*
 * Builds a captioned column of radio buttons in one button group, with each button's position as
 * its id, so index, id and order coincide.
 */
#include "RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <QVBoxLayout>

TRadioGroup::TRadioGroup(const char* name, const QString& caption, const QStringList& items,
                         QWidget* parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this)) {
    setObjectName(name);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 4, 10, 6);
    column->setSpacing(2);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], this);
        // Each button is named after the group and its index: a group named "kind" gets "kind_0",
        // "kind_1" and so on.
        button->setObjectName(QString("%1_%2").arg(name).arg(i));
        m_buttons->addButton(button, i);
        column->addWidget(button);
    }
    connect(m_buttons, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Only the button that becomes checked emits; the one unchecked by the same change does
        // not.
        if (checked)
            emit itemChosen(id);
    });
}

int TRadioGroup::ItemIndex() const {
    return m_buttons->checkedId();
}

void TRadioGroup::SetItemIndex(int index) {
    // An index with no button, such as -1, changes nothing, so it cannot clear the choice.
    if (QAbstractButton* button = m_buttons->button(index))
        button->setChecked(true);
}

QStringList TRadioGroup::Items() const {
    QStringList items;
    // Ids run from 0 without gaps, so the first missing id ends the list.
    for (int i = 0; m_buttons->button(i); ++i)
        items << m_buttons->button(i)->text();
    return items;
}

void TRadioGroup::SetItems(const QStringList& items) {
    // Texts beyond the buttons are ignored, buttons beyond the texts keep theirs, and the checked
    // button is untouched.
    for (int i = 0; i < items.size(); ++i)
        if (QAbstractButton* button = m_buttons->button(i))
            button->setText(items[i]);
}

QRadioButton* TRadioGroup::Button(int index) const {
    return qobject_cast<QRadioButton*>(m_buttons->button(index));
}
