// What a screen reader announces for the fields and value cells of a window: a field is
// announced with its caption, a value cell with its row and column captions and its value.
// Both follow the captions' texts, so a language switch re-names them at once.
#pragma once

#include <QString>
#include <QStringList>
#include <QTableWidgetItem>

#include <initializer_list>

class QLabel;
class QWidget;

// The caption becomes the field's buddy; the field's accessible name is the caption's text.
void AnnounceWithCaption(QLabel* caption, QWidget* field);

// A field read with more than one caption ("Run Length Hrs"): its accessible name is their
// texts. Qt reads a single buddy only, so the name is set here and set again by
// RenameCaptionedFields whenever a language table has re-labelled the window.
void AnnounceWithCaptions(QWidget* field, std::initializer_list<const QLabel*> captions);
void RenameCaptionedFields(QWidget* window);

// The cell's accessible name is its captions' texts (a trailing ":" dropped), then ": " and
// the value it shows ("BP Max: 760.2"); only the captions while it is empty.
void AnnounceCellWithCaptions(QLabel* cell, std::initializer_list<const QLabel*> captions);

// The name AnnounceCellWithCaptions gives: exposed for the accessibility interface.
QString CaptionedCellName(const QLabel* cell);

// The rule every name here follows: the caption texts, trimmed and joined by blanks, then
// ": " and the trimmed value; only the captions while the value is empty.
QString CaptionedName(const QStringList& captions, const QString& value);

// A grid cell read as a value cell: the row's caption (the text of the row's cell in the
// caption column), the column's header and the cell's text ("FlowCal Current Value: 1.025").
// A cell of the caption column itself is read with its header ("Parameter: FlowCal"). The
// name is made when a screen reader asks, so it always matches what the grid shows.
class TCaptionedGridItem : public QTableWidgetItem {
public:
    explicit TCaptionedGridItem(int captionColumn);

    // The row and column captions without the value ("FlowCal New Value"): the name of an
    // editor opened in the cell.
    QString Captions() const;
    QVariant data(int role) const override;

private:
    QStringList captionTexts() const;

    int m_captionColumn;
};
