/*
 * A yyyy-MM-dd date box that swallows one separator typed right after a digit moved it on to its
 * next part.
 */
#include "IsoDateEdit.h"

#include <QKeyEvent>

TIsoDateEdit::TIsoDateEdit(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
    setDisplayFormat("yyyy-MM-dd");
}

void TIsoDateEdit::focusInEvent(QFocusEvent* event) {
    m_movedOn = false;
    QDateEdit::focusInEvent(event);
}

void TIsoDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    const bool separator = text == "-" || text == "/" || text == ".";
    if (separator && m_movedOn) {
        m_movedOn = false;
        event->accept();
        return;
    }
    const Section before = currentSection();
    QDateEdit::keyPressEvent(event);
    // Typing "2023" moves from year to month on the "3", which sets the flag, so the "-" typed
    // next is swallowed.
    m_movedOn = text.size() == 1 && text[0].isDigit() && currentSection() != before;
}
