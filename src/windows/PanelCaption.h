// A command panel's caption: HTML laid out once for its font and width and painted from that
// layout. A rich-text QLabel lays its text out again for every size question and every
// paint, a dozen times per caption before the main window first shows; this one keeps the
// label's interface (text(), fonts set by language, a screen reader's name without markup).
#pragma once

#include <QLabel>
#include <QTextDocument>

#include <memory>

class TPanelCaption : public QLabel {
    Q_OBJECT
public:
    explicit TPanelCaption(QWidget* parent = nullptr);

    void SetHtml(const QString& html);
    // The height the caption needs at that width with its present font.
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the text out again only when the text, the font or the width changed.
    const QTextDocument& laidOut(int width) const;

    // Made afresh for each layout: a document that already has a layout lays itself out
    // again at every change of font, text or width.
    mutable std::unique_ptr<QTextDocument> m_document;
    mutable QString m_laidOutHtml;
    mutable QFont m_laidOutFont;
    mutable int m_laidOutWidth = -1;
};
