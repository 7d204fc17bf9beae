/*
 * Chooses between wrapping anywhere and wrapping at word boundaries by scanning the text for a run
 * of non-blank characters at least kLongestWordWrappedAtBoundaries long.
 */
#include "NotesEdit.h"

#include <QMimeData>
#include <QTextOption>

namespace {
bool holdsLongWord(const QString& text) {
    int run = 0;
    for (const QChar c : text) {
        // Any whitespace restarts the count, and the scan stops at the first run that reaches the
        // limit.
        run = c.isSpace() ? 0 : run + 1;
        if (run >= kLongestWordWrappedAtBoundaries)
            return true;
    }
    return false;
}
} // namespace

TNotesEdit::TNotesEdit(QWidget* parent) : QPlainTextEdit(parent) {
    // Typing can grow a word past the limit too; checked after each change.
    connect(this, &QPlainTextEdit::textChanged, this,
            [this] { wrapAnywhere(holdsLongWord(toPlainText())); });
}

void TNotesEdit::SetNotes(const QString& text) {
    wrapAnywhere(holdsLongWord(text));
    setPlainText(text);
}

void TNotesEdit::insertFromMimeData(const QMimeData* source) {
    // Both the incoming and the present text are checked, since either can hold the long run.
    if (source->hasText())
        wrapAnywhere(holdsLongWord(source->text()) || holdsLongWord(toPlainText()));
    QPlainTextEdit::insertFromMimeData(source);
}

void TNotesEdit::wrapAnywhere(bool longWord) {
    const QTextOption::WrapMode mode =
        longWord ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}
