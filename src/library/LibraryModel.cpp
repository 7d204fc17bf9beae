#include "LibraryModel.h"

#include <algorithm>

TLibraryMatcher::TLibraryMatcher(const TLibraryFilter& filter)
    : m_filter(filter), m_needle(FoldForSearch(filter.Search.trimmed())) {}

bool TLibraryMatcher::Matches(const TLibraryRow& row) const {
    if (m_filter.AwaitingWeights && row.WeightsPresent)
        return false;
    if (m_filter.FlowOutside && !row.FlowOutsideTolerance)
        return false;
    if (m_filter.ChangedOutside && !row.ChangedOutside)
        return false;
    if (m_filter.From.isValid() || m_filter.To.isValid()) {
        if (!row.StartDate.isValid())
            return false;
        if (m_filter.From.isValid() && row.StartDate < m_filter.From)
            return false;
        if (m_filter.To.isValid() && row.StartDate > m_filter.To)
            return false;
    }
    return m_needle.empty() || row.SearchText.find(m_needle) != std::string::npos;
}

TLibraryModel::TLibraryModel(QObject* parent) : QAbstractTableModel(parent) {
    for (int c = 0; c < kLibraryColumnCount; ++c)
        m_captions << LibraryColumnName(static_cast<TLibraryColumn>(c));
}

int TLibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int TLibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLibraryColumnCount;
}

QVariant TLibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const TLibraryRow& row = Row(index.row());
    const auto column = static_cast<TLibraryColumn>(index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        if (role == Qt::ToolTipRole && column == TLibraryColumn::File)
            return row.FilePath;
        return LibraryCellText(row, column, m_outsideWords);
    }
    // Figures line up at the right; the changed-outside notice is words, read from the left.
    if (role == Qt::TextAlignmentRole && column >= TLibraryColumn::FinalWt &&
        column != TLibraryColumn::ChangedOutside)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant TLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_captions.size())
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TLibraryModel::SetCaptions(const QStringList& captions, const QString& outsideWords) {
    if (captions.size() == kLibraryColumnCount)
        m_captions = captions;
    m_outsideWords = outsideWords;
    emit headerDataChanged(Qt::Horizontal, 0, kLibraryColumnCount - 1);
    if (!m_rows.empty()) {
        const int flow = static_cast<int>(TLibraryColumn::FlowVsSet);
        emit dataChanged(index(0, flow), index(rowCount() - 1, flow));
    }
}

void TLibraryModel::Clear() {
    beginResetModel();
    m_rows.clear();
    m_rowOfFile.clear();
    endResetModel();
}

void TLibraryModel::AddRows(const QList<TLibraryRow>& rows) {
    QList<TLibraryRow> fresh;
    for (const TLibraryRow& row : rows) {
        if (RowOfFile(row.FilePath) >= 0)
            SetRow(row);
        else
            fresh.push_back(row);
    }
    if (fresh.isEmpty())
        return;
    const int first = rowCount();
    beginInsertRows({}, first, first + static_cast<int>(fresh.size()) - 1);
    for (TLibraryRow& row : fresh) {
        m_rowOfFile.insert(row.FilePath, rowCount());
        m_rows.push_back(std::move(row));
    }
    endInsertRows();
}

void TLibraryModel::SetRow(TLibraryRow row) {
    const int at = RowOfFile(row.FilePath);
    if (at < 0) {
        AddRows({std::move(row)});
        return;
    }
    m_rows[static_cast<size_t>(at)] = std::move(row);
    emit dataChanged(index(at, 0), index(at, kLibraryColumnCount - 1));
}

void TLibraryModel::RemoveFile(const QString& filePath) {
    const int at = RowOfFile(filePath);
    if (at < 0)
        return;
    beginRemoveRows({}, at, at);
    m_rows.erase(m_rows.begin() + at);
    m_rowOfFile.remove(filePath);
    for (auto it = m_rowOfFile.begin(); it != m_rowOfFile.end(); ++it)
        if (it.value() > at)
            --it.value();
    endRemoveRows();
}

TLibraryFilterModel::TLibraryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

