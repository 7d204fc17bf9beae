/*
 * Gives the job trail's words in a language by reading the job window's table, which is built once
 * on first use and kept for the program's life. textIn takes the first entry whose kind and key
 * both match. It falls back to the English text when the language's text is empty, and returns an
 * empty string when nothing matches. The public functions are thin wrappers over it.
 */
#include "LangTrail.h"

#include "LangJobWindow.h"

#include <map>

namespace {
const TsiLang& jobWindowTable() {
    static const TsiLang table = MakeJobWindowTable();
    return table;
}

std::string textIn(TLangKind kind, std::string_view key, int language) {
    for (const TLangEntry& entry : jobWindowTable().Entries())
        if (entry.kind == kind && entry.key == key) {
            const std::string& text = TsiLang::TextIn(entry, language);
            return text.empty() ? entry.english : text;
        }
    return {};
}
} // namespace

std::string TrailFieldCaption(std::string_view field, int language) {
    // The job window's caption labels of its fields.
    static const std::map<std::string, const char*, std::less<>> labels = {
        {"JOBCODE", "Label17"},   {"SITENAME", "Label18"}, {"STATIONCODE", "Label19"},
        {"OPERATORS", "Label20"}, {"USER1", "Label21"},    {"USER2", "Label29"},
        {"FILTERID", "Label43"},  {"FINALWT", "Label44"},  {"INITIALWT", "Label45"},
        {"NOTES", "Label3"}};
    const auto it = labels.find(field);
    if (it == labels.end())
        return std::string(field);
    std::string caption = textIn(TLangKind::Caption, it->second, language);
    // Strips every trailing colon and space. A caption "Final Wt: " loses the space, then the
    // colon, leaving "Final Wt".
    while (!caption.empty() && (caption.back() == ':' || caption.back() == ' '))
        caption.pop_back();
    return caption;
}

std::string ChangedOutsideText(const std::vector<std::string>& fields, bool damaged, int language) {
    const std::string text = textIn(TLangKind::Message, "rsChangedOutside", language);
    std::string named;
    for (const std::string& field : fields)
        named += (named.empty() ? "" : ", ") + TrailFieldCaption(field, language);
    if (damaged)
        named +=
            (named.empty() ? "" : ", ") + textIn(TLangKind::Message, "rsHistDamaged", language);
    // With fields {"FINALWT", "NOTES"} and no damage, the notice gets ": Final Wt, Notes". With
    // nothing named, only the notice is returned.
    return named.empty() ? text : text + ": " + named;
}

std::string TrailText(std::string_view messageKey, int language) {
    return textIn(TLangKind::Message, messageKey, language);
}

std::string ChangedOutsideCaption(int language) {
    return textIn(TLangKind::Message, "rsHistChangedOutside", language);
}
