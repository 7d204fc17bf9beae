/*
 * Checks JobRecord as an ordered list of key=value lines. Keys are compared without case up to
 * each line's first '=', and a lookup returns the first matching line. SetJobValue rewrites that
 * line, appends a new one, or deletes it when the value is empty. The text form splits on CR, LF
 * or CRLF and writes CRLF after every line. A randomized test replays thousands of edits against a
 * plain vector and a linear scan, so the record's key index must stay in step through every
 * append, delete, rewrite and Clear.
 */
#include "JobRecord.h"
#include "StrngLib.h"
#include "VrxError.h"

#include <gtest/gtest.h>

#include <random>

TEST(JobRecord, KeysMatchWithoutCaseAndTheFirstLineWins) {
    JobRecord r({"name=A=B", "M3A=1", "M3A=2", "no equals", "", "=empty key"});
    EXPECT_EQ(r.FindJobKey("NAME"), 0);
    EXPECT_EQ(r.GetJobValue("NAME"), "A=B");
    EXPECT_EQ(r.GetJobValue("m3a"), "1");
    EXPECT_EQ(r.FindJobKey("no equals"), -1);
    EXPECT_EQ(r.FindJobKey("NAME=A"), -1) << "a key ends at the line's first '='";
    EXPECT_EQ(r.GetJobValue("missing"), "");
    // A line with no '=' reports an empty key.
    EXPECT_EQ(r.KeyAt(3), "");
    // The matched line keeps its position but takes the caller's spelling of the key, so
    // "name=A=B" becomes "NAME=new".
    r.SetJobValue("NAME", "new");
    r.SetJobValue("M3A", "9");
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"NAME=new", "M3A=9", "M3A=2", "no equals", "",
                                                   "=empty key"}));
}

TEST(JobRecord, EmptyValueRemovesOnlyTheFirstLine) {
    JobRecord r({"JOBCODE=a", "X=1", "JOBCODE=b"});
    r.SetJobValue("JOBCODE", "");
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"X=1", "JOBCODE=b"}));
    EXPECT_EQ(r.GetJobValue("JOBCODE"), "b") << "the index follows removals";
    // An empty value for an absent key adds nothing and removes nothing.
    r.SetJobValue("SITENAME", "");
    EXPECT_EQ(r.Count(), 2u);
    // An absent key with a value is appended at the end, here index 2.
    r.SetJobValue("SITENAME", "s");
    EXPECT_EQ(r.Lines().back(), "SITENAME=s");
    EXPECT_EQ(r.FindJobKey("SITENAME"), 2);
}

TEST(JobRecord, TextRoundTripsAndSplitsAnyLineEnd) {
    JobRecord r;
    // The text mixes CRLF, a lone CR, a lone LF and an empty line. The final CRLF ends the last
    // line and adds no empty line after it.
    r.SetJobRecordText("A=1\r\nB=2\rC=3\n\r\nD\xFF\x01=4\r\n");
    EXPECT_EQ(r.Lines(), (std::vector<std::string>{"A=1", "B=2", "C=3", "", "D\xFF\x01=4"}));
    // Every line, the empty one included, is written back with CRLF, so lone CR and LF line ends
    // are not preserved.
    EXPECT_EQ(r.JobRecordText(), "A=1\r\nB=2\r\nC=3\r\n\r\nD\xFF\x01=4\r\n");
    // Key matching also works for keys made of arbitrary bytes.
    EXPECT_EQ(r.GetJobValue("d\xFF\x01"), "4");
    JobRecord copy;
    copy.SetJobRecordText(r.JobRecordText());
    EXPECT_EQ(copy.Lines(), r.Lines());
    // Empty text leaves zero lines and drops the index built for the previous text.
    r.SetJobRecordText("");
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_EQ(r.FindJobKey("A"), -1) << "a new text leaves no key of the old one";
}

// Random edits checked against the plain reading of the rules (scan for the first line whose
// key matches), so the index is exercised through growth, removals and rewrites.
TEST(JobRecord, IndexAgreesWithAPlainScanThroughAnyEdits) {
    // The reference lines, edited by hand in the same way the record is edited.
    std::vector<std::string> model;
    // Returns the first line whose text before its first '=' equals key under SameText, skipping
    // lines with no '='.
    const auto scan = [&model](const std::string& key) {
        for (size_t i = 0; i < model.size(); ++i)
            if (model[i].find('=') != std::string::npos &&
                SameText(model[i].substr(0, model[i].find('=')), key))
                return int(i);
        return -1;
    };
    // Case variants of the same keys, an empty key, and "K=". The last can never be found, because
    // a key ends at the line's first '='.
    const std::vector<std::string> keys = {"A", "a", "M3A", "m3a", "NOTE0", "Note0", "", "K="};
    // A fixed seed, so a failing step reproduces.
    std::mt19937 random(20090121);
    JobRecord record;
    for (int step = 0; step < 20000; ++step) {
        // Three draws in four use the short list, so keys collide often; the rest spread over 3000
        // keys so the record grows.
        const std::string key =
            random() % 4 ? keys[random() % keys.size()] : "Key" + std::to_string(random() % 3000);
        // About a third of the values are "0", which case 0 turns into a removal.
        const std::string value = std::to_string(random() % 3 == 0 ? 0 : step);
        // Cases 4 and 5 edit nothing, so the lookup check also runs on an unchanged record.
        switch (random() % 6) {
        case 0: { // SetJobValue, by the rules
            const int at = scan(key);
            if (value == "0") {
                if (at >= 0)
                    model.erase(model.begin() + at);
                record.SetJobValue(key, "");
            } else {
                const std::string line = key + "=" + value;
                if (at >= 0)
                    model[size_t(at)] = line;
                else
                    model.push_back(line);
                record.SetJobValue(key, value);
            }
            break;
        }
        // Append adds the line even when the key exists, so duplicates pile up behind the first
        // match.
        case 1:
            model.push_back(key + "=" + value);
            record.Append(key + "=" + value);
            break;
        case 2:
            // Lines without '=' take positions and shift indices, but must never be found.
            model.push_back("no key " + value);
            record.Append("no key " + value);
            break;
        case 3:
            if (!model.empty()) {
                // Deleting any position shifts every later line, including lines the index points
                // at.
                const size_t at = random() % model.size();
                model.erase(model.begin() + std::ptrdiff_t(at));
                record.Delete(at);
            }
            break;
        default:
            break;
        }
        // After every step, the index must agree with the linear scan for the key just used.
        ASSERT_EQ(record.FindJobKey(key), scan(key)) << "step " << step << " key " << key;
        // Every 1000 steps the whole line lists are compared, and every 5000 both are emptied so
        // growth starts over.
        if (step % 1000 == 999) {
            ASSERT_EQ(record.Lines(), model);
            if (step % 5000 == 4999) {
                model.clear();
                record.Clear();
            }
        }
    }
}

TEST(JobRecord, ALineBreakNeverEntersALine) {
    JobRecord r(std::vector<std::string>{"SITENAME=a"});
    // A CR or LF in a value, in a key, or in an appended line throws TVrxError, and the text check
    // below shows the record left unchanged.
    EXPECT_THROW(r.SetJobValue("SITENAME", "North\r\n[x]"), TVrxError);
    EXPECT_THROW(r.SetJobValue("SITE\nNAME", "North"), TVrxError);
    EXPECT_THROW(r.Append("JOBCODE=1\r"), TVrxError);
    EXPECT_EQ(r.JobRecordText(), "SITENAME=a\r\n");
}
