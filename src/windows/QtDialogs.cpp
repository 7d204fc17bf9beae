/*
 * Implements the dialog seam with Qt, each dialog parented to the active window: a task dialog, a
 * plain message box, file, folder and print dialogs, and the desktop's opener. File dialogs are
 * Qt's own rather than the platform's, so the request's captions can be put on their labels.
 * Captions are looked up by their English text and fall back to Qt-style defaults. QtFileFilter
 * turns the pipe-separated filter into Qt's "description (patterns)" form.
 */
#include "QtDialogs.h"

#include "DesktopOpener.h"
#include "QtText.h"
#include "ScreenFit.h"
#include "TaskDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>

#include <algorithm>
#include <map>

namespace {
QWidget* activeWindow() {
    return QApplication::activeWindow();
}

// Looks the caption up by its English text; when it is missing, the fallback is used, which may
// carry a mnemonic "&".
QString caption(const std::map<std::string, std::string>& captions, const std::string& english,
                const QString& fallback) {
    const auto it = captions.find(english);
    return it == captions.end() ? fallback : FromUtf8(it->second);
}

void labelFileDialog(QFileDialog& dialog, const FileDialogRequest& request, bool forSaving) {
    const auto& c = request.captions;
    // Qt's dialog gives the "Look in" and "Files of type" labels no buddy, so a mnemonic "&"
    // there would be shown as it is.
    dialog.setLabelText(QFileDialog::LookIn, caption(c, "Look in:", "Look in:").remove('&'));
    dialog.setLabelText(QFileDialog::FileName, caption(c, "File name:", "File &name:"));
    dialog.setLabelText(QFileDialog::FileType,
                        caption(c, "Files of type:", "Files of type:").remove('&'));
    dialog.setLabelText(QFileDialog::Accept,
                        forSaving ? caption(c, "Save", "&Save") : caption(c, "Open", "&Open"));
    dialog.setLabelText(QFileDialog::Reject, caption(c, "Cancel", "Cancel"));
}

std::optional<std::string> runFileDialog(const FileDialogRequest& request, bool forSaving) {
    QFileDialog dialog(activeWindow(), FromUtf8(request.title), FromUtf8(request.initialDir),
                       QtFileFilter(request.filter));
    // Qt's own dialog rather than the native one, since setLabelText applies only to Qt's own.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(forSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save may name a file that does not exist yet; an open must pick an existing one.
    dialog.setFileMode(forSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultExt.empty())
        dialog.setDefaultSuffix(FromUtf8(request.defaultExt));
    if (!request.fileName.empty())
        dialog.selectFile(FromUtf8(request.fileName));
    labelFileDialog(dialog, request, forSaving);
    // Cancelling, or accepting with nothing selected, gives no name; otherwise only the first
    // selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ToUtf8(dialog.selectedFiles().first());
}
} // namespace

namespace {
QStringList lowerSet(const QStringList& patterns) {
    QStringList lower;
    for (const QString& p : patterns)
        lower << p.toLower();
    lower.sort();
    // Lower-cased, sorted and without repeats, so two pattern lists compare equal whatever their
    // order, case or duplicates.
    lower.removeDuplicates();
    return lower;
}
} // namespace

QString QtFileFilter(const std::string& filter) {
    const QStringList parts = FromUtf8(filter).split('|');
    QStringList filters;
    // Parts are taken in pairs, description then patterns, and a trailing odd part is dropped;
    // "Text|*.TXT" gives "Text (*.TXT *.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            patterns << pattern;
            // A lower-case copy is added for a pattern that holds capitals, so either letter case
            // matches.
            if (pattern.toLower() != pattern)
                patterns << pattern.toLower();
        }
        // A description that already names its patterns in brackets ("Text files (*.txt)")
        // has them replaced rather than repeated; Qt reads the last bracket's patterns.
        QString description = parts[i].trimmed();
        static const QRegularExpression named("\\s*\\(([^()]*)\\)$");
        const QRegularExpressionMatch m = named.match(description);
        // For "Text files (*.txt)|*.TXT" the bracket holds {*.txt} and the patterns *.TXT and
        // *.txt reduce to {*.txt} too, so the description is cut to "Text files" and the result is
        // "Text files (*.TXT *.txt)".
        if (m.hasMatch() && lowerSet(m.captured(1).split(QRegularExpression("[; ]+"),
                                                         Qt::SkipEmptyParts)) == lowerSet(patterns))
            description.truncate(m.capturedStart());
        filters << QString("%1 (%2)").arg(description, patterns.join(' '));
    }
    return filters.join(";;");
}

int QtDialogs::ShowTaskDialog(const TaskDialogRequest& request) {
    TTaskDialog dialog(request, activeWindow());
    const int result = dialog.exec();
    // Only a rejection, such as closing with Escape, becomes kDialogCancel; any other result is
    // passed on unchanged.
    return result == QDialog::Rejected ? kDialogCancel : result;
}

void QtDialogs::ShowPlainMessage(const std::string& text) {
    QString shown = FromUtf8(text);
    // "\r\n" is replaced before a lone '\r', so "a\r\nb" gives one line break, not two.
    shown.replace("\r\n", "\n").replace('\r', '\n');
    QWidget* parent = activeWindow();
    // Within the screen: a path too long for a line is cut in the middle. The box's own
    // margins and button take the rest; it caps its text at 1000 pixels in any case.
    const int textRoom = std::min(LargestBoxWidth(parent) - 80, 1000);
    const QString whole = shown;
    shown = ElideLongWords(shown, QFontMetrics(QApplication::font("QMessageBox")), textRoom);
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), shown,
                    QMessageBox::Ok, parent);
    // The full text is offered as a tool tip only when eliding changed it.
    if (shown != whole)
        box.setToolTip(whole);
    // Record lines and reply lines are data: "<b>" in them is shown, never obeyed.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::optional<std::string> QtDialogs::OpenFileName(const FileDialogRequest& request) {
    return runFileDialog(request, false);
}

std::optional<std::string> QtDialogs::SaveFileName(const FileDialogRequest& request) {
    return runFileDialog(request, true);
}

std::optional<std::string> QtDialogs::SelectFolder(const std::string& caption,
                                                   const std::string& startFolder) {
    const QString folder = QFileDialog::getExistingDirectory(
        activeWindow(), FromUtf8(caption), FromUtf8(startFolder),
        QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // An empty path, which the dialog gives on cancel, means no folder.
    if (folder.isEmpty())
        return std::nullopt;
    return ToUtf8(folder);
}

bool QtDialogs::ChoosePrinter(PrintRequest& request) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(FromUtf8(request.documentName));
    QPrintDialog dialog(&printer, activeWindow());
    dialog.setWindowTitle(caption(request.captions, "Print", "Print"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The choices are written back only after acceptance; on cancel the request stays unchanged.
    request.printerName = ToUtf8(printer.printerName());
    request.outputFile = ToUtf8(printer.outputFileName());
    request.copies = printer.copyCount();
    return true;
}

void QtDialogs::OpenDocument(const std::string& pathOrUrl, std::function<void()> failed) {
    OpenWithDesktop(FromUtf8(pathOrUrl), std::move(failed));
}
