/*
 * Cuts each line edit's text at its first line break, whenever its text changes.
 */
#include "OneLineFields.h"

#include <QLineEdit>
#include <QRegularExpression>

void KeepOneLine(QLineEdit* field) {
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString& text) {
        static const QRegularExpression lineBreak("[\r\n\u2028\u2029]");
        const qsizetype at = text.indexOf(lineBreak);
        // Setting the cut text raises textChanged again; that text holds no break, so the chain
        // stops.
        if (at >= 0)
            field->setText(text.left(at));
    });
}

void KeepFieldsOnOneLine(QWidget* window) {
    for (QLineEdit* field : window->findChildren<QLineEdit*>())
        KeepOneLine(field);
}
