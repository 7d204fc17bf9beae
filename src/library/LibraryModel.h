// The library's rows as a Qt item model, and the search and filters over them. Qt Core only:
// the window shows these models in its table, the command line filters with TLibraryMatcher,
// so both keep the same rows.
#pragma once

#include "LibraryRow.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSortFilterProxyModel>

#include <vector>

struct TLibraryFilter {
    // Kept when any column's text contains it, without regard to letter case and accents.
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
    explicit TLibraryMatcher(const TLibraryFilter& filter = {});
    bool Matches(const TLibraryRow& row) const;

private:
    TLibraryFilter m_filter;
    std::string m_needle;
};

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
    // the reader's language; English until set.
    void SetCaptions(const QStringList& captions, const QString& outsideWords);

    void Clear();
    // Room for this many rows, made once when a scan knows how many files it reads: growing
    // row by row would move every row listed each time the room doubles, holding the window.
    void Reserve(int rows) { m_rows.reserve(static_cast<size_t>(rows)); }
    // Rows of files not yet listed are appended; a row of a file listed already replaces it.
    void AddRows(const QList<TLibraryRow>& rows);
    // Puts one file's row in place (replacing, or appending a file not yet listed).
    void SetRow(TLibraryRow row);
    // Removes the row of a file, if listed.
    void RemoveFile(const QString& filePath);

    const TLibraryRow& Row(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // The table row of a file, or -1.
    int RowOfFile(const QString& filePath) const { return m_rowOfFile.value(filePath, -1); }
    QString OutsideWords() const { return m_outsideWords; }

private:
    std::vector<TLibraryRow> m_rows;
    QHash<QString, int> m_rowOfFile;
    QStringList m_captions;
    QString m_outsideWords = kLibraryOutsideWords;
};

// Sorting and filtering over a TLibraryModel: its rows kept by the filter, sorted by the
// column chosen (numbers as numbers, dates as dates).
class TLibraryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TLibraryFilterModel(QObject* parent = nullptr);

    void SetLibrary(TLibraryModel* library);
    void SetFilter(const TLibraryFilter& filter);
    const TLibraryFilter& Filter() const { return m_filter; }
    // The source row behind a row of this model.
    const TLibraryRow& RowAt(int row) const;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    // Every source row's place in the order of a column, so that sorting the rows a filter
    // keeps compares two numbers and a keystroke costs no text comparisons however many rows
    // there are. Made whole when a column is first sorted by; afterwards rows that come, change
    // or go are put in place one by one, so that rows arriving in batches while a folder is
    // read cost in proportion to the batch, not to the rows already listed.
    void rankRows(int column) const;
    bool ranked(int column) const;
    bool before(int a, int b) const;
    void rowsAppended(int first, int last);
    void rowsChanged(int first, int last);
    void rowRemoved(int row);
    void renumber() const;

    TLibraryModel* m_library = nullptr;
    TLibraryFilter m_filter;
    TLibraryMatcher m_matcher;
    // Source rows in the order of m_rankedColumn, and each source row's place in it.
    mutable std::vector<int> m_order;
    mutable std::vector<int> m_rank;
    mutable int m_rankedColumn = -1;
};
