#include "fVRXSetBattery.h"

#include "Battery.h"
#include "DeviceOperations.h"
#include "LangBattery.h"
#include "MessageBoxes.h"
#include "QtText.h"
#include "RadioGroup.h"
#include "StatusLine.h"
#include "StrngLib.h"
#include "Theme.h"
#include "uVRXCommon.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <set>
#include <string>

namespace {
// How long the command waits for the unit's line, and how long the unit is given to take
// the new type before it is read back.
constexpr int kCommandTimeoutMs = 1000;
constexpr int kSettleMs = 3000;
constexpr int kWidth = 380;
// Every text the status line shows.
const std::set<std::string> kStatusKeys = {
    "rsPW-EstComm", "rsNoPort",     "rsInvPort",   "rsNoResp", "rsInvResp",
    "rsNoChgReq",   "rsPW-Setting", "rsPW-Verify", "rsSet",    "rsErrNotSet"};

QPushButton* makeButton(const char* name, const char* caption, const char* hint, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setAutoDefault(false);
    button->setFont(DesignFont(13, true));
    button->setMinimumSize(100, 32);
    return button;
}

// The items of a multi-line entry of the table, in English.
QStringList englishItems(const TsiLang& table, const char* key) {
    QStringList items;
    for (const std::string& item : ParseCommaList(table.Text(TLangKind::MultiLine, key)))
        items << FromUtf8(item);
    return items;
}
} // namespace

TfrmSetBattery::TfrmSetBattery(TDeviceOperations& device, TsiLangDispatcher& dispatcher,
                               QWidget* parent)
    : TDeviceDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_device(device),
      siLangLinked1(this, MakeBatteryTable(), dispatcher) {
    setObjectName("frmSetBattery");
    buildWindow();
    siLangLinked1.Link();
    FormCreate();
}

TfrmSetBattery::~TfrmSetBattery() = default;

void TfrmSetBattery::buildWindow() {
    setWindowTitle("Set Battery Type");
    setFont(DesignFont(11));
    AdvPanel1 = addFillingPanel();
    QWidget* panel = AdvPanel1;

    // The table is read before it is linked, so its English texts are the design texts.
    const TsiLang& table = siLangLinked1.Table();
    HTMLabel1 = new QLabel(englishItems(table, "HTMLabel1.HTMLText").join(""), panel);
    HTMLabel1->setObjectName("HTMLabel1");
    HTMLabel1->setTextFormat(Qt::RichText);
    HTMLabel1->setWordWrap(true);
    HTMLabel1->setAlignment(Qt::AlignCenter);
    HTMLabel1->setFont(DesignFont(12));

    rgBattery = new TRadioGroup("rgBattery", " Battery Type ",
                                englishItems(table, "rgBattery.Items"), panel);

    lblStatus = new QLabel(panel);
    lblStatus->setObjectName("lblStatus");
    lblStatus->setAlignment(Qt::AlignCenter);
    lblStatus->setFont(DesignFont(12, true));
    lblStatus->setMinimumHeight(24);
    QSizePolicy keepPlace = lblStatus->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    lblStatus->setSizePolicy(keepPlace);
    lblStatus->hide();

    btnSet = makeButton("btnSet", "Set", "Set the units battery type", panel);
    btnClose = makeButton("btnClose", "Close", "Close window", panel);

    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    column->addWidget(HTMLabel1);
    column->addWidget(rgBattery);
    column->addWidget(lblStatus);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSet);
    buttons->addSpacing(16);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(btnSet, &QPushButton::clicked, this, &TfrmSetBattery::btnSetClick);
    connect(btnClose, &QPushButton::clicked, this, &TfrmSetBattery::btnCloseClick);
}

