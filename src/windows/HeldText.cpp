/*
 * Removes the characters Windows-1252 cannot hold from line fields and plain-text fields as their
 * text changes, then reports them. Both kinds of field take one path: list the lacking characters,
 * rebuild the text without them, set it back, move the cursor left by the number of code units
 * removed, and call the callback.
 */
#include "HeldText.h"

#include "Cp1252.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringView>
#include <QTextBlock>

#include <algorithm>

namespace {
// `text` without the characters of `refused`.
QString without(const QString& text, const QString& refused) {
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate with a unit after it is taken as a pair, so a character beyond the
        // 16-bit range is kept or dropped whole.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QStringView character = QStringView(text).mid(i, length);
        if (!refused.contains(character))
            kept += character;
        i += length;
    }
    return kept;
}
} // namespace

QString CharactersOutsideCp1252(const QString& text) {
    QString refused;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        // Each character is tested alone, as UTF-8; a repeat is listed once.
        if (!FitsCp1252(character.toStdString()) && !refused.contains(character))
            refused += character;
        i += length;
    }
    return refused;
}

void HoldOnlyCp1252(QLineEdit* field, std::function<void(const QString& refused)> refused) {
    // textEdited fires for typing and pasting but not for setText, so putting the text back does
    // not run this again.
    QObject::connect(field, &QLineEdit::textEdited, field,
                     [field, refused = std::move(refused)](const QString& text) {
                         const QString lacking = CharactersOutsideCp1252(text);
                         if (lacking.isEmpty())
                             return;
                         const int cursor = field->cursorPosition();
                         const QString kept = without(text, lacking);
                         field->setText(kept);
                         // With the cursor at 3 after "a" and one character of two code units, the
                         // text becomes "a" and the cursor moves to 1 (3 - 2); it never goes below
                         // 0.
                         field->setCursorPosition(
                             std::max(0, cursor - int(text.size() - kept.size())));
                         refused(lacking);
                     });
}

void HoldOnlyCp1252(QPlainTextEdit* field, std::function<void(const QString& refused)> refused) {
    // setPlainText fires textChanged again; that second run finds nothing lacking and returns.
    QObject::connect(field, &QPlainTextEdit::textChanged, field,
                     [field, refused = std::move(refused)] {
                         const QString text = field->toPlainText();
                         const QString lacking = CharactersOutsideCp1252(text);
                         if (lacking.isEmpty())
                             return;
                         QTextCursor cursor = field->textCursor();
                         const int position = cursor.position();
                         const QString kept = without(text, lacking);
                         field->setPlainText(kept);
                         // The cursor is fetched again because setPlainText replaced the text the
                         // old cursor pointed into.
                         cursor = field->textCursor();
                         cursor.setPosition(std::max(0, position - int(text.size() - kept.size())));
                         field->setTextCursor(cursor);
                         refused(lacking);
                     });
}
