// The job window's History view: the record's origin (where and by whom it was downloaded)
// and every entry and amendment its saves recorded, oldest first, one row each. It shows
// what the record holds when it is filled; the job window fills it again after each save.
#pragma once

#include "JobRecord.h"

#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QPushButton;
class QTreeWidget;

class TJobHistoryView : public QWidget {
    Q_OBJECT
public:
    // `text` gives the job window's texts in its language by key; `fieldCaption` the
    // caption the job window shows for a field of the record (JOBCODE, ..., NOTES).
    TJobHistoryView(QWidget* owner, std::function<std::string(std::string_view)> text,
                    std::function<QString(const std::string&)> fieldCaption);

    void Fill(const JobRecord& record);

    QTreeWidget* lvHistory;
    QPushButton* btnHistoryClose;

private:
    std::function<std::string(std::string_view)> m_text;
    std::function<QString(const std::string&)> m_fieldCaption;
};