void TfrmSetBattery::FormCreate() {
    // A theme number the program does not know keeps the teal design colours.
    ApplyPanelColours(AdvPanel1, IsKnownTheme(Config.Theme) ? Config.Theme : kThemeTeal);
    // Every status in either language has its lines' room in the 380-pixel window.
    QStringList statuses;
    for (const TLangEntry& entry : siLangLinked1.Table().Entries())
        if (kStatusKeys.count(entry.key))
            for (int language : {kLanguageEnglish, kLanguageSpanish})
                statuses << FromUtf8(TsiLang::TextIn(entry, language));
    const QMargins margins = AdvPanel1->layout()->contentsMargins();
    ReserveStatusRoom(lblStatus, statuses, kWidth - margins.left() - margins.right());
    setFixedSize(kWidth, sizeHint().height());
}

void TfrmSetBattery::showStatus(const char* key, const QColor& colour) {
    ShowStatusLine(lblStatus, FromUtf8(text(key)), colour);
}

void TfrmSetBattery::setStatusText(const char* key) {
    SetStatusText(lblStatus, FromUtf8(text(key)));
}

void TfrmSetBattery::setIdle(bool idle) {
    m_busy = !idle;
    if (!idle)
        m_focus.Hold(this);
    // The list is held too, so that the entry shown beside the outcome is the one sent.
    rgBattery->setEnabled(idle);
    btnSet->setEnabled(idle);
    btnClose->setEnabled(idle);
    if (idle)
        m_focus.Restore();
}

std::optional<int> TfrmSetBattery::readCurrentType() {
    if (!m_device.QueryShow())
        return std::nullopt;
    return CurrentBatteryType(m_device.ShowValues());
}

// Only an explicit Yes changes the type: a question closed without an answer changes
// nothing, as a wrong type can damage the unit.
bool TfrmSetBattery::confirmChange(int current, int chosen) {
    const std::string content =
        FormatText(text("dlgChgBatC"),
                   {BatteryTypeName(current, BatteryNames), BatteryTypeName(chosen, BatteryNames)});
    return AskQuestion(text("dlgChgBatT"), text("dlgChgBatM"), content, false,
                       text("dlgChgBatH")) == kAnswerYes;
}

void TfrmSetBattery::btnSetClick() {
    if (m_busy)
        return;
    // The number is taken once: the list stays usable while Set works, and a click there
    // must not change what is checked, asked about, sent or verified.
    const int chosen = rgBattery->ItemIndex();
    if (chosen < 0) {
        ShowErrorBox(text("dlgError"), text("dlgNoBatM"), text("dlgNoBatC"), text("dlgBadBatH"));
        rgBattery->setFocus();
        return;
    }
    setIdle(false);
    setBatteryType(chosen);
    setIdle(true);
}

void TfrmSetBattery::setBatteryType(int chosen) {
    showStatus("rsPW-EstComm", kStatusWorking);
    std::string model;
    const int code = m_device.GetDeviceModel(model);
    if (code != kQueryOk) {
        showStatus(QueryFailureStatusKey(code), kStatusFailed);
        return;
    }
    if (!BatteryTypeAllowed(chosen, model)) {
        lblStatus->hide();
        ShowErrorBox(text("dlgError"), text("dlgBadBatC"),
                     FormatText(text("dlgBadBatM"), {Cp1252ToUtf8(model)}), text("dlgBadBatH"));
        return;
    }
    // A unit that did not answer the listing is not sent a change it was not asked about:
    // the wrong type can damage it. Only a unit that answers without a type goes unasked.
    if (!m_device.QueryShow()) {
        showStatus("rsNoResp", kStatusFailed);
        return;
    }
    const std::optional<int> current = CurrentBatteryType(m_device.ShowValues());
    if (current == chosen) {
        setStatusText("rsNoChgReq");
        return;
    }
    if (current && !confirmChange(*current, chosen)) {
        lblStatus->hide();
        return;
    }
    setStatusText("rsPW-Setting");
    if (!m_device.SendDeviceCommand(BatteryTypeCommand(chosen), kCommandTimeoutMs)) {
        showStatus("rsInvPort", kStatusFailed);
        return;
    }
    m_device.WaitMs(kSettleMs);
    setStatusText("rsPW-Verify");
    if (readCurrentType() == chosen)
        showStatus("rsSet", kStatusDone);
    else
        showStatus("rsErrNotSet", kStatusFailed);
}

void TfrmSetBattery::btnCloseClick() {
    close();
}
