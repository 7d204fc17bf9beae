// Keeps message boxes within the screen: a path or another long run of text without spaces
// cannot be wrapped by a label, so it is cut in the middle ("/home/lab/…/Jobs/J-17.VLA"),
// where the folders are, keeping the start and the file's name. Labels so cut show the whole
// text as their tool tip.
#pragma once

#include <QString>

class QFontMetrics;
class QLabel;
class QWidget;

// The widest a message box may be on the screen `near` is on (the primary screen without one).
int LargestBoxWidth(const QWidget* near);

// The text with every run without spaces that is wider than `width` pixels cut in the middle
// with "…" to that width; other runs and the line breaks stay as they are.
QString ElideLongWords(const QString& text, const QFontMetrics& metrics, int width);

// Cuts the label's long runs to `width` as ElideLongWords does, with the whole text as its
// tool tip when anything was cut.
void FitLabelToWidth(QLabel* label, int width);
