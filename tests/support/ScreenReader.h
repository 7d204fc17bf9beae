// What a screen reader is told about a window's controls, read through Qt's accessibility
// interface as assistive technology reads it.
#pragma once

#include "siLang.h"

#include <QAccessible>
#include <QStringList>
#include <QTest>
#include <QWidget>

// The accessible name of a widget.
inline QString ScreenReaderName(QWidget* widget) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(widget);
    return reader ? reader->text(QAccessible::Name) : QString("<no accessible interface>");
}

// The accessible name of one cell of a grid or list.
inline QString ScreenReaderCellName(QWidget* view, int row, int column) {
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(view);
    QAccessibleTableInterface* table = reader ? reader->tableInterface() : nullptr;
    QAccessibleInterface* cell = table ? table->cellAt(row, column) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QString("<no cell>");
}

// For a table of "objectName=name" entries, the same entries with the names the window's
// controls really have, to compare with the table.
inline QStringList ScreenReaderNames(const QWidget* window, const QStringList& expected) {
    QStringList read;
    for (const QString& entry : expected) {
        const QString name = entry.section('=', 0, 0);
        QWidget* control = window->findChild<QWidget*>(name);
        read << name + "=" + (control ? ScreenReaderName(control) : QString("<missing>"));
    }
    return read;
}

// The window's names read in English, in Spanish once the dispatcher switches, and in
// English again after switching back.
inline void CheckNamesFollowTheLanguage(const QWidget* window, TsiLangDispatcher& dispatcher,
                                        const QStringList& english, const QStringList& spanish) {
    QCOMPARE(ScreenReaderNames(window, english), english);
    dispatcher.SetActiveLanguage(kLanguageSpanish);
    QCOMPARE(ScreenReaderNames(window, spanish), spanish);
    dispatcher.SetActiveLanguage(kLanguageEnglish);
    QCOMPARE(ScreenReaderNames(window, english), english);
}
