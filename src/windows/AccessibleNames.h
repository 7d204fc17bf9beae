// What a screen reader announces for the fields and value cells of a window: a field is
// announced with its caption, a value cell with its row and column captions and its value.
// Both follow the captions' texts, so a language switch re-names them at once.
#pragma once

#include <QString>

#include <initializer_list>

class QLabel;
class QWidget;

// The caption becomes the field's buddy; the field's accessible name is the caption's text.
void AnnounceWithCaption(QLabel* caption, QWidget* field);

// The cell's accessible name is its captions' texts (a trailing ":" dropped), then ": " and
// the value it shows ("BP Max: 760.2"); only the captions while it is empty.
void AnnounceCellWithCaptions(QLabel* cell, std::initializer_list<const QLabel*> captions);

// The name AnnounceCellWithCaptions gives: exposed for the accessibility interface.
QString CaptionedCellName(const QLabel* cell);
