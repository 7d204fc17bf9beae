/*
 * Gives fields and value cells screen-reader names built from their caption labels. The captions
 * live in a TCaptions object parented to the field or cell, so they are found again among its
 * children and are deleted with it. A field gets a fixed accessible name, set again by
 * RenameCaptionedFields; a captioned QLabel cell gets an interface from a factory installed on
 * first use, which builds the name each time it is asked. Grid items build theirs in data(), and
 * every name goes through CaptionedName.
 */
#include "AccessibleNames.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>
#include <QTableWidget>

namespace {
// The captions of a value cell or a field, kept as a child of it so they go with it.
class TCaptions : public QObject {
public:
    TCaptions(QWidget* owner, std::initializer_list<const QLabel*> captions) : QObject(owner) {
        for (const QLabel* caption : captions)
            list.push_back(caption);
    }
    QStringList texts() const;

    // Guarded pointers: a caption deleted before its owner becomes null and texts() skips it.
    QList<QPointer<const QLabel>> list;
};

// The first TCaptions child wins; null when the object was never given captions.
const TCaptions* captionsOf(const QObject* owner) {
    for (const QObject* child : owner->children())
        if (auto* captions = dynamic_cast<const TCaptions*>(child))
            return captions;
    return nullptr;
}

// "&Run Length:" becomes "Run Length": the ampersands and one trailing colon go, and so do the
// blanks around them.
QString captionText(const QLabel* caption) {
    QString text = caption->text().trimmed();
    text.remove('&');
    if (text.endsWith(':'))
        text.chop(1);
    return text.trimmed();
}

QStringList TCaptions::texts() const {
    QStringList texts;
    for (const QPointer<const QLabel>& caption : list)
        if (caption)
            texts << captionText(caption);
    return texts;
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

// Only QLabel objects that carry captions get this interface; returning null lets Qt use its usual
// interface for everything else.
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

void AnnounceWithCaptions(QWidget* field, std::initializer_list<const QLabel*> captions) {
    const auto* kept = new TCaptions(field, captions);
    field->setAccessibleName(CaptionedName(kept->texts(), {}));
}

void RenameCaptionedFields(QWidget* window) {
    // Value cells are left out: their names are made when a screen reader asks.
    for (QWidget* field : window->findChildren<QWidget*>()) {
        const TCaptions* captions = captionsOf(field);
        if (captions && !qobject_cast<QLabel*>(field))
            field->setAccessibleName(CaptionedName(captions->texts(), {}));
    }
}

void AnnounceCellWithCaptions(QLabel* cell, std::initializer_list<const QLabel*> captions) {
    // The factory is installed on the first call only, before any captioned cell can be asked for
    // its name; later calls only attach captions.
    static const bool installed = [] {
        QAccessible::installFactory(captionedCellFactory);
        return true;
    }();
    (void)installed;
    new TCaptions(cell, captions);
}

QString CaptionedCellName(const QLabel* cell) {
    const TCaptions* captions = captionsOf(cell);
    return CaptionedName(captions ? captions->texts() : QStringList(), cell->text());
}

// Blank captions are dropped: {" BP ", "", "Max"} with " 760.2 " gives "BP Max: 760.2", and with
// an empty value gives "BP Max".
QString CaptionedName(const QStringList& captions, const QString& value) {
    QStringList parts;
    for (const QString& caption : captions)
        if (!caption.trimmed().isEmpty())
            parts << caption.trimmed();
    const QString shown = value.trimmed();
    return shown.isEmpty() ? parts.join(' ') : parts.join(' ') + ": " + shown;
}

TCaptionedGridItem::TCaptionedGridItem(int captionColumn)
    : QTableWidgetItem(QTableWidgetItem::UserType), m_captionColumn(captionColumn) {}

QStringList TCaptionedGridItem::captionTexts() const {
    QStringList texts;
    const QTableWidget* grid = tableWidget();
    if (!grid)
        return texts;
    // With caption column 0, a cell in column 2 reads the row's column-0 text and then column 2's
    // header; a cell in column 0 skips the first step, so its own text is not read twice.
    if (column() != m_captionColumn)
        if (const QTableWidgetItem* rowCaption = grid->item(row(), m_captionColumn))
            texts << rowCaption->text();
    if (const QTableWidgetItem* header = grid->horizontalHeaderItem(column()))
        texts << header->text();
    return texts;
}

QString TCaptionedGridItem::Captions() const {
    return CaptionedName(captionTexts(), {});
}

QVariant TCaptionedGridItem::data(int role) const {
    // Outside a table there are no captions, so the base item's stored data for the role is
    // returned.
    if (role == Qt::AccessibleTextRole && tableWidget())
        return CaptionedName(captionTexts(), text());
    return QTableWidgetItem::data(role);
}
