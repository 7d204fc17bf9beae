#include "GridColumns.h"

#include <QHeaderView>
#include <QTableView>

#include <algorithm>

void WidenColumnToItsTexts(QTableView* grid, int column) {
    // Every row counts, not only those in view.
    grid->verticalHeader()->setResizeContentsPrecision(-1);
    grid->horizontalHeader()->setResizeContentsPrecision(-1);
    // The table view's own measure of the column's cells, which it exposes through its base.
    const QAbstractItemView* view = grid;
    const int widest = std::max(view->sizeHintForColumn(column),
                                grid->horizontalHeader()->sectionSizeHint(column));
    grid->setColumnWidth(column, std::max(grid->columnWidth(column), widest));
}
