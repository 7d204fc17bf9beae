/*
 * Runs the calibration window. A toolbar and a context menu act on a four-column grid of
 * parameters: name, current value, an Update check and a new value. The grid is redrawn from
 * m_rows, which holds the rows themselves. Refresh reads the unit's listing through m_link into
 * m_rows. Set Parameters sends one command for each checked row, and each sending is written to
 * the unit's calibration log in two steps, an entry before anything goes out and the results once
 * it is done. Parameter sets are loaded from and saved to .VPS files. Each action first calls
 * finishEditing, so an open editor's text reaches m_rows, and then does nothing while Busy.
 * setBusy turns the actions and editing off for the length of an exchange, and m_showing keeps the
 * grid's own writes from flowing back into m_rows.
 */
#include "fVRXCalibrate.h"

#include "AccessibleNames.h"
#include "DeviceLink.h"
#include "DialogSeam.h"
#include "EditStamp.h"
#include "GridColumns.h"
#include "MessageBoxes.h"
#include "ParamSet.h"
#include "QtText.h"
#include "SafeFile.h"
#include "SystemLocale.h"
#include "Theme.h"
#include "VrxError.h"
#include "uVRXCommon.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace {
constexpr int kNameCol = 0;
constexpr int kCurrentCol = 1;
constexpr int kUpdateCol = 2;
constexpr int kNewValueCol = 3;
// Starting widths in column order; showRows widens the first three to their texts, and the last
// one stretches to fill the grid.
constexpr int kColumnWidths[] = {120, 120, 62, 252};
constexpr QSize kToolbarIconSize(24, 24);

// How long the unit is given to answer a name=value command, and "save" or "restore".
constexpr int kSetTimeoutMs = 250;
constexpr int kUnitCommandTimeoutMs = 1000;

constexpr const char* kFileFilter = "VRX Parameter Set (*.VPS)|*.VPS";
constexpr const char* kFileExtension = "VPS";

const QColor kFileRowColour(255, 224, 150);

// Accepts only text that Windows-1252 can hold and no control characters, so what the
// operator types is what the unit and the file receive.
class TCp1252Validator : public QValidator {
public:
    using QValidator::QValidator;
    // Control characters below 0x20 and DEL are refused first. The rest is accepted only when
    // converting to Windows-1252 bytes and back gives the same text, so a character the code page
    // cannot hold comes back changed and is refused.
    State validate(QString& input, int&) const override {
        for (const QChar c : input)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                return Invalid;
        return FromBytes(ToBytes(input)) == input ? Acceptable : Invalid;
    }
};

