/*
 * Builds the command-list dialog and runs its keys, sorting and hand-back. On the first show the
 * rows come from ListedCommands(FactoryMode) into m_rows, which showRows turns into grid items,
 * coloured by whether each command takes a value, before the cursor is placed on the preset. Grid
 * row i is always m_rows[i], so every change to m_rows must be followed by showRows. An event
 * filter on the grid sends Enter to XiButton1Click and single ASCII characters to the letter
 * search. A header click re-sorts m_rows and redraws the grid, keeping the cursor on the command
 * it was on.
 */
#include "fTalkCmds.h"

#include "AccessibleNames.h"
#include "GridColumns.h"
#include "PlainButton.h"
#include "QtText.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
// The dialog is fixed at this size; the grid takes whatever height the buttons and the hint label
// leave.
constexpr int kClientWidth = 574;
constexpr int kClientHeight = 545;
// The Command column's starting width; showRows widens it to its longest text.
constexpr int kCommandColumnWidth = 135;
// The background of a row whose command takes a value; the other colour is for every other row.
const QColor kValueRowColour(255, 255, 179);
const QColor kPlainRowColour(204, 230, 255);

// A pixel size, not a point size, so the grid text keeps the same height in pixels whatever the
// screen's DPI.
QFont gridFont(bool bold = false) {
    QFont font("Tahoma");
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

// A grid that leaves typed characters to the window's letter search: Qt's own search by
// typed text would move the cursor where the list's rules say nothing happens.
class TCommandGrid : public QTableWidget {
public:
    using QTableWidget::QTableWidget;
    // Left empty on purpose: typed text never moves the cursor through Qt's own search, only
    // through sgCmdsKeyPress.
    void keyboardSearch(const QString&) override {}
};

} // namespace

TfrmTalkCmds::TfrmTalkCmds(QWidget* owner) : QDialog(owner) {
    setObjectName("TfrmTalkCmds");
    buildWindow();
}

TfrmTalkCmds::~TfrmTalkCmds() = default;

void TfrmTalkCmds::buildWindow() {
    setWindowTitle("VRXTalk Commands");
    setFixedSize(kClientWidth, kClientHeight);

    // Starts with no rows; FormShow fills it on the first show.
    sgCmds = new TCommandGrid(0, 2, this);
    sgCmds->setObjectName("sgCmds");
    sgCmds->setAccessibleName("Command list");
    sgCmds->setFont(gridFont());
    sgCmds->setHorizontalHeaderLabels({"Command", "Description"});
    sgCmds->horizontalHeader()->setFont(gridFont(true));
    sgCmds->horizontalHeader()->setHighlightSections(false);
    sgCmds->horizontalHeader()->setSectionsClickable(true);
    sgCmds->setColumnWidth(0, kCommandColumnWidth);
    sgCmds->verticalHeader()->hide();
    // Each row is the font's height plus 6 pixels, so the text is not clipped at the top or
    // bottom.
    sgCmds->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont()).height() + 6);
    sgCmds->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCmds->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCmds->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCmds->setShowGrid(true);
    sgCmds->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgCmds->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Tab leaves the grid for the buttons instead of stepping between cells.
    sgCmds->setTabKeyNavigation(false);
    // The filter sees each key before the grid does, so Enter and letters are taken in eventFilter
    // first.
    sgCmds->installEventFilter(this);
    // A double click acts as Use Command on the row under the cursor.
    connect(sgCmds, &QTableWidget::cellDoubleClicked, this, [this] { XiButton1Click(); });
    connect(sgCmds->horizontalHeader(), &QHeaderView::sectionClicked, this,
            &TfrmTalkCmds::sgCmdsHeaderClick);

    XiButton1 = MakePlainButton("XiButton1", "Use Command", this);
    XiButton2 = MakePlainButton("XiButton2", "Close", this);
    connect(XiButton1, &QPushButton::clicked, this, &TfrmTalkCmds::XiButton1Click);
    // Close rejects without touching SelectedCmd or CmdNeedsValue, so the caller still holds its
    // preset.
    connect(XiButton2, &QPushButton::clicked, this, &QDialog::reject);

    HTMLabel1 = new QLabel("To search: press the letter that the command begins with and the "
                           "cursor will move to the next match.",
                           this);
    HTMLabel1->setObjectName("HTMLabel1");
    HTMLabel1->setAlignment(Qt::AlignCenter);
    HTMLabel1->setFont(gridFont());
    HTMLabel1->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(XiButton1);
    buttons->addWidget(XiButton2);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(6);
    layout->addWidget(sgCmds, 1);
    auto* bottom = new QVBoxLayout;
    bottom->setContentsMargins(8, 0, 8, 0);
    bottom->addLayout(buttons);
    bottom->addWidget(HTMLabel1);
    layout->addLayout(bottom);
    // The grid holds the focus from the start, so letter search and Enter work without a click.
    sgCmds->setFocus();
}

void TfrmTalkCmds::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // FormShow runs on the first show only; a later show keeps the rows, their sort order and the
    // cursor.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfrmTalkCmds::FormShow() {
    // FactoryMode is read here, so it has effect only when set before the first show.
    m_rows = ListedCommands(FactoryMode);
    showRows();
    sgCmds->setFocus();
    // Needs the rows in place, so it runs after showRows.
    placeCursorOnPreset();
}

