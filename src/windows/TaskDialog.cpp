/*
 * Builds a modal dialog from a TaskDialogRequest: a base-coloured body with the main icon beside a
 * bold instruction and optional content, a row of buttons, and an optional footer with its own
 * icon and text. Each label's long unbroken runs are cut to the room that the screen-width limit
 * from LargestBoxWidth leaves. Each button ends the dialog with kFirstButtonResult plus its index,
 * and the first button is the default.
 */
#include "TaskDialog.h"

#include "QtText.h"
#include "ScreenFit.h"
#include "Theme.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Maps the icon kind to the current style's standard message-box icon; None yields an empty icon,
// whose pixmap is null.
QIcon iconFor(TaskIcon icon) {
    QStyle* style = QApplication::style();
    switch (icon) {
    case TaskIcon::Error:
        return style->standardIcon(QStyle::SP_MessageBoxCritical);
    case TaskIcon::Warning:
        return style->standardIcon(QStyle::SP_MessageBoxWarning);
    case TaskIcon::Information:
        return style->standardIcon(QStyle::SP_MessageBoxInformation);
    case TaskIcon::Question:
        return style->standardIcon(QStyle::SP_MessageBoxQuestion);
    case TaskIcon::None:
        break;
    }
    return {};
}

QLabel* iconLabel(TaskIcon icon, int size, const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setPixmap(iconFor(icon).pixmap(size, size));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QLabel* textLabel(const std::string& text, const char* name) {
    auto* label = new QLabel(FromUtf8(text));
    label->setObjectName(name);
    // Plain text, so markup-like characters in a message are shown as written; selectable, so the
    // text can be copied.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

TTaskDialog::TTaskDialog(const TaskDialogRequest& request, QWidget* parent) : QDialog(parent) {
    setObjectName("TaskDialog");
    // Never wider than the screen: the texts wrap within it, and a path too long for a line
    // is cut in the middle. The texts' room is the box less the icons and margins.
    const int widest = LargestBoxWidth(parent);
    // The subtracted amounts are the body layout's left margin, the main icon, the spacing and the
    // right margin, as set up below; a box 1880 pixels wide leaves 1808.
    const int textRoom = widest - (12 + 32 + 12 + 16);
    setWindowTitle(FromUtf8(request.title));
    setModal(true);

    auto* body = new QWidget;
    body->setObjectName("TaskDialogBody");
    body->setAutoFillBackground(true);
    body->setBackgroundRole(QPalette::Base);
    auto* bodyLayout = new QHBoxLayout(body);
    bodyLayout->setContentsMargins(12, 12, 16, 12);
    bodyLayout->setSpacing(12);
    bodyLayout->addWidget(iconLabel(request.mainIcon, 32, "MainIcon"));

    auto* texts = new QVBoxLayout;
    texts->setSpacing(8);
    QLabel* instruction = textLabel(request.instruction, "Instruction");
    QFont big = instruction->font();
    // A quarter larger than the label's own font; for example, 9 points becomes 11.25.
    big.setPointSizeF(big.pointSizeF() * 1.25);
    big.setBold(true);
    instruction->setFont(big);
    // The title's navy where the desktop's surface lets it be read, lighter on a dark one.
    const QColor title =
        ReadableOn(QColor(0x00, 0x33, 0x99), body->palette().color(QPalette::Base));
    instruction->setStyleSheet(QString("color: %1;").arg(title.name()));
    FitLabelToWidth(instruction, textRoom);
    texts->addWidget(instruction);
    if (!request.content.empty()) {
        QLabel* content = textLabel(request.content, "Content");
        FitLabelToWidth(content, textRoom);
        texts->addWidget(content);
    }
    // The stretch keeps the texts at the top when the dialog is taller than they need.
    texts->addStretch();
    bodyLayout->addLayout(texts, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (size_t i = 0; i < request.buttons.size(); ++i) {
        auto* button = new QPushButton(FromUtf8(request.buttons[i]));
        button->setObjectName(QString("Button%1").arg(i));
        button->setMinimumWidth(80);
        if (i == 0) {
            button->setDefault(true);
            button->setFocus();
        }
        const int result = kFirstButtonResult + int(i);
        // done ends the modal run with this button's own result, so the caller can tell which
        // button was pressed from its index.
        connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
        buttons->addWidget(button);
    }

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 10);
    outer->addWidget(body, 1);
    auto* buttonRow = new QWidget;
    buttonRow->setLayout(buttons);
    buttons->setContentsMargins(12, 8, 12, 0);
    outer->addWidget(buttonRow);

    if (request.footerIcon != TaskIcon::None) {
        auto* line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        outer->addWidget(line);
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(12, 0, 12, 0);
        footer->addWidget(iconLabel(request.footerIcon, 16, "FooterIcon"));
        QLabel* footerText = textLabel(request.footer, "Footer");
        // The footer text's room is the box width less the footer's two 12-pixel side margins, its
        // 16-pixel icon and 6 pixels more.
        FitLabelToWidth(footerText, widest - (12 + 16 + 6 + 12));
        footer->addWidget(footerText, 1);
        outer->addLayout(footer);
    }
    // At least 420 pixels wide unless the screen allows less, and never wider than the screen
    // limit.
    setMinimumWidth(std::min(420, widest));
    setMaximumWidth(widest);
}