// Text values get the code-page check; the other editors get a pattern of an optional sign and
// digits, and Decimal adds one separator with more digits, so "-12" and "3,5" pass while "1.2.3"
// does not.
QValidator* validatorFor(TValueEditor editor, QObject* parent) {
    if (editor == TValueEditor::Text)
        return new TCp1252Validator(parent);
    QString pattern = "[+-]?[0-9]*";
    if (editor == TValueEditor::Decimal) {
        // A point, a comma, or the locale's own separator, once.
        const QString separators =
            QRegularExpression::escape(".," + QLocale::system().decimalPoint());
        pattern += "([" + separators + "][0-9]*)?";
    }
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

// Draws and edits the grid's cells as the window's handlers say: the Update cell as a
// centred check box in its colours, the New Value cell with the editor its row calls for.
class TCalibrateGridDelegate : public QStyledItemDelegate {
public:
    TCalibrateGridDelegate(TfrmCalibrate& window, QObject* parent)
        : QStyledItemDelegate(parent), m_window(window) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        // Returning no editor leaves the cell closed: only New Value cells of named rows are
        // edited, and none while the window is busy.
        if (index.column() != kNewValueCol ||
            !m_window.sgDataCanEditCell(index.row(), index.column()))
            return nullptr;
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            editor->setObjectName("edtNewValue");
            editor->setValidator(validatorFor(m_window.sgDataGetEditorType(index.row()), editor));
            // Read as the cell it edits: the parameter's name and the column's header.
            if (auto* cell = dynamic_cast<const TCaptionedGridItem*>(
                    m_window.sgData->item(index.row(), index.column())))
                editor->setAccessibleName(cell->Captions());
        }
        return editor;
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        QStyledItemDelegate::setModelData(editor, model, index);
        // The base call stores the text, which fires cellChanged and so SetNewValue; only after
        // that does sgDataEditCellDone update the row's check from the new value.
        m_window.sgDataEditCellDone(index.row(), index.column());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        if (index.column() != kUpdateCol) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        // The Update cell is drawn by hand: its background from the window, then a check box
        // centred in the cell.
        const TCellColors colors = m_window.sgDataGetCellColor(index.row(), index.column());
        painter->fillRect(option.rect, colors.background);
        QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        QStyleOptionViewItem box(option);
        const int side = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
        box.rect = QRect(0, 0, side, side);
        box.rect.moveCenter(option.rect.center());
        // Only the enabled and the on/off states are set, so the box does not take on hover or
        // selection looks.
        box.state = QStyle::State_Enabled |
                    (index.data(Qt::CheckStateRole).toInt() == Qt::Checked ? QStyle::State_On
                                                                           : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
        // The focus frame is drawn 1 pixel inside the cell, over the cell's own background.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = option.rect.adjusted(1, 1, -1, -1);
            focus.state = option.state;
            focus.backgroundColor = colors.background;
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
        }
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (index.column() != kUpdateCol)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        if (!event)
            return false;
        bool toggle = false;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            toggle = mouse->button() == Qt::LeftButton &&
                     option.rect.contains(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = key == Qt::Key_Space || key == Qt::Key_Select;
        } else if (event->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        // The toggle is made only when the cell may be edited; the event is consumed either way.
        if (toggle && m_window.sgDataCanEditCell(index.row(), index.column())) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        // Every event of the types handled above is consumed, so the base delegate never changes
        // the check state on its own.
        return true;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const TCellColors colors = m_window.sgDataGetCellColor(index.row(), index.column());
        // An invalid colour from the window leaves the style's default for that cell.
        if (colors.background.isValid())
            option->backgroundBrush = colors.background;
        if (colors.text.isValid())
            option->palette.setColor(QPalette::Text, colors.text);
    }

private:
    TfrmCalibrate& m_window;
};

// The busy cursor for as long as an exchange runs.
class WaitCursor {
public:
    // The cursor is restored in the destructor, so every return path gives it back, an exception
    // included.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

std::string folderOf(const std::string& path) {
    // The folder of the chosen file, used as the starting folder of the next dialog of the same
    // kind.
    return std::filesystem::path(path).parent_path().string();
}
} // namespace

TfrmCalibrate::TfrmCalibrate(TDeviceLink& link, QWidget* parent)
    : TDeviceDialog(parent), m_link(link), m_rows(LocaleDecimalSeparator()) {
    setObjectName("frmCalibrate");
    buildWindow();
    FormCreate();
}

TfrmCalibrate::~TfrmCalibrate() = default;

bool TfrmCalibrate::Busy() const {
    // Busy while this window runs an exchange, and also while the link runs one for anyone else.
    return m_busy || m_link.ExchangeRunning();
}

void TfrmCalibrate::FormCreate() {
    SaveDir = ExeDir + "CalData";
    LoadDir = SaveDir;
    std::error_code ec; // a folder that cannot be made shows up when a file is saved there
    // The error code keeps a failure here from throwing.
    std::filesystem::create_directories(SaveDir, ec);
    showRows();
}

