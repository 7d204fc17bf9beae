/*
 * Answers each dialog request from queues that tests fill in advance, without showing anything.
 * Every call builds a ShownDialog and passes it to record, which appends it to `shown` and then
 * calls whileShown; only after that does the call take the front answer of its queue, so a hook
 * sees the dialog before any answer is used. Open and save file dialogs both draw from
 * fileAnswers, so those answers must be queued in the order the code under test asks for them.
 * tasks and plainMessages filter `shown` afterwards.
 */
#include "ScriptedDialogs.h"

namespace {
// An empty queue and a queued nullopt both give nothing, so running out of answers reads as a
// cancel.
template <typename T> std::optional<T> takeFront(std::deque<std::optional<T>>& answers) {
    if (answers.empty())
        return std::nullopt;
    auto answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}
} // namespace

void ScriptedDialogs::record(ShownDialog dialog) {
    shown.push_back(dialog);
    if (whileShown)
        whileShown(shown.back());
}

int ScriptedDialogs::ShowTaskDialog(const TaskDialogRequest& request) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::Task;
    d.task = request;
    record(d);
    if (!taskAnswers.empty()) {
        const int answer = taskAnswers.front();
        taskAnswers.pop_front();
        return answer;
    }
    return request.buttons.size() == 1 ? kFirstButtonResult : 0;
}

void ScriptedDialogs::ShowPlainMessage(const std::string& text) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::Plain;
    d.text = text;
    record(d);
}

std::optional<std::string> ScriptedDialogs::OpenFileName(const FileDialogRequest& request) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::OpenFile;
    d.file = request;
    record(d);
    return takeFront(fileAnswers);
}

std::optional<std::string> ScriptedDialogs::SaveFileName(const FileDialogRequest& request) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::SaveFile;
    d.file = request;
    record(d);
    return takeFront(fileAnswers);
}

std::optional<std::string> ScriptedDialogs::SelectFolder(const std::string& caption,
                                                         const std::string& startFolder) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::Folder;
    d.text = caption;
    d.file.initialDir = startFolder;
    record(d);
    return takeFront(folderAnswers);
}

bool ScriptedDialogs::ChoosePrinter(PrintRequest& request) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::Print;
    d.print = request;
    record(d);
    // Only the printer name, output file and copies come from the scripted answer; the request's
    // other fields keep the caller's values.
    const auto answer = takeFront(printAnswers);
    if (!answer)
        return false;
    request.printerName = answer->printerName;
    request.outputFile = answer->outputFile;
    request.copies = answer->copies;
    return true;
}

void ScriptedDialogs::OpenDocument(const std::string& pathOrUrl, std::function<void()> failed) {
    ShownDialog d;
    d.kind = ShownDialog::Kind::Document;
    d.text = pathOrUrl;
    record(d);
    // The failure callback runs only when the test has set documentOpens to false and a callback
    // was given.
    if (!documentOpens && failed)
        failed();
}

std::vector<ShownDialog> ScriptedDialogs::tasks() const {
    std::vector<ShownDialog> result;
    for (const auto& d : shown)
        if (d.kind == ShownDialog::Kind::Task)
            result.push_back(d);
    return result;
}

std::vector<std::string> ScriptedDialogs::plainMessages() const {
    std::vector<std::string> result;
    for (const auto& d : shown)
        if (d.kind == ShownDialog::Kind::Plain)
            result.push_back(d.text);
    return result;
}
