/*
 * Keeps the library's rows in slots whose positions do not move while listed, with m_order naming
 * the slot shown on each table row and m_rowOfSlot and m_slotOfFile leading back from a slot or a
 * file to its row. ApplyChanges takes a batch of rows that came, changed or went and tells views
 * in the cheapest way that fits: a change of cells in place, rows inserted at the end, or one new
 * layout through setOrder, which carries persistent indexes to their files. TLibraryMatcher
 * decides whether a row passes a filter. TLibraryFilterModel uses it to hide rows and hands header
 * sorting to the library, so the order lives in one place. Rows are held as shared pointers to
 * const, so a row handed out by SharedRow stays whole when its slot is given a new one.
 */
#include "LibraryModel.h"

#include <algorithm>

// The search is trimmed and folded once here, and the outside words get their ", " prefix folded
// too, so that Matches can test the flow cell as shown ("figure, words") without building
// LibraryCellText for every row.
TLibraryMatcher::TLibraryMatcher(const TLibraryFilter& filter, const QString& outsideWords,
                                 int language)
    : m_filter(filter), m_needle(FoldForSearch(filter.Search.trimmed())),
      m_outsideMark(FoldForSearch(", " + outsideWords)), m_language(language) {}

bool TLibraryMatcher::Matches(const TLibraryRow& row) const {
    // The flag filters come first as cheap checks; a row fails as soon as any filter that is on is
    // not met, and AwaitingWeights keeps only rows whose WeightsPresent is false.
    if (m_filter.AwaitingWeights && row.WeightsPresent)
        return false;
    if (m_filter.FlowOutside && !row.FlowOutsideTolerance)
        return false;
    if (m_filter.ChangedOutside && !row.ChangedOutside)
        return false;
    // Both ends are inclusive, since only a date strictly before From or strictly after To is
    // rejected: with From and To both on one day, a job starting that day passes.
    if (m_filter.From.isValid() || m_filter.To.isValid()) {
        if (!row.StartDate.isValid())
            return false;
        if (m_filter.From.isValid() && row.StartDate < m_filter.From)
            return false;
        if (m_filter.To.isValid() && row.StartDate > m_filter.To)
            return false;
    }
    // An empty needle accepts every row that passed the flags; otherwise the prebuilt SearchText
    // is tried first, and the two shown forms below only when that fails.
    if (m_needle.empty() || row.SearchText.find(m_needle) != std::string::npos)
        return true;
    // The flow column as shown carries the outside-tolerance words after its figure.
    if (row.FlowOutsideTolerance &&
        (FoldForSearch(row.Text(TLibraryColumn::FlowVsSet)) + m_outsideMark).find(m_needle) !=
            std::string::npos)
        return true;
    // The changed-outside column as shown speaks the reader's language.
    return row.ChangedOutside && m_language != kLanguageEnglish &&
           FoldForSearch(LibraryCellText(row, TLibraryColumn::ChangedOutside, {}, m_language))
                   .find(m_needle) != std::string::npos;
}

// One caption for each entry of kLibraryColumns, in English, until SetCaptions gives others.
TLibraryModel::TLibraryModel(QObject* parent) : QAbstractTableModel(parent) {
    for (const TLibraryColumnInfo& column : kLibraryColumns)
        m_captions << LibraryColumnName(column.Id);
}

// A flat table: no index has children, so any valid parent has zero rows.
int TLibraryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

int TLibraryModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kLibraryColumnCount;
}

// Rows past the order or columns past the last give an empty value; Row maps the table row through
// m_order to its slot.
QVariant TLibraryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= kLibraryColumnCount)
        return {};
    const TLibraryRow& row = Row(index.row());
    const auto column = static_cast<TLibraryColumn>(index.column());
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
        // The File column shows the name relative to the data folder, while its tooltip gives the
        // full path.
        if (role == Qt::ToolTipRole && column == TLibraryColumn::File)
            return row.FilePath;
        // Display and tooltip share LibraryCellText, so the outside words and the reader's
        // language reach the table as they reach the search.
        return LibraryCellText(row, column, m_outsideWords, m_language);
    }
    // Only columns of Number kind are right aligned; other roles and kinds get an empty value.
    if (role == Qt::TextAlignmentRole &&
        LibraryColumnInfo(column).Kind == TLibraryColumnKind::Number)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