// The icon is given as an int and cast to a QStyle standard pixmap.
QAction* TfrmCalibrate::makeAction(const char* name, const char* caption, int icon) {
    // Every toolbar icon as tall as the others, so the captions below them line up.
    const QPixmap pixmap =
        style()
            ->standardIcon(QStyle::StandardPixmap(icon))
            .pixmap(kToolbarIconSize)
            .scaled(kToolbarIconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    auto* action = new QAction(QIcon(pixmap), caption, this);
    action->setObjectName(name);
    return action;
}

void TfrmCalibrate::buildWindow() {
    setWindowTitle("Calibrate");

    actRefresh = makeAction("actRefresh", "Refresh", QStyle::SP_BrowserReload);
    actLoad = makeAction("actLoad", "Load Param Set", QStyle::SP_DialogOpenButton);
    actSave = makeAction("actSave", "Save Param Set", QStyle::SP_DialogSaveButton);
    actCurrent = makeAction("actCurrent", "Save Current Params", QStyle::SP_DriveFDIcon);
    actAll = makeAction("actAll", "Update All", QStyle::SP_DialogApplyButton);
    actNone = makeAction("actNone", "Update None", QStyle::SP_DialogCancelButton);
    actSet = makeAction("actSet", "Set Parameters", QStyle::SP_ArrowRight);
    actSaveCal = makeAction("actSaveCal", "Save Unit Cal Values", QStyle::SP_DriveHDIcon);
    actResetCal = makeAction("actResetCal", "Reset Unit Cal Values", QStyle::SP_BrowserStop);
    connect(actRefresh, &QAction::triggered, this, &TfrmCalibrate::actRefreshExecute);
    connect(actLoad, &QAction::triggered, this, &TfrmCalibrate::actLoadExecute);
    connect(actSave, &QAction::triggered, this, &TfrmCalibrate::actSaveExecute);
    connect(actCurrent, &QAction::triggered, this, &TfrmCalibrate::actCurrentExecute);
    connect(actAll, &QAction::triggered, this, &TfrmCalibrate::actAllExecute);
    connect(actNone, &QAction::triggered, this, &TfrmCalibrate::actNoneExecute);
    connect(actSet, &QAction::triggered, this, &TfrmCalibrate::actSetExecute);
    connect(actSaveCal, &QAction::triggered, this, &TfrmCalibrate::actSaveCalExecute);
    connect(actResetCal, &QAction::triggered, this, &TfrmCalibrate::actResetCalExecute);
    actHistory = makeAction("actHistory", "History", QStyle::SP_FileDialogDetailedView);
    connect(actHistory, &QAction::triggered, this, &TfrmCalibrate::actHistoryExecute);

    AdvToolBar1 = new QToolBar(this);
    AdvToolBar1->setObjectName("AdvToolBar1");
    AdvToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    AdvToolBar1->setIconSize(kToolbarIconSize);
    QFont captions = AdvToolBar1->font();
    captions.setPointSize(8);
    AdvToolBar1->setFont(captions);
    AdvToolBar1->addActions({actRefresh, actLoad, actSave, actCurrent, actAll, actNone, actSet});
    // Theme colours are applied only for a known theme.
    if (IsKnownTheme(Config.Theme))
        ApplyPanelColours(AdvToolBar1, Config.Theme);

    // Starts with one row; showRows sets the count from m_rows.
    sgData = new QTableWidget(1, 4, this);
    sgData->setObjectName("sgData");
    sgData->setAccessibleName("Calibration variables");
    QFont gridFont("Tahoma");
    gridFont.setPointSize(9);
    sgData->setFont(gridFont);
    sgData->setHorizontalHeaderLabels({"Parameter", "Current Value", "Update", "New Value"});
    QFont bold = gridFont;
    bold.setBold(true);
    sgData->horizontalHeader()->setFont(bold);
    sgData->horizontalHeader()->setStretchLastSection(true);
    // Headers cannot be clicked, so the rows are never sorted and grid row i always stays m_rows
    // row i.
    sgData->horizontalHeader()->setSectionsClickable(false);
    sgData->verticalHeader()->hide();
    sgData->verticalHeader()->setDefaultSectionSize(QFontMetrics(gridFont).height() + 8);
    for (int col = 0; col < 4; ++col)
        sgData->setColumnWidth(col, kColumnWidths[col]);
    sgData->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgData->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    sgData->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any trigger opens an editor; setBusy turns this off during exchanges.
    sgData->setEditTriggers(QAbstractItemView::AllEditTriggers);
    sgData->setItemDelegate(new TCalibrateGridDelegate(*this, sgData));
    // cellChanged fires for the code's own writes as well; sgDataItemChanged ignores those while
    // m_showing is set.
    connect(sgData, &QTableWidget::cellChanged, this, &TfrmCalibrate::sgDataItemChanged);

    // The second "Set Parameters" entry of the menu runs Set Parameters, as its caption says.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    PopupMenu1->addActions({actRefresh, actSet, actSaveCal, actResetCal});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({actAll, actNone});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({actLoad, actSave, actCurrent});
    sgData->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(sgData, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(sgData->viewport()->mapToGlobal(at)); });

    lblFileValues = new QLabel(
        "Rows in italics on amber are not listed by the unit: their current value was read "
        "from a parameter set file.",
        this);
    lblFileValues->setObjectName("lblFileValues");
    lblFileValues->setWordWrap(true);
    lblFileValues->setMargin(4);
    lblFileValues->setAutoFillBackground(true);
    QPalette amber = lblFileValues->palette();
    amber.setColor(QPalette::Window, kFileRowColour);
    amber.setColor(QPalette::WindowText, Qt::black);
    lblFileValues->setPalette(amber);
    // Hidden until showRows finds at least one row whose current value came from a file.
    lblFileValues->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The unit's calibration log, beside the commands of the specified toolbar.
    auto* tools = new QHBoxLayout;
    tools->addWidget(AdvToolBar1, 1);
    auto* historyBar = new QToolBar(this);
    historyBar->setObjectName("HistoryToolBar");
    historyBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    historyBar->setIconSize(kToolbarIconSize);
    historyBar->setFont(AdvToolBar1->font());
    historyBar->addAction(actHistory);
    tools->addWidget(historyBar);
    layout->addLayout(tools);
    layout->addWidget(sgData, 1);
    layout->addWidget(lblFileValues);
    // Wide enough for every toolbar button beside the History one: none may hide behind the
    // toolbar's overflow.
    resize(std::max(560, AdvToolBar1->sizeHint().width() + historyBar->sizeHint().width()), 620);
}

