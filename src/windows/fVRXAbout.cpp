/*
 * Builds the fixed-size about box. A banner fills the top 108 pixels, with the distributor's boxed
 * address laid over its right side, and a lower panel holds centred lines: title, version,
 * purpose, and the e-mail and web links. The address, the e-mail and the web address come from
 * Config.Distributor, and each one is hidden when its text is empty. The constructor copies the
 * dialog captions, builds the widgets, sets the language hook, links the language table, and only
 * then writes the version line and applies the theme. Escape closes the box through a key preview.
 */
#include "fVRXAbout.h"

#include "KeyPreview.h"
#include "LangAbout.h"
#include "MakerLines.h"
#include "QtText.h"
#include "Theme.h"
#include "UrlLabel.h"
#include "uVRXCommon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int kClientWidth = 426;
constexpr int kClientHeight = 284;
// The banner's height; the lower panel takes the remaining 284 − 108 = 176 pixels.
constexpr int kUpperHeight = 108;

// What the program is, where the maker's notice stood.
constexpr const char* kPurpose = "PC link for portable air samplers";

QFont designFont(const char* family, int pixelSize, bool bold = false, bool underline = false) {
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* parent, const TAboutNeeds& needs)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint),
      siLangLinked1(this, MakeAboutTable(), *needs.Languages) {
    setObjectName("frmAbout");
    // The dialog captions are copied before Link(), so the table holds them when it is linked.
    siLangLinked1.Table().CopyDialogCaptionsFrom(*needs.DialogCaptions);
    buildWindow();
    // The table's caption of lblVersion is the bare word; the line always carries the number.
    siLangLinked1.Table().OnChangeLanguage = [this] { showVersionLine(); };
    siLangLinked1.Link();
    FormCreate();
    // Routes the window's key presses to FormKeyDown.
    m_keyPreview = new TKeyPreview(this, [this](QKeyEvent* e) { return FormKeyDown(e); });
}

TfrmAbout::~TfrmAbout() = default;

void TfrmAbout::buildWindow() {
    setWindowTitle("About");
    setFixedSize(kClientWidth, kClientHeight);
    setFont(designFont("MS Sans Serif", 11));

    Image1 = new TBanner(kThemeTeal, "VRX Link", "Air sampler link", this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(0, 0, kClientWidth, kUpperHeight);

    // The distributor's name, address and telephone, when the settings give them.
    const TDistributor& maker = Config.Distributor;
    Label1 = new QLabel(FromBytes(MakerAddressBlock(maker)), this);
    // Hidden when MakerAddressBlock gives no text, so an empty box is never drawn over the banner.
    Label1->setVisible(!Label1->text().isEmpty());
    Label1->setObjectName("Label1");
    Label1->setFont(designFont("MS Sans Serif", 11, true));
    // Fixed at x 250 to 418, inside the 426-pixel banner and above the lower panel, which starts
    // at 108.
    Label1->setGeometry(250, 8, 168, 92);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFrameShape(QFrame::Box);
    // An alpha of 215 keeps the box mostly white while letting a little of the banner show
    // through.
    Label1->setStyleSheet("QLabel { color: navy; background-color: rgba(255, 255, 255, 215); "
                          "border: 1px solid navy; }");

    m_lowerPanel = new QWidget(this);
    m_lowerPanel->setObjectName("pnlLower");
    m_lowerPanel->setGeometry(0, kUpperHeight, kClientWidth, kClientHeight - kUpperHeight);

    // Created without a parent; the panel's layout below makes it the panel's child.
    Label2 = new QLabel("VRX Link for VELA Air Sampling Systems");
    Label2->setObjectName("Label2");
    Label2->setFont(designFont("MS Sans Serif", 16));

    lblVersion = new QLabel("Version");
    lblVersion->setObjectName("lblVersion");
    lblVersion->setFont(designFont("MS Sans Serif", 11));

    Label3 = new QLabel(kPurpose);
    Label3->setObjectName("Label3");
    Label3->setFont(designFont("MS Sans Serif", 11));

    OvcURL2 =
        new TUrlLabel("OvcURL2", "Click here to Email VRX", "mailto:" + FromBytes(maker.Email));
    OvcURL2->setVisible(!maker.Email.empty());
    OvcURL2->setFont(designFont("Arial", 16, false, true));

    // The web text is shown as it stands, while WebLink(maker.Web) gives the target the click
    // opens.
    OvcURL1 = new TUrlLabel("OvcURL1", FromBytes(maker.Web), FromBytes(WebLink(maker.Web)));
    OvcURL1->setVisible(!maker.Web.empty());
    OvcURL1->setFont(designFont("Arial", 24, false, true));

    // Centred lines. The e-mail link wraps when its text is too long for one line (as in
    // Spanish); the web link is only as wide as its text.
    auto* lines = new QVBoxLayout(m_lowerPanel);
    lines->setContentsMargins(4, 8, 4, 8);
    lines->setSpacing(4);
    for (QLabel* label : {Label2, lblVersion, Label3, static_cast<QLabel*>(OvcURL2),
                          static_cast<QLabel*>(OvcURL1)}) {
        label->setAlignment(Qt::AlignCenter);
        // Only OvcURL1 is aligned inside the layout, which makes its box as wide as its text; the
        // other lines take the full width and centre their text within it.
        lines->addWidget(label, 0, label == OvcURL1 ? Qt::AlignHCenter : Qt::Alignment());
    }
    OvcURL2->setWordWrap(true);
    // Inserts 6 extra pixels before the fourth item, between the purpose line and the e-mail link.
    lines->insertSpacing(3, 6);
}

void TfrmAbout::FormCreate() {
    showVersionLine();
    ApplyAboutTheme();
}

void TfrmAbout::showVersionLine() {
    // The translated word, a space, then kProgramVersion; a missing translation falls back to the
    // default word.
    lblVersion->setText(
        FromUtf8(siLangLinked1.GetTextOrDefault("rsVersion") + " " + kProgramVersion));
}

void TfrmAbout::ApplyAboutTheme() {
    // With an unknown theme the default palette and colours stay as they are.
    if (!IsKnownTheme(Config.Theme))
        return;
    const QColor text = ThemeColors(Config.Theme).panelText;
    QPalette window = palette();
    window.setColor(QPalette::WindowText, text);
    setPalette(window);
    ApplyPanelColours(m_lowerPanel, Config.Theme);
    // Label2 and the two links are given the theme's text colour directly, in addition to the
    // window's palette.
    QPalette title = Label2->palette();
    title.setColor(QPalette::WindowText, text);
    Label2->setPalette(title);
    OvcURL1->SetTextColour(text);
    OvcURL2->SetTextColour(text);
}

bool TfrmAbout::FormKeyDown(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape)
        return false;
    // Escape closes the box; returning true tells the key preview the key was handled.
    close();
    return true;
}