// Only horizontal display captions come from m_captions; vertical headers and other roles fall
// back to the base class.
QVariant TLibraryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < m_captions.size())
        return m_captions[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

void TLibraryModel::SetCaptions(const QStringList& captions, const QString& outsideWords,
                                int language) {
    // A caption list of the wrong length is ignored, while the outside words and language below
    // are still taken.
    if (captions.size() == kLibraryColumnCount)
        m_captions = captions;
    m_outsideWords = outsideWords;
    m_language = language;
    emit headerDataChanged(Qt::Horizontal, 0, kLibraryColumnCount - 1);
    // Only the FlowVsSet and ChangedOutside cells depend on the outside words and language, so
    // only those two columns are refreshed; an empty table is skipped because index(rowCount() -
    // 1, …) would not be valid.
    if (!m_order.empty())
        for (const TLibraryColumn column :
             {TLibraryColumn::FlowVsSet, TLibraryColumn::ChangedOutside})
            emit dataChanged(index(0, int(column)), index(rowCount() - 1, int(column)));
}

// The reset brackets the clearing so views drop every index at once; the sort column and order are
// kept for the next rows.
void TLibraryModel::Clear() {
    beginResetModel();
    m_slots.clear();
    m_freeSlots.clear();
    m_slotOfFile.clear();
    m_order.clear();
    m_rowOfSlot.clear();
    endResetModel();
}

void TLibraryModel::Reserve(int rows) {
    m_slots.reserve(static_cast<size_t>(rows));
    m_order.reserve(static_cast<size_t>(rows));
    m_rowOfSlot.reserve(static_cast<size_t>(rows));
    m_slotOfFile.reserve(rows);
}

// A file not listed gives -1; a listed file's slot is never free, so its m_rowOfSlot entry is a
// real row.
int TLibraryModel::RowOfFile(const QString& filePath) const {
    const int slot = m_slotOfFile.value(filePath, -1);
    return slot < 0 ? -1 : m_rowOfSlot[static_cast<size_t>(slot)];
}

// Descending order flips only the column's result, while ties always fall to the file path
// ascending, so two rows with equal values, "a.job" and "b.job", keep a before b either way and no
// two listed rows compare equal.
bool TLibraryModel::before(int slotA, int slotB) const {
    const TLibraryRow& a = *m_slots[static_cast<size_t>(slotA)];
    const TLibraryRow& b = *m_slots[static_cast<size_t>(slotB)];
    const int order = CompareLibraryRows(a, b, static_cast<TLibraryColumn>(m_sortColumn));
    if (order != 0)
        return m_sortOrder == Qt::AscendingOrder ? order < 0 : order > 0;
    return a.FilePath < b.FilePath;
}

// The most recently freed slot is reused first; otherwise m_slots and m_rowOfSlot grow together,
// staying the same length, and the new slot has row -1 until it is placed.
int TLibraryModel::takeSlot() {
    if (!m_freeSlots.empty()) {
        const int slot = m_freeSlots.back();
        m_freeSlots.pop_back();
        return slot;
    }
    m_slots.emplace_back();
    m_rowOfSlot.push_back(-1);
    return static_cast<int>(m_slots.size()) - 1;
}

void TLibraryModel::ApplyChanges(QList<TLibraryRow> rows, const QStringList& removed) {
    // A batch with no rows whose removals name only unlisted files changes nothing and tells views
    // nothing.
    if (rows.isEmpty() && std::none_of(removed.begin(), removed.end(), [this](const QString& f) {
            return m_slotOfFile.contains(f);
        }))
        return;
    const bool sorted = m_sortColumn >= 0;
    // Slots that leave the order: files gone, and (sorted) rows changed, placed again below.
    std::vector<char> gone(m_slots.size(), 0);
    std::vector<int> goneSlots;
    // Removals are handled before rows and erase the file from m_slotOfFile at once, so a file
    // both removed and given a row in one batch is taken as a new file in a new slot.
    for (const QString& file : removed) {
        const auto it = m_slotOfFile.constFind(file);
        if (it == m_slotOfFile.cend())
            continue;
        const int slot = *it;
        m_slotOfFile.erase(it);
        gone[static_cast<size_t>(slot)] = 1;
        goneSlots.push_back(slot);
    }
    // Each slot's part in this batch: 0 none, 1 changed, 2 came.
    enum : char { kChanged = 1, kFresh = 2 };
    // Grown along with m_slots after each takeSlot, so a slot made in this batch can be marked.
    std::vector<char> placing(m_slots.size(), 0);
    std::vector<int> changed, fresh;
    for (TLibraryRow& row : rows) {
        // The row moves into a new shared const row; a slot that gets it drops only its own
        // pointer, so holders of the old row keep it.
        auto shared = std::make_shared<const TLibraryRow>(std::move(row));
        const int known = m_slotOfFile.value(shared->FilePath, -1);
        // A file met again in the same batch finds the slot it got earlier; if that slot is marked
        // fresh it stays fresh and is not listed as changed, and only its row is replaced.
        if (known >= 0) {
            // A file given twice in a batch keeps its last row.
            m_slots[static_cast<size_t>(known)] = std::move(shared);
            if (placing[static_cast<size_t>(known)] == 0) {
                placing[static_cast<size_t>(known)] = kChanged;
                changed.push_back(known);
            }
            continue;
        }
        // Slots freed by this batch are taken only by the next, so that views' rows of files
        // gone are told apart from rows that came.
        const int slot = takeSlot();
        placing.resize(m_slots.size(), 0);
        placing[static_cast<size_t>(slot)] = kFresh;
        m_slotOfFile.insert(shared->FilePath, slot);
        m_slots[static_cast<size_t>(slot)] = std::move(shared);
        fresh.push_back(slot);
    }
    if (goneSlots.empty() && fresh.empty() && changed.empty())
        return;

    // Rows changed that stay between their neighbours (or an unsorted table) are told as
    // changed in place.
    const auto staysInPlace = [this, sorted](int slot) {
        if (!sorted)
            return true;
        const int row = m_rowOfSlot[static_cast<size_t>(slot)];
        // The first row has no row above it; otherwise the row must not sort before the one above.
        const bool afterPrevious = row == 0 || !before(slot, m_order[static_cast<size_t>(row - 1)]);
        const bool beforeNext =
            row + 1 == rowCount() || !before(m_order[static_cast<size_t>(row + 1)], slot);
        return afterPrevious && beforeNext;
    };
    // Only changes, each still between its neighbours: one dataChanged over all columns per
    // changed row, and no change of layout.
    if (goneSlots.empty() && fresh.empty() &&
        std::all_of(changed.begin(), changed.end(), staysInPlace)) {
        for (const int slot : changed) {
            const int row = m_rowOfSlot[static_cast<size_t>(slot)];
            emit dataChanged(index(row, 0), index(row, kLibraryColumnCount - 1));
        }
        return;
    }

    // Rows that come at the end of the table (a scan in the table's order, or unsorted) are
    // told as inserted; the rest as one change of layout.
    std::vector<int> placed = fresh;
    if (sorted) {
        placed.insert(placed.end(), changed.begin(), changed.end());
        std::sort(placed.begin(), placed.end(), [this](int a, int b) { return before(a, b); });
    }
    // No removals, and in a sorted table no changed rows (they might have to move) and a batch
    // whose first row does not sort before the table's last: a table ending on 5 January, with a
    // batch starting on 6 January, is appended. Placed holds at least one slot here, because a
    // batch without removals or fresh rows returned above.
    const bool appended = goneSlots.empty() && (changed.empty() || !sorted) &&
                          (!sorted || m_order.empty() || !before(placed.front(), m_order.back()));
    // Only reachable with changed rows when unsorted, where they keep their rows, so their cells
    // are told changed before the insert.
    if (appended) {
        for (const int slot : changed) {
            const int row = m_rowOfSlot[static_cast<size_t>(slot)];
            emit dataChanged(index(row, 0), index(row, kLibraryColumnCount - 1));
        }
        const int first = rowCount();
        beginInsertRows({}, first, first + static_cast<int>(placed.size()) - 1);
        for (const int slot : placed) {
            m_rowOfSlot[static_cast<size_t>(slot)] = static_cast<int>(m_order.size());
            m_order.push_back(slot);
        }
        endInsertRows();
        return;
    }

    // takeSlot may have grown m_slots after these were sized, and setOrder and the filters below
    // index them by slot.
    gone.resize(m_slots.size(), 0);
    placing.resize(m_slots.size(), 0);
    std::vector<int> order;
    order.reserve(m_order.size() + fresh.size());
    // Unsorted: the rows that stay keep their order, changed ones included, and the fresh rows
    // follow at the end.
    if (!sorted) {
        for (const int slot : m_order)
            if (!gone[static_cast<size_t>(slot)])
                order.push_back(slot);
        order.insert(order.end(), placed.begin(), placed.end());
    } else {
        // One pass: the rows that stay, with the batch merged in where each belongs (found by
        // halving, so comparisons grow with the batch, not with the rows listed).
        std::vector<int> staying;
        staying.reserve(m_order.size());
        // Changed rows are left out here because they come back among placed at their new places.
        for (const int slot : m_order)
            if (!gone[static_cast<size_t>(slot)] && placing[static_cast<size_t>(slot)] == 0)
                staying.push_back(slot);
        const auto less = [this](int a, int b) { return before(a, b); };
        auto from = staying.begin();
        for (const int slot : placed) {
            // Each search starts where the last one ended, since placed is sorted too: staying [A,
            // C, E] with placed [B, D] puts B before C, then looks for D from C on, giving A, B,
            // C, D, E.
            const auto at = std::lower_bound(from, staying.end(), slot, less);
            order.insert(order.end(), from, at);
            order.push_back(slot);
            from = at;
        }
        order.insert(order.end(), from, staying.end());
    }
    // The order is set before the gone slots are freed, so setOrder can still see them as gone and
    // send views' kept indexes on them to nothing, and freed slots cannot be reused before the
    // next batch.
    setOrder(std::move(order), gone);
    for (const int slot : goneSlots) {
        m_slots[static_cast<size_t>(slot)].reset();
        m_rowOfSlot[static_cast<size_t>(slot)] = -1;
        m_freeSlots.push_back(slot);
    }
}

// Views are warned before m_order changes so their kept indexes still name the old rows; each
// listed slot then gets its new row.
void TLibraryModel::setOrder(std::vector<int> order, const std::vector<char>& gone) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const std::vector<int> old = std::move(m_order);
    m_order = std::move(order);
    for (size_t row = 0; row < m_order.size(); ++row)
        m_rowOfSlot[static_cast<size_t>(m_order[row])] = static_cast<int>(row);
    // Indexes that views keep (the current row, the chosen rows) follow their files.
    const QModelIndexList kept = persistentIndexList();
    QModelIndexList moved;
    moved.reserve(kept.size());
    for (const QModelIndex& index : kept) {
        // A kept index is followed through the old order to its slot, then to that slot's new row;
        // a row beyond the old order gives slot -1 and an invalid index.
        const int slot =
            index.row() < static_cast<int>(old.size()) ? old[static_cast<size_t>(index.row())] : -1;
        if (slot < 0 || (static_cast<size_t>(slot) < gone.size() && gone[size_t(slot)]))
            moved << QModelIndex();
        else
            moved << this->index(m_rowOfSlot[static_cast<size_t>(slot)], index.column());
    }
    changePersistentIndexList(kept, moved);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TLibraryModel::Sort(int column, Qt::SortOrder order) {
    // A column past the last one means unsorted.
    if (column >= kLibraryColumnCount)
        column = -1;
    // Asking for the order already in force tells views nothing.
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    m_sortColumn = column;
    m_sortOrder = order;
    std::vector<int> sorted = m_order;
    // With -1 the rows keep their current arrangement, and later batches append to it.
    if (column >= 0)
        std::stable_sort(sorted.begin(), sorted.end(),
                         [this](int a, int b) { return before(a, b); });
    setOrder(std::move(sorted), {});
}

TLibraryFilterModel::TLibraryFilterModel(QObject* parent) : QSortFilterProxyModel(parent) {}

// The matcher takes the library's outside words and language before the source is set, so the
// first filtering already uses them.
void TLibraryFilterModel::SetLibrary(TLibraryModel* library) {
    m_library = library;
    m_matcher = TLibraryMatcher(m_filter, library->OutsideWords(), library->Language());
    setSourceModel(library);
}

void TLibraryFilterModel::SetFilter(const TLibraryFilter& filter) {
    m_filter = filter;
    // Without a library the matcher uses its English defaults.
    m_matcher = m_library
                    ? TLibraryMatcher(filter, m_library->OutsideWords(), m_library->Language())
                    : TLibraryMatcher(filter);
    // The whole mapping made again at once: the rows a search keeps lie anywhere, and telling
    // a view of every range removed costs far more than telling it the layout changed.
    invalidate();
}

const TLibraryRow& TLibraryFilterModel::RowAt(int row) const {
    // The proxy row maps to a source row, which Row reads through the library's order.
    return m_library->Row(mapToSource(index(row, 0)).row());
}

std::vector<std::shared_ptr<const TLibraryRow>> TLibraryFilterModel::SharedRows() const {
    // The rows kept are those the filter accepts, in the library's order (this model never
    // orders them itself): asking the filter again costs less than mapping each row.
    std::vector<std::shared_ptr<const TLibraryRow>> rows;
    rows.reserve(static_cast<size_t>(rowCount()));
    // No library gives no rows.
    const int sources = m_library ? m_library->rowCount() : 0;
    for (int source = 0; source < sources; ++source)
        if (m_matcher.Matches(m_library->Row(source)))
            rows.push_back(m_library->SharedRow(source));
    return rows;
}

bool TLibraryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    // The parent is ignored because the source table is flat.
    return m_matcher.Matches(m_library->Row(sourceRow));
}

void TLibraryFilterModel::sort(int column, Qt::SortOrder order) {
    // The proxy never orders rows itself, so its rows follow the library's order; without a
    // library a sort request does nothing.
    if (m_library)
        m_library->Sort(column, order);
}