void TfrmCalibrate::AddParamRow(const std::string& name, const std::string& value) {
    // Adds the row to m_rows, then redraws the whole grid, which also widens the columns.
    m_rows.AddParamRow(name, value);
    showRows();
}

void TfrmCalibrate::UpdateRowCheck(int row) {
    // Only this row is redrawn after m_rows updates its check.
    m_rows.UpdateRowCheck(size_t(row));
    showRow(row);
}

void TfrmCalibrate::showRows() {
    // Set for the whole redraw, so the cellChanged signals from setItem and setText are ignored.
    m_showing = true;
    const auto& rows = m_rows.Rows();
    sgData->setRowCount(int(rows.size()));
    for (int row = 0; row < int(rows.size()); ++row)
        showRow(row);
    // New Value is not widened: it stretches as the last section.
    for (int col : {kNameCol, kCurrentCol, kUpdateCol})
        WidenColumnToItsTexts(sgData, col);
    lblFileValues->setVisible(
        std::any_of(rows.begin(), rows.end(), [](const TCalRow& r) { return r.CurrentFromFile; }));
    m_showing = false;
}

void TfrmCalibrate::showRow(int row) {
    // The flag is saved and restored rather than cleared, so a call from showRows leaves it set
    // until showRows itself ends.
    const bool showing = m_showing;
    m_showing = true;
    const TCalRow& r = m_rows.Rows().at(size_t(row));
    // Only rows below ParamCount belong to a parameter, and only those get an editable New Value.
    const bool named = size_t(row) < m_rows.ParamCount();
    for (int col = 0; col < 4; ++col) {
        QTableWidgetItem* item = sgData->item(row, col);
        if (!item) {
            // Every cell is made with kNameCol, the name column, for its caption.
            item = new TCaptionedGridItem(kNameCol);
            sgData->setItem(row, col, item);
        }
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The Update cell is not marked checkable; the delegate toggles it itself.
        if (col == kNewValueCol && named)
            flags |= Qt::ItemIsEditable;
        item->setFlags(flags);
        if (col == kNameCol || col == kCurrentCol) {
            QFont font = sgData->font();
            font.setBold(true);
            font.setItalic(r.CurrentFromFile);
            item->setFont(font);
            // The name in full, as a long one is cut short in its column.
            const QString name = col == kNameCol ? FromBytes(r.Name) + "\n" : QString();
            // Name cells show the full name, and file rows add the note; a current-value cell of a
            // unit row gets an empty tooltip once trimmed.
            item->setToolTip(r.CurrentFromFile
                                 ? name + "Not listed by the unit: the current value was read "
                                          "from a parameter set file."
                                 : name.trimmed());
        }
    }
    sgData->item(row, kNameCol)->setText(FromBytes(r.Name));
    sgData->item(row, kCurrentCol)->setText(FromBytes(r.Current));
    sgData->item(row, kUpdateCol)
        ->setData(Qt::CheckStateRole, r.Update ? Qt::Checked : Qt::Unchecked);
    sgData->item(row, kNewValueCol)->setText(FromBytes(r.NewValue));
    m_showing = showing;
}

