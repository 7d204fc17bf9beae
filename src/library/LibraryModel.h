// The library's rows as a Qt item model, and the search and filters over them. Qt Core only:
// the window shows these models in its table, the command line filters with TLibraryMatcher,
// so both keep the same rows.
#pragma once

#include "LibraryRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <memory>
#include <vector>

struct TLibraryFilter {
    // Kept when any column's text as shown contains it, without regard to letter case and
    // accents.
    QString Search;
    // A final or initial weight missing or zero.
    bool AwaitingWeights = false;
    bool FlowOutside = false;
    // The start date within [From, To]; an invalid date leaves that end open. With either
    // end set, a job without a readable start date is left out.
    QDate From;
    QDate To;
    // The job's history does not check out: changed outside VRX Link.
    bool ChangedOutside = false;
};

// A filter made ready for matching many rows (the search text folded once).
class TLibraryMatcher {
public:
    // `outsideWords`: the flow column's outside-tolerance words as the reader sees them;
    // `language`: the reader's, in which the changed-outside column names its fields.
    explicit TLibraryMatcher(const TLibraryFilter& filter = {},
                             const QString& outsideWords = kLibraryOutsideWords,
                             int language = kLanguageEnglish);
    bool Matches(const TLibraryRow& row) const;

private:
    TLibraryFilter m_filter;
    std::string m_needle;
    std::string m_outsideMark; // ", " and the outside words, folded
    int m_language;
};

// The library's rows in the order chosen for the table. Changes come in batches (a scan's rows,
// the files a watch found changed, came or gone) and each batch costs one pass over the rows
// listed plus a sort of the batch: the rows of a batch are sorted among themselves and merged
// into the order, rows gone are dropped in the same pass, and views are told once. The table's
// order lives here rather than in the filter model on top, so that neither a batch nor a
// search keystroke sorts the whole table again.
class TLibraryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TLibraryModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // Captions of the columns and the words of the flow column's outside-tolerance mark, in
    // the reader's language (which the changed-outside column speaks too); English until set.
    void SetCaptions(const QStringList& captions, const QString& outsideWords,
                     int language = kLanguageEnglish);

    void Clear();
    // Room for this many rows, made once when a scan knows how many files it reads.
    void Reserve(int rows);
    // One batch: rows of files that came or changed (a file listed already has its row
    // replaced; the last row of a file wins) and files gone (unknown ones are ignored).
    void ApplyChanges(QList<TLibraryRow> rows, const QStringList& removed);
    void AddRows(const QList<TLibraryRow>& rows) { ApplyChanges(rows, {}); }
    // Puts one file's row in place (replacing, or adding a file not yet listed).
    void SetRow(TLibraryRow row) { ApplyChanges({std::move(row)}, {}); }
    // Removes the row of a file, if listed.
    void RemoveFile(const QString& filePath) { ApplyChanges({}, {filePath}); }

    // Orders the rows by a column, numbers as numbers and dates as dates (CompareLibraryRows),
    // rows alike by file; -1 keeps them in the order they came.
    void Sort(int column, Qt::SortOrder order = Qt::AscendingOrder);
    int SortColumn() const { return m_sortColumn; }
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    const TLibraryRow& Row(int row) const { return *SharedRow(row); }
    // A row that stays whole while the table changes, for work on another thread.
    const std::shared_ptr<const TLibraryRow>& SharedRow(int row) const {
        return m_slots[static_cast<size_t>(m_order[static_cast<size_t>(row)])];
    }
    // The table row of a file, or -1.
    int RowOfFile(const QString& filePath) const;
    QString OutsideWords() const { return m_outsideWords; }
    int Language() const { return m_language; }

private:
    bool before(int slotA, int slotB) const;
    // Makes the order `order` the table's, telling views once; `gone` marks slots left out.
    void setOrder(std::vector<int> order, const std::vector<char>& gone);
    int takeSlot();

    // Every row by a slot that stays its own while it is listed; a free slot holds nothing.
    std::vector<std::shared_ptr<const TLibraryRow>> m_slots;
    std::vector<int> m_freeSlots;
    QHash<QString, int> m_slotOfFile;
    // The table's rows as slots, and each slot's table row (-1 for a free slot).
    std::vector<int> m_order;
    std::vector<int> m_rowOfSlot;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QStringList m_captions;
    QString m_outsideWords = kLibraryOutsideWords;
    int m_language = kLanguageEnglish;
};

// Filtering over a TLibraryModel: its rows kept by the filter, in the library's order. Sorting
// asked of this model (a header click) orders the library itself.
class TLibraryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TLibraryFilterModel(QObject* parent = nullptr);

    void SetLibrary(TLibraryModel* library);
    void SetFilter(const TLibraryFilter& filter);
    const TLibraryFilter& Filter() const { return m_filter; }
    // The source row behind a row of this model.
    const TLibraryRow& RowAt(int row) const;
    // The rows kept, in the table's order, whole for work on another thread.
    std::vector<std::shared_ptr<const TLibraryRow>> SharedRows() const;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    TLibraryModel* m_library = nullptr;
    TLibraryFilter m_filter;
    TLibraryMatcher m_matcher;
};
