/*
 * Turns the unit's run-summary reply into a JobRecord of NAME=VALUE entries. Each reply line is
 * trimmed and its embedded line breaks become blanks. Lines that are empty or start with '?' or
 * '-' are skipped. parseLine then picks the entries by the line's upper-cased first word and takes
 * the following words one at a time with TakeWord. The job's file name, folder and configured job
 * fields follow in a fixed order, ending with three empty entries.
 */
#include "RunSummaryParser.h"

#include "StrngLib.h"

#include <algorithm>

namespace {
// TakeWord keeps at most this many characters of what follows each word.
constexpr size_t kRestLimit = 255;

// A word carrying a value with a three-letter name stuck to its end ("18.1Min").
void appendSuffixedValue(JobRecord& record, const std::string& tag, std::string& rest) {
    // TakeWord upper-cases, so "18.1Min" after TEMP gives TEMPMIN=18.1; a word under three
    // characters is both name and value ("5" gives TEMP5=5).
    const std::string word = TakeWord(rest);
    const bool named = word.size() >= 3;
    const std::string suffix = named ? word.substr(word.size() - 3) : word;
    const std::string value = named ? word.substr(0, word.size() - 3) : word;
    record.Append(tag + suffix + "=" + value);
}

std::string afterColon(const std::string& word) {
    const size_t colon = word.find(':');
    return colon == std::string::npos ? word : word.substr(colon + 1);
}

// Three words are joined with dashes in the order read, then the time follows: "09 21 JAN
// 18:15:54" after START gives STARTDATE=09-21-JAN and STARTTIME=18:15:54.
void appendDateTime(JobRecord& record, const std::string& prefix, std::string& rest) {
    const std::string year = TakeWord(rest);
    const std::string day = TakeWord(rest);
    const std::string month = TakeWord(rest);
    record.Append(prefix + "DATE=" + year + "-" + day + "-" + month);
    record.Append(prefix + "TIME=" + TakeWord(rest));
}

void parseLine(JobRecord& record, const std::string& line) {
    std::string rest = line;
    const std::string tag = TakeWord(rest);
    if (tag == "VRX") {
        // NAME takes the whole line as received, not upper-cased; a third word REF or XT joins the
        // model, so "VRX VELA XT" gives MODEL=VELAXT.
        record.Append("NAME=" + line);
        std::string model = TakeWord(rest);
        const std::string variant = TakeWord(rest);
        if (variant == "REF" || variant == "XT")
            model += variant;
        record.Append("MODEL=" + model);
    } else if (tag.starts_with("KX")) {
        record.Append("NAME=" + line);
        record.Append("MODEL=" + tag);
    } else if (tag == "THE") {
        record.Append("NAME=" + line);
        record.Append("MODEL=TARAFLOW");
    } else if (tag == "VERSION" || tag == "SN" || tag == "M3S" || tag == "M3A" || tag == "ET" ||
               tag == "QSET") {
        record.Append(tag + "=" + TakeWord(rest));
    } else if (tag == "DOWNLOADED") {
        const std::string w2 = TakeWord(rest), w3 = TakeWord(rest), w4 = TakeWord(rest);
        // Rebuilt with fixed spacing, since TakeWord trims the blanks between words: one blank
        // between the first three, and two before the time.
        record.Append("DOWNLOADED=" + w2 + " " + w3 + " " + w4 + "  " + TakeWord(rest));
    } else if (tag == "PUMP") {
        record.Append("PUMPTIME=" + TakeWord(rest));
    } else if (tag == "TS") {
        record.Append("M3A=" + TakeWord(rest));
    } else if (tag == "TEMP" || tag == "BP") {
        for (int i = 0; i < 3; ++i)
            appendSuffixedValue(record, tag, rest);
    } else if (tag == "FLOW") {
        const std::string w2 = TakeWord(rest);
        std::string value = w2 == "AVG" ? TakeWord(rest) : w2;
        // Without AVG, the second word is the value with its three trailing characters dropped;
        // after AVG, the third word is kept whole.
        if (w2 != "AVG" && value.size() >= 3)
            value.resize(value.size() - 3);
        record.Append("FLOWAVG=" + value);
    } else if (tag == "START") {
        appendDateTime(record, "START", rest);
    } else if (tag == "STOP") {
        appendDateTime(record, "STOP", rest);
        record.Append("CODE=" + afterColon(TakeWord(rest)));
    }
}
} // namespace

std::string FirstWord(const std::string& text) {
    return UpperCase(text.substr(0, text.find(' ')));
}

std::string TakeWord(std::string& text) {
    const std::string word = FirstWord(text);
    const size_t space = text.find(' ');
    // With no space there is nothing left to take; the rest is trimmed, so runs of blanks never
    // yield an empty word.
    text = space == std::string::npos ? std::string()
                                      : Trim(std::string_view(text).substr(space + 1, kRestLimit));
    return word;
}

JobRecord ParseRunSummary(const std::vector<std::string>& replyLines, const TConfigRecord& config,
                          const JobNamingEnv& env) {
    JobRecord record;
    for (const std::string& entry : replyLines) {
        std::string line = Trim(entry);
        // A break inside a reply line (an empty line the capture joined to the next) would
        // split the record line made of it; it reads as a blank.
        std::replace_if(line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; },
                        ' ');
        if (line.empty() || line[0] == '?' || line[0] == '-')
            continue;
        parseLine(record, line);
    }
    record.Append("JOBFILE=" + MakeJobFileName(config, env));
    record.Append("JOBDIR=" + AbsoluteJobDir(config.JobDir, env));
    record.Append("JOBCODE=" + config.JobCode);
    record.Append("SITENAME=" + config.SiteName);
    record.Append("STATIONCODE=" + config.StationCode);
    record.Append("OPERATORS=" + config.Operators);
    record.Append("USER1=" + config.User1);
    record.Append("USER2=" + config.User2);
    record.Append("FILTERID=");
    record.Append("FINALWT=");
    record.Append("INITIALWT=");
    return record;
}