void TfrmCalibrate::sgDataItemChanged(int row, int col) {
    // Ignored during the code's own redraws and for rows outside m_rows.
    if (m_showing || row < 0 || size_t(row) >= m_rows.Rows().size())
        return;
    if (col == kUpdateCol)
        m_rows.SetUpdate(size_t(row), sgData->item(row, col)->checkState() == Qt::Checked);
    else if (col == kNewValueCol)
        m_rows.SetNewValue(size_t(row), ToBytes(sgData->item(row, col)->text()));
}

TValueEditor TfrmCalibrate::sgDataGetEditorType(int row) const {
    return m_rows.EditorFor(size_t(row));
}

bool TfrmCalibrate::sgDataCanEditCell(int row, int col) const {
    // The empty row of a grid without parameters belongs to no name: nothing to edit there.
    return !Busy() && (col == kUpdateCol || col == kNewValueCol) && row >= 0 &&
           size_t(row) < m_rows.ParamCount();
}

void TfrmCalibrate::sgDataEditCellDone(int row, int col) {
    // Runs after the new value is stored, so UpdateRowCheck sees the value just typed.
    if (col == kNewValueCol)
        UpdateRowCheck(row);
}

TCellColors TfrmCalibrate::sgDataGetCellColor(int row, int col) const {
    if (row < 0 || size_t(row) >= m_rows.Rows().size())
        return {};
    const TCalRow& r = m_rows.Rows()[size_t(row)];
    if (col == kUpdateCol)
        return r.Update ? TCellColors{QColor(255, 0, 0), Qt::white}
                        : TCellColors{Qt::white, Qt::black};
    if (col == kNameCol || col == kCurrentCol)
        return {r.CurrentFromFile ? kFileRowColour : palette().color(QPalette::Button), Qt::black};
    // New Value cells get invalid colours, which leave the default look.
    return {};
}