void TfrmTalkCmds::showRows() {
    // The row count follows m_rows; every cell is given a new item below, which replaces whatever
    // item was there.
    sgCmds->setRowCount(int(m_rows.size()));
    for (int row = 0; row < int(m_rows.size()); ++row) {
        const char* cells[] = {m_rows[size_t(row)].Cmd, m_rows[size_t(row)].Desc};
        for (int column = 0; column < 2; ++column) {
            // Read with the row's command and the column's header.
            auto* item = new TCaptionedGridItem(0);
            item->setText(FromBytes(cells[column]));
            item->setToolTip(item->text());
            item->setBackground(sgCmdsGetCellColor(row));
            sgCmds->setItem(row, column, item);
        }
    }
    // Both columns as wide as their longest text; the description also fills what the
    // command column and the scroll bar leave, and scrolls where it is wider still.
    WidenColumnToItsTexts(sgCmds, 0);
    // For example, a grid 574 pixels wide with a 1-pixel frame, a 17-pixel scroll bar and a
    // 135-pixel command column leaves 574 − 2 − 17 − 135 = 420 pixels.
    const int room = sgCmds->width() - 2 * sgCmds->frameWidth() -
                     sgCmds->verticalScrollBar()->sizeHint().width() - sgCmds->columnWidth(0);
    sgCmds->setColumnWidth(1, room);
    WidenColumnToItsTexts(sgCmds, 1);
}

QColor TfrmTalkCmds::sgCmdsGetCellColor(int row) const {
    // A row outside m_rows gets an invalid colour, which leaves the default background.
    if (row < 0 || size_t(row) >= m_rows.size())
        return {};
    return CmdTakesValue(m_rows[size_t(row)].Cmd) ? kValueRowColour : kPlainRowColour;
}

// Commands in the grid's present order, so the index that PresetRow or LetterSearchRow returns is
// a grid row.
std::vector<std::string> TfrmTalkCmds::gridCommands() const {
    std::vector<std::string> commands;
    for (const TCmdType& row : m_rows)
        commands.push_back(row.Cmd);
    return commands;
}

void TfrmTalkCmds::placeCursorOnPreset() {
    // The cursor goes to the first row first, so it stays there when the preset matches no row.
    sgCmds->setCurrentCell(0, 0);
    const auto row = PresetRow(gridCommands(), SelectedCmd);
    if (!row)
        return;
    // Lays the dialog out now, so that visualRect and the viewport reflect the final geometry
    // during the first show.
    if (layout())
        layout()->activate();
    const QModelIndex index = sgCmds->model()->index(int(*row), 0);
    const QRect place = sgCmds->visualRect(index);
    // Checked before setCurrentCell, because making the row current scrolls it into view and the
    // check would then always pass.
    const bool inView = sgCmds->viewport()->rect().contains(place);
    sgCmds->setCurrentCell(int(*row), 0);
    // A row out of sight is brought to the middle of the grid, as near as the ends allow.
    if (!inView)
        sgCmds->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TfrmTalkCmds::XiButton1Click() {
    // Cleared first, so every early return leaves the caller with no command and no value flag.
    SelectedCmd.clear();
    CmdNeedsValue = false;
    const int row = sgCmds->currentRow();
    if (row < 0 || size_t(row) >= m_rows.size())
        return;
    // ChooseCommand may give nothing, as for a blank row; the dialog then stays open with the
    // fields cleared.
    const auto chosen = ChooseCommand(m_rows[size_t(row)].Cmd);
    if (!chosen)
        return;
    SelectedCmd = chosen->SelectedCmd;
    CmdNeedsValue = chosen->CmdNeedsValue;
    accept();
}

bool TfrmTalkCmds::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgCmds && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter is tried first, then the letter search; a key that neither takes goes on to the
        // grid, so the arrow keys and paging still work.
        return sgCmdsKeyDown(key) || sgCmdsKeyPress(key);
    }
    return QDialog::eventFilter(watched, event);
}

bool TfrmTalkCmds::sgCmdsKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    XiButton1Click();
    return true;
}

bool TfrmTalkCmds::sgCmdsKeyPress(QKeyEvent* event) {
    const QString typed = event->text();
    // Only a single character of 7-bit ASCII is searched; empty text (arrow or Shift keys),
    // multi-character text and other characters go on to the grid.
    if (typed.size() != 1 || typed[0].unicode() > 0x7F)
        return false;
    // The search starts from the current row, or from row 0 when there is none (currentRow is −1).
    const auto row = LetterSearchRow(gridCommands(), size_t(std::max(0, sgCmds->currentRow())),
                                     char(typed[0].unicode()));
    // With no match the key goes on to the grid, where keyboardSearch ignores it, so the cursor
    // stays put.
    if (!row)
        return false;
    // The current column is kept, or column 0 when there is none.
    sgCmds->setCurrentCell(int(*row), sgCmds->currentColumn() < 0 ? 0 : sgCmds->currentColumn());
    return true;
}

void TfrmTalkCmds::sgCmdsHeaderClick(int column) {
    // The current row is remembered by both its command and its description, so it is found again
    // even when two rows share a command.
    const int current = sgCmds->currentRow();
    const std::string currentCmd =
        current >= 0 && size_t(current) < m_rows.size() ? m_rows[size_t(current)].Cmd : "";
    const std::string currentDesc =
        current >= 0 && size_t(current) < m_rows.size() ? m_rows[size_t(current)].Desc : "";
    SortCommandRows(m_rows, column);
    showRows();
    sgCmds->horizontalHeader()->setSortIndicatorShown(true);
    // Always ascending: clicking the same header again sorts the rows the same way.
    sgCmds->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    // The cursor stays on the command it was on.
    for (size_t row = 0; row < m_rows.size(); ++row)
        if (m_rows[row].Cmd == currentCmd && m_rows[row].Desc == currentDesc) {
            sgCmds->setCurrentCell(int(row), 0);
            sgCmds->scrollTo(sgCmds->model()->index(int(row), 0));
            break;
        }
}
