// A date box that takes an ISO date as typed ("2023-01-01"). A date box moves on to the next
// part of the date by itself once a part is typed whole (the year's four digits), so the "-"
// typed next would skip a part and the month typed would land in the day ("2023-11-01").
// Here a "-" typed right after the box moved on by itself is taken as that move.
#pragma once

#include <QDateEdit>

class TIsoDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TIsoDateEdit(const QDate& date, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // The last key typed a part whole and the box moved on to the next part.
    bool m_movedOn = false;
};