// An open editor's text belongs to its row before any command looks at the rows: a click
// on the toolbar does not take the focus from it.
void TfrmCalibrate::finishEditing() {
    // The editor open on the current cell, if there is one.
    QWidget* editor = sgData->indexWidget(sgData->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = sgData->itemDelegate();
    // commitData runs setModelData and so sgDataEditCellDone; closeEditor then closes it with no
    // move to another cell.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TfrmCalibrate::setBusy(bool busy) {
    m_busy = busy;
    // History is included, so it too cannot start while an exchange runs.
    for (QAction* action : {actRefresh, actLoad, actSave, actCurrent, actAll, actNone, actSet,
                            actSaveCal, actResetCal, actHistory})
        action->setEnabled(!busy);
    // No editor opens while busy; sgDataCanEditCell also refuses then.
    sgData->setEditTriggers(busy ? QAbstractItemView::NoEditTriggers
                                 : QAbstractItemView::AllEditTriggers);
}

bool TfrmCalibrate::refresh() {
    // The port is opened first, as the model query does, so that a unit that does not answer
    // is told apart from a port that cannot be opened (which has said so) and is reported
    // too: the grid left as it was would otherwise be all the person sees.
    if (!m_link.StartCom(Config.Port, false))
        return false;
    if (!m_link.QueryShow()) {
        m_link.ShowNoResponseBox();
        return false;
    }
    // On success the unit's listing replaces the current values, and the grid is redrawn.
    m_rows.ApplyShowValues(m_link.ShowValues);
    showRows();
    return true;
}

TCalLogEntry TfrmCalibrate::logStamp(const std::vector<std::string>& listing) const {
    TCalLogEntry common;
    // Each entry stamp holds the time with its UTC offset, the login, and the model and serial in
    // UTF-8.
    common.When = IsoTimeWithOffset(QDateTime::currentDateTime());
    common.Login = LoginName();
    common.Model = Cp1252ToUtf8(UnitModel);
    // The serial is the "SN" value of the listing given; the same serial names the log file.
    common.Serial = Cp1252ToUtf8(FirstValueOf(listing, "SN"));
    return common;
}

std::optional<size_t> TfrmCalibrate::logBeforeSending(const std::string& serial,
                                                      const std::vector<TCalLogEntry>& pending) {
    // Nothing that changes a value (only empty new values): the log is left untouched.
    if (pending.empty())
        return 0;
    try {
        // BeginCalLog gives the position that CompleteCalLog later needs; when it fails the error
        // is shown and nullopt stops the sending.
        return BeginCalLog(calLogPath(serial), pending);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return std::nullopt;
    }
}

std::string TfrmCalibrate::calLogPath(const std::string& serial) const {
    // The log is always kept under ExeDir + "CalData", so choosing another folder for parameter
    // sets does not move it.
    return CalLogPath(ExeDir + "CalData", serial);
}

void TfrmCalibrate::logAfterSending(const std::string& serial, size_t at, size_t pendingCount,
                                    const std::vector<TCalLogEntry>& done) {
    // Nothing was logged and nothing was done: the file is not opened.
    if (pendingCount == 0 && done.empty())
        return;
    try {
        CompleteCalLog(calLogPath(serial), at, pendingCount, done);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

void TfrmCalibrate::actHistoryExecute() {
    // The history window is built once, as a window of its own that belongs to this one, and
    // refilled on each call.
    if (!m_historyView) {
        m_historyView = new QWidget(this, Qt::Window);
        m_historyView->setObjectName("frmCalHistory");
        m_historyView->resize(760, 320);
        auto* list = new QTreeWidget(m_historyView);
        list->setObjectName("lvCalHistory");
        list->setRootIsDecorated(false);
        list->setHeaderLabels(
            {"Time", "Login", "Model", "Serial", "Parameter", "Before", "Sent", "After"});
        auto* layout = new QVBoxLayout(m_historyView);
        layout->addWidget(list);
    }
    // The serial comes from the last listing and is turned into UTF-8 for the path, as logStamp
    // does, so the same log file is read.
    const std::string serial = FirstValueOf(m_link.ShowValues, "SN");
    m_historyView->setWindowTitle("History: " + FromBytes(serial));
    auto* list = m_historyView->findChild<QTreeWidget*>("lvCalHistory");
    list->clear();
    const std::vector<TCalLogEntry> entries = ReadCalLog(calLogPath(Cp1252ToUtf8(serial)));
    // Entries are listed in the reverse of the log file's order.
    for (auto e = entries.rbegin(); e != entries.rend(); ++e)
        list->addTopLevelItem(new QTreeWidgetItem(
            {FromUtf8(e->When), FromUtf8(e->Login), FromUtf8(e->Model), FromUtf8(e->Serial),
             FromUtf8(e->Parameter), FromUtf8(e->Before), FromUtf8(e->Sent), FromUtf8(e->After)}));
    for (int column = 0; column < list->columnCount(); ++column)
        list->resizeColumnToContents(column);
    m_historyView->show();
    m_historyView->raise();
}

void TfrmCalibrate::actRefreshExecute() {
    finishEditing();
    if (Busy())
        return;
    WaitCursor wait;
    setBusy(true);
    // Its result is not needed: refresh reports its own failures.
    refresh();
    setBusy(false);
}

void TfrmCalibrate::actAllExecute() {
    finishEditing();
    if (Busy())
        return;
    m_rows.SetAllUpdate(true);
    showRows();
}

void TfrmCalibrate::actNoneExecute() {
    finishEditing();
    if (Busy())
        return;
    m_rows.SetAllUpdate(false);
    showRows();
}

void TfrmCalibrate::actSetExecute() {
    finishEditing();
    if (Busy())
        return;
    // With no row checked, nothing is logged or sent.
    if (m_rows.CheckedCount() == 0) {
        ShowErrorBox("Error", "There is nothing to set!",
                     "No parameters were checked off to be set", "");
        return;
    }
    // Rows whose new value cannot be sent are named together, as in "A, B", and then nothing is
    // sent.
    if (const auto refused = m_rows.UnsendableRows(); !refused.empty()) {
        std::string names;
        for (const std::string& name : refused)
            names += (names.empty() ? "" : ", ") + name;
        ShowErrorBox("Error", "Nothing was set!",
                     "The new value of " + Cp1252ToUtf8(names) +
                         " holds a character that cannot be sent to the unit.",
                     "");
        return;
    }
    // The commands are taken before the first goes out; the grid stays as it was sent.
    const std::vector<std::string> commands = m_rows.SetCommands();
    // The listing before any sending supplies the Before values of the log.
    const std::vector<std::string> before = m_link.ShowValues;
    const TCalLogEntry stamp = logStamp(before);
    // Logged before the first value goes out: no value reaches the unit without its row.
    const std::vector<TCalLogEntry> pending = CalSetEntries(commands, before, {}, stamp);
    const std::optional<size_t> logged = logBeforeSending(stamp.Serial, pending);
    if (!logged)
        return;
    WaitCursor wait;
    setBusy(true);
    std::vector<std::string> sent;
    // Commands go out in order and stop at the first that fails, so sent holds exactly the
    // commands that went out.
    for (const std::string& command : commands) {
        if (!m_link.SendDeviceCommand(command, kSetTimeoutMs, false))
            break; // the port did not open: it has said why once, the rest would repeat it
        sent.push_back(command);
    }
    // The unit is listed again only when every command went out; otherwise After stays empty.
    const bool listed = sent.size() == commands.size() && refresh();
    const std::vector<std::string> after = listed ? m_link.ShowValues : std::vector<std::string>{};
    // The log is completed with entries built only from the commands actually sent.
    logAfterSending(stamp.Serial, *logged, pending.size(),
                    CalSetEntries(sent, before, after, stamp));
    setBusy(false);
}

bool TfrmCalibrate::askUnitCommand(const char* title, const char* instruction,
                                   const char* content) {
    finishEditing();
    if (Busy())
        return false;
    // Only a Yes answer goes on; any other answer does nothing.
    return AskQuestion(title, std::string(instruction) + "\nAre You Sure?", content, false, "") ==
           kAnswerYes;
}

void TfrmCalibrate::sendThenRefresh(const std::string& command, int timeoutMs) {
    const std::vector<std::string> before = m_link.ShowValues;
    const TCalLogEntry stamp = logStamp(before);
    // The pending entries use the present listing as both before and after, since no answer from
    // the unit exists yet.
    const std::vector<TCalLogEntry> pending = CalUnitCommandEntries(command, before, before, stamp);
    const std::optional<size_t> logged = logBeforeSending(stamp.Serial, pending);
    if (!logged)
        return;
    WaitCursor wait;
    setBusy(true);
    if (m_link.SendDeviceCommand(command, timeoutMs, false)) {
        // Without a listing afterwards nothing is known to have changed.
        const bool listed = refresh();
        logAfterSending(
            stamp.Serial, *logged, pending.size(),
            CalUnitCommandEntries(command, before, listed ? m_link.ShowValues : before, stamp));
    } else {
        logAfterSending(stamp.Serial, *logged, pending.size(), {}); // nothing went out
    }
    setBusy(false);
}

void TfrmCalibrate::actSaveCalExecute() {
    // "save" is given a full second, more than the 250 ms allowed for a single name=value command.
    if (askUnitCommand("Save", "Save Calibration Values.",
                       "This will save the calibration values loaded into the unit in memory."))
        sendThenRefresh("save", kUnitCommandTimeoutMs);
}

void TfrmCalibrate::actResetCalExecute() {
    if (askUnitCommand("Restore", "Restore Calibration Values to default.",
                       "This will reset the calibration values to their default values."))
        sendThenRefresh("restore", kUnitCommandTimeoutMs);
}

std::optional<TfrmCalibrate::TChosenFile> TfrmCalibrate::chooseSaveFile() {
    FileDialogRequest request;
    request.title = "Save Parameter Set";
    request.filter = kFileFilter;
    request.defaultExt = kFileExtension;
    request.initialDir = SaveDir;
    const auto chosen = Dialogs().SaveFileName(request);
    if (!chosen)
        return std::nullopt;
    // The folder is remembered even when the replacement question below is declined.
    SaveDir = folderOf(*chosen);
    const std::string path = WithParamSetExtension(*chosen);
    // Whether the file exists is checked on the name actually written, which may differ from the
    // chosen one.
    const bool exists = FileExists(path);
    // The dialog asked about the name chosen; the file written has another when its
    // extension was replaced, and that one must not be replaced unasked.
    if (path != *chosen && exists &&
        AskQuestion("Confirm",
                    std::filesystem::path(path).filename().string() +
                        " already exists.\nDo you want to replace it?",
                    "", false, "") != kAnswerYes)
        return std::nullopt;
    // isNew tells WriteParamSetFile that no file stood at that path before.
    return TChosenFile{path, !exists};
}

void TfrmCalibrate::saveFile(const std::string& bytes) {
    const auto chosen = chooseSaveFile();
    if (!chosen)
        return;
    try {
        // A file that cannot be written is reported, and the rows stay as they were.
        WriteParamSetFile(chosen->path, bytes, chosen->isNew);
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
    }
}

void TfrmCalibrate::actCurrentExecute() {
    finishEditing();
    if (Busy())
        return;
    // The unit's current values, as a parameter set file.
    saveFile(m_rows.CurrentParamsFile());
}

void TfrmCalibrate::actSaveExecute() {
    finishEditing();
    if (Busy())
        return;
    // Any answer other than No saves only the rows marked for update.
    const bool markedOnly = AskQuestion("Confirm", "Save only Parameters Marked for Update?", "",
                                        false, "") != kAnswerNo;
    saveFile(m_rows.ParamSetFile(markedOnly));
}

void TfrmCalibrate::actLoadExecute() {
    finishEditing();
    if (Busy())
        return;
    FileDialogRequest request;
    request.title = "Load Parameter Set";
    request.filter = kFileFilter;
    request.defaultExt = kFileExtension;
    request.initialDir = LoadDir;
    const auto chosen = Dialogs().OpenFileName(request);
    if (!chosen)
        return;
    // The folder is remembered even when reading the file then fails.
    LoadDir = folderOf(*chosen);
    // Read whole before anything changes: a file that cannot be read keeps what was typed.
    std::string bytes;
    try {
        // Reads the chosen name after WithParamSetExtension, so the file read has the set's
        // extension.
        bytes = ReadParamSetFile(WithParamSetExtension(*chosen));
    } catch (const TVrxError& e) {
        ShowExceptionBox(e.what());
        return;
    }
    // The set is loaded into the rows, and the grid is redrawn from them.
    m_rows.LoadParamSet(bytes);
    showRows();
}

void TfrmCalibrate::keyPressEvent(QKeyEvent* event) {
    // The window closes with its close box only: a stray Esc must not lose typed values.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    // Every other key, and Esc with a modifier, is handled as usual.
    QDialog::keyPressEvent(event);
}
