/*
 * Shows a job record's history in a window of its own. The first row is the download, when the
 * record has an origin, and one row follows for each amendment. Fill can be called again: it
 * clears the list and takes every caption afresh from the text lookup, so a language switch
 * applies at the next fill. Field keys become captions through the function passed in.
 */
#include "JobHistoryView.h"

#include "EditStamp.h"
#include "JobHistory.h"
#include "QtText.h"

#include <QHeaderView>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// A value on one row: the notes' line breaks shown as a return mark.
QString shownValue(const std::string& value) {
    // Multi-line notes stay on one row: a line break shows as " ↵ ".
    return FromBytes(value).replace('\n', QString::fromUtf8(" \u21B5 "));
}

// The login as recorded, with the account's full name where this computer knows one.
QString who(const std::string& login) {
    // An empty login is shown as it is, with no full name added.
    QString shown = FromBytes(login);
    if (const std::string full = AccountFullName(ToUtf8(shown)); !login.empty() && !full.empty())
        shown += " (" + FromUtf8(full) + ")";
    return shown;
}
} // namespace

TJobHistoryView::TJobHistoryView(QWidget* owner, std::function<std::string(std::string_view)> text,
                                 std::function<QString(const std::string&)> fieldCaption)
    : QWidget(owner, Qt::Window), m_text(std::move(text)), m_fieldCaption(std::move(fieldCaption)) {
    setObjectName("frmJobHistory");
    resize(760, 320);
    lvHistory = new QTreeWidget(this);
    lvHistory->setObjectName("lvHistory");
    lvHistory->setRootIsDecorated(false);
    lvHistory->setAlternatingRowColors(true);
    btnHistoryClose = new QPushButton(this);
    btnHistoryClose->setObjectName("btnHistoryClose");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lvHistory);
    layout->addWidget(btnHistoryClose, 0, Qt::AlignRight);
    connect(btnHistoryClose, &QPushButton::clicked, this, &QWidget::close);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

void TJobHistoryView::Fill(const JobRecord& record) {
    const auto t = [this](std::string_view key) { return FromUtf8(m_text(key)); };
    setWindowTitle(t("rsHistTitle"));
    btnHistoryClose->setText(t("rsHistClose"));
    lvHistory->setHeaderLabels({t("rsHistWhen"), t("rsHistWho"), t("rsHistWhat"), t("rsHistField"),
                                t("rsHistOld"), t("rsHistNew")});
    lvHistory->clear();
    if (const auto origin = JobOrigin(record)) {
        // The download row puts where the job came from in the new-value column, and adds the port
        // and device only when a port was recorded.
        QString where = FromBytes(origin->Host) + ", VRX Link " + FromBytes(origin->Program);
        if (!origin->Port.empty())
            where += ", " + FromBytes(origin->Port) + " (" + FromBytes(origin->Device) + ")";
        lvHistory->addTopLevelItem(
            new QTreeWidgetItem({FromBytes(origin->Stamp.When), who(origin->Stamp.Login),
                                 t("rsHistDownloaded"), QString(), QString(), where}));
    }
    for (const TAmendment& a : JobAmendments(record)) {
        // Entries, changes and damage each have their own text; any other kind counts as an
        // outside change, named with its field when it has one.
        const char* what = a.Kind == TAmendmentKind::Entry    ? "rsHistEntered"
                           : a.Kind == TAmendmentKind::Change ? "rsHistAmended"
                           : a.Kind == TAmendmentKind::Damaged
                               ? "rsHistDamaged"
                               : (a.Field.empty() ? "rsHistOutside" : "rsHistChangedOutside");
        lvHistory->addTopLevelItem(
            new QTreeWidgetItem({FromBytes(a.Stamp.When), who(a.Stamp.Login), t(what),
                                 a.Field.empty() ? QString() : m_fieldCaption(a.Field),
                                 shownValue(a.Old), shownValue(a.New)}));
    }
    // Widths are set after all the rows exist, so they fit the longest text.
    for (int column = 0; column < lvHistory->columnCount(); ++column)
        lvHistory->resizeColumnToContents(column);
    // The first row becomes current, so keyboard users start on it.
    if (lvHistory->topLevelItemCount() > 0)
        lvHistory->setCurrentItem(lvHistory->topLevelItem(0));
}
