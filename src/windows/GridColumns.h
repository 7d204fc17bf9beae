// Grid columns as wide as their longest text: a column keeps its design width and grows to
// the widest of its cells and its header, so that no name or command is cut short.
#pragma once

class QTableView;

void WidenColumnToItsTexts(QTableView* grid, int column);
