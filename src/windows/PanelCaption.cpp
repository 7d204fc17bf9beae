#include "PanelCaption.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>

#include <cmath>

TPanelCaption::TPanelCaption(QWidget* parent) : QLabel(parent) {
    // The label keeps the HTML as its text but never lays it out itself.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
}

void TPanelCaption::SetHtml(const QString& html) {
    setText(html);
    // What a screen reader says: the text without its markup, as it reads any label.
    QTextDocument plain;
    plain.setHtml(html);
    setAccessibleName(plain.toPlainText());
}

const QTextDocument& TPanelCaption::laidOut(int width) const {
    if (!m_document || m_laidOutHtml != text() || m_laidOutFont != font() ||
        m_laidOutWidth != width) {
        m_document = std::make_unique<QTextDocument>();
        m_document->setUndoRedoEnabled(false);
        m_document->setDocumentMargin(0);
        QTextOption option = m_document->defaultTextOption();
        option.setWrapMode(QTextOption::WordWrap);
        m_document->setDefaultTextOption(option);
        m_document->setDefaultFont(font());
        m_document->setHtml(text());
        m_document->setTextWidth(width);
        m_laidOutHtml = text();
        m_laidOutFont = font();
        m_laidOutWidth = width;
    }
    return *m_document;
}

int TPanelCaption::heightForWidth(int width) const {
    return int(std::ceil(laidOut(width).size().height()));
}

void TPanelCaption::paintEvent(QPaintEvent*) {
    const QTextDocument& document = laidOut(width());
    QPainter painter(this);
    // Centred upright on a whole pixel, as a label places its text.
    const qreal top = std::floor(std::max((height() - document.size().height()) / 2, qreal(0)));
    painter.translate(0, top);
    painter.setClipRect(QRectF(0, 0, width(), height() - top));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(foregroundRole()));
    document.documentLayout()->draw(&painter, context);
}