void TLibraryFilterModel::SetLibrary(TLibraryModel* library) {
    m_library = library;
    // Connected before the proxy connects itself, so that the order is in step when the
    // proxy compares the rows that came or changed.
    connect(library, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { rowsAppended(first, last); });
    connect(library, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (first == last)
                    rowRemoved(first);
                else
                    m_rankedColumn = -1;
            });
    connect(library, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                rowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(library, &QAbstractItemModel::modelReset, this, [this] { m_rankedColumn = -1; });
    setSourceModel(library);
}

bool TLibraryFilterModel::before(int a, int b) const {
    const int order = CompareLibraryRows(m_library->Row(a), m_library->Row(b),
                                         static_cast<TLibraryColumn>(m_rankedColumn));
    return order != 0 ? order < 0 : a < b;
}

void TLibraryFilterModel::renumber() const {
    m_rank.assign(m_order.size(), 0);
    for (size_t place = 0; place < m_order.size(); ++place)
        m_rank[static_cast<size_t>(m_order[place])] = static_cast<int>(place);
}

void TLibraryFilterModel::rankRows(int column) const {
    const int count = m_library->rowCount();
    m_order.resize(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r)
        m_order[static_cast<size_t>(r)] = r;
    m_rankedColumn = column;
    std::sort(m_order.begin(), m_order.end(), [this](int a, int b) { return before(a, b); });
    renumber();
}

bool TLibraryFilterModel::ranked(int column) const {
    return m_rankedColumn == column && m_rank.size() == static_cast<size_t>(m_library->rowCount());
}

void TLibraryFilterModel::rowsAppended(int first, int last) {
    if (m_rankedColumn < 0)
        return;
    if (first != static_cast<int>(m_order.size()) || last + 1 != m_library->rowCount()) {
        m_rankedColumn = -1; // the library only appends; anything else is ranked afresh
        return;
    }
    std::vector<int> fresh;
    for (int r = first; r <= last; ++r)
        fresh.push_back(r);
    const auto less = [this](int a, int b) { return before(a, b); };
    std::sort(fresh.begin(), fresh.end(), less);
    // Each new row finds its place by halving (comparisons grow with the batch, not with the
    // rows listed); the rows listed are then only moved.
    std::vector<int> merged;
    merged.reserve(m_order.size() + fresh.size());
    auto from = m_order.begin();
    for (const int row : fresh) {
        const auto at = std::lower_bound(from, m_order.end(), row, less);
        merged.insert(merged.end(), from, at);
        merged.push_back(row);
        from = at;
    }
    merged.insert(merged.end(), from, m_order.end());
    m_order = std::move(merged);
    renumber();
}

void TLibraryFilterModel::rowsChanged(int first, int last) {
    // One row put in place; a change over many rows (a language's words) is ranked afresh
    // when next sorted.
    if (first != last || !ranked(m_rankedColumn)) {
        m_rankedColumn = -1;
        return;
    }
    m_order.erase(m_order.begin() + m_rank[static_cast<size_t>(first)]);
    const auto at = std::lower_bound(m_order.begin(), m_order.end(), first,
                                     [this](int a, int b) { return before(a, b); });
    m_order.insert(at, first);
    renumber();
}

void TLibraryFilterModel::rowRemoved(int row) {
    if (m_rankedColumn < 0 || m_order.size() != static_cast<size_t>(m_library->rowCount()) + 1) {
        m_rankedColumn = -1;
        return;
    }
    m_order.erase(m_order.begin() + m_rank[static_cast<size_t>(row)]);
    for (int& r : m_order)
        if (r > row)
            --r;
    renumber();
}

void TLibraryFilterModel::SetFilter(const TLibraryFilter& filter) {
    m_filter = filter;
    m_matcher = TLibraryMatcher(filter);
    // The whole mapping made again at once: the rows a search keeps lie anywhere, and telling
    // a view of every range removed costs far more than telling it the layout changed.
    invalidate();
}

const TLibraryRow& TLibraryFilterModel::RowAt(int row) const {
    return m_library->Row(mapToSource(index(row, 0)).row());
}

bool TLibraryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    return m_matcher.Matches(m_library->Row(sourceRow));
}

void TLibraryFilterModel::sort(int column, Qt::SortOrder order) {
    if (column >= 0 && !ranked(column))
        rankRows(column);
    QSortFilterProxyModel::sort(column, order);
}

bool TLibraryFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    if (!ranked(left.column()))
        rankRows(left.column());
    return m_rank[static_cast<size_t>(left.row())] < m_rank[static_cast<size_t>(right.row())];
}
