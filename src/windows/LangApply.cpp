/*
 * Applies a window's language table to its controls and keeps the table linked to the language
 * dispatcher while the window lives. ApplyLangTable makes four passes over the table's entries,
 * for captions, hints, fonts and then list entries, finds each named control under the window and
 * sets the matching property. TWindowLang installs that as the table's OnApply callback,
 * optionally followed by a recompose step, and links or unlinks the table with the dispatcher. The
 * callback keeps the window pointer, so Link should come once the controls exist, and the
 * destructor's unlink ends its use.
 */
#include "LangApply.h"

#include "AccessibleNames.h"
#include "QtText.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

namespace {
// A name equal to the table's window class or to the window's own objectName means the window
// itself; any other name is looked up by objectName among all descendants, giving null when none
// matches.
QObject* findControl(QWidget* window, const TsiLang& table, const std::string& name) {
    if (name == table.WindowClass() || window->objectName() == FromUtf8(name))
        return window;
    return window->findChild<QObject*>(FromUtf8(name));
}

void setCaption(QWidget* window, QObject* control, const QString& text) {
    // The window's caption is its title, set only when it differs from the current one.
    if (control == window) {
        if (window->windowTitle() != text)
            window->setWindowTitle(text);
    } else if (auto* action = qobject_cast<QAction*>(control)) {
        action->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(control)) {
        group->setTitle(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        // A control of any other type keeps its text.
        edit->setText(text);
    }
}

// An action is not a widget and keeps its own tool tip, so it needs a branch of its own; any other
// object is ignored.
void setHint(QObject* control, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(control))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(control))
        widget->setToolTip(text);
}

void setFontFamily(QObject* control, const QString& family) {
    auto* widget = qobject_cast<QWidget*>(control);
    // A non-widget, or a widget already using that family, is left as it is, so setFont is not
    // called on every re-labelling.
    if (!widget || widget->font().family() == family)
        return;
    QFont font = widget->font();
    font.setFamily(family);
    widget->setFont(font);
}

// Replaces list items and keeps the selected position.
void setItems(QObject* control, const QStringList& items) {
    if (auto* combo = qobject_cast<QComboBox*>(control)) {
        const int selected = combo->currentIndex();
        // Only as many entries as both the control and the new texts hold are renamed: with 3
        // items and 5 texts, texts 4 and 5 are dropped; with 5 items and 3 texts, items 4 and 5
        // keep their old text.
        for (int i = 0; i < items.size() && i < combo->count(); ++i)
            combo->setItemText(i, items[i]);
        combo->setCurrentIndex(selected);
    } else if (auto* list = qobject_cast<QListWidget*>(control)) {
        const int selected = list->currentRow();
        for (int i = 0; i < items.size() && i < list->count(); ++i)
            list->item(i)->setText(items[i]);
        list->setCurrentRow(selected);
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label gets all the texts joined with nothing between them.
        label->setText(items.join(""));
    } else if (control) {
        // Any other control takes the texts through its "items" property, as a TRadioGroup does; a
        // null control from findControl is skipped.
        control->setProperty("items", items);
    }
}
} // namespace

void ApplyLangTable(QWidget* window, const TsiLang& table, int language) {
    // One full pass over the entries per kind, in this order, so every caption is set before any
    // hint, font or list entry.
    for (TLangKind kind :
         {TLangKind::Caption, TLangKind::Hint, TLangKind::Font, TLangKind::MultiLine}) {
        for (const TLangEntry& entry : table.Entries()) {
            if (entry.kind != kind)
                continue;
            const std::string& text = TsiLang::TextIn(entry, language);
            // An entry with no text in the chosen language leaves its control as it is.
            if (text.empty())
                continue;
            if (kind == TLangKind::MultiLine) {
                // A list entry's key names its control before the first dot: "list.Items" gives
                // "list"; a key without a dot is used whole.
                const std::string name = entry.key.substr(0, entry.key.find('.'));
                QStringList items;
                for (const std::string& item : ParseCommaList(text))
                    items << FromUtf8(item);
                setItems(findControl(window, table, name), items);
                continue;
            }
            QObject* control = findControl(window, table, entry.key);
            if (!control)
                continue;
            if (kind == TLangKind::Caption)
                setCaption(window, control, FromUtf8(text));
            else if (kind == TLangKind::Hint)
                setHint(control, FromUtf8(text));
            else
                setFontFamily(control, FromUtf8(text));
        }
    }
    // Fields read with several captions take the captions' new texts.
    RenameCaptionedFields(window);
}

TWindowLang::TWindowLang(QWidget* window, TsiLang table, TsiLangDispatcher& dispatcher)
    : m_window(window), m_table(std::move(table)), m_dispatcher(dispatcher) {
    // Until AfterApply replaces it, a language switch only re-labels the controls.
    m_table.OnApply = [window](const TsiLang& t, int language) {
        ApplyLangTable(window, t, language);
    };
}

void TWindowLang::AfterApply(std::function<void()> recompose) {
    // Replaces the callback rather than adding to it, so a second call drops the first recompose
    // step.
    m_table.OnApply = [window = m_window, recompose = std::move(recompose)](const TsiLang& t,
                                                                            int language) {
        ApplyLangTable(window, t, language);
        // Runs after re-labelling, so the composed texts can use the new language.
        recompose();
    };
}

TWindowLang::~TWindowLang() {
    // Unlinking keeps the dispatcher from calling OnApply, and with it the window pointer, after
    // this object is gone.
    m_dispatcher.Unlink(&m_table);
}

void TWindowLang::Link() {
    // The dispatcher keeps the member table's address; TWindowLang can be neither copied nor
    // moved, so that address stays valid until the destructor unlinks it.
    m_dispatcher.Link(&m_table);
}
