#include "AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QStringList>

namespace {
// The captions of a value cell, kept as a child of the cell so they go with it.
class TCellCaptions : public QObject {
public:
    TCellCaptions(QLabel* cell, std::initializer_list<const QLabel*> captions) : QObject(cell) {
        for (const QLabel* caption : captions)
            list.push_back(caption);
    }
    QList<QPointer<const QLabel>> list;
};

const TCellCaptions* captionsOf(const QObject* cell) {
    for (const QObject* child : cell->children())
        if (auto* captions = dynamic_cast<const TCellCaptions*>(child))
            return captions;
    return nullptr;
}

QString captionText(const QLabel* caption) {
    QString text = caption->text().trimmed();
    text.remove('&');
    if (text.endsWith(':'))
        text.chop(1);
    return text.trimmed();
}

// A value cell: read-only text whose name carries its captions.
class TCaptionedCell : public QAccessibleWidget {
public:
    explicit TCaptionedCell(QWidget* cell) : QAccessibleWidget(cell, QAccessible::StaticText) {}
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name)
            return CaptionedCellName(static_cast<const QLabel*>(widget()));
        if (t == QAccessible::Value)
            return static_cast<const QLabel*>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* captionedCellFactory(const QString& className, QObject* object) {
    auto* label = qobject_cast<QLabel*>(object);
    if (className != "QLabel" || !label || !captionsOf(label))
        return nullptr;
    return new TCaptionedCell(label);
}
} // namespace

void AnnounceWithCaption(QLabel* caption, QWidget* field) {
    caption->setBuddy(field);
}

void AnnounceCellWithCaptions(QLabel* cell, std::initializer_list<const QLabel*> captions) {
    static const bool installed = [] {
        QAccessible::installFactory(captionedCellFactory);
        return true;
    }();
    (void)installed;
    new TCellCaptions(cell, captions);
}

QString CaptionedCellName(const QLabel* cell) {
    QStringList parts;
    if (const TCellCaptions* captions = captionsOf(cell))
        for (const QPointer<const QLabel>& caption : captions->list)
            if (caption && !captionText(caption).isEmpty())
                parts << captionText(caption);
    const QString value = cell->text().trimmed();
    return value.isEmpty() ? parts.join(' ') : parts.join(' ') + ": " + value;
}
