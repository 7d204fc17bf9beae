// The job's notes editor. Notes can hold a line of many thousand characters without a blank
// (a pasted log, a file from elsewhere). Wrapping such a line at word boundaries makes the
// text layout look for a boundary again and again and freezes the window for many seconds;
// wrapping it anywhere lays it out in one pass. So the editor wraps anywhere while its text
// holds such a word, and at word boundaries otherwise. The mode is chosen before new text is
// laid out: when notes are shown and when text is pasted or dropped.
#pragma once

#include <QPlainTextEdit>

// A run of this many characters without a blank makes the editor wrap anywhere.
inline constexpr int kLongestWordWrappedAtBoundaries = 500;

class TNotesEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TNotesEdit(QWidget* parent = nullptr);

    void SetNotes(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;

private:
    void wrapAnywhere(bool longWord);
};
