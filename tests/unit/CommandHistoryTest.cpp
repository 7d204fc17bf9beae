/*
 * Tests the history of sent console commands. Add records each sent command. Older steps back from
 * the newest and keeps the text being typed as a draft. Newer steps forward and finally hands back
 * that draft. The tests fix the rules for repeats, blanks, restarting the walk after a send, and
 * the size limit.
 */
#include "CommandHistory.h"

#include <gtest/gtest.h>

namespace {
// Builds a history by adding each command in the given order, as if each were sent.
CommandHistory sent(std::initializer_list<const char*> commands) {
    CommandHistory history;
    for (const char* command : commands)
        history.Add(command);
    return history;
}
} // namespace

TEST(CommandHistory, UpWalksBackToTheOldestAndDownReturnsToTheDraft) {
    CommandHistory history = sent({"summary", "FlowCal=12.5", "show"});
    EXPECT_EQ(history.Older("Pump"), "show");
    EXPECT_EQ(history.Older("show"), "FlowCal=12.5");
    EXPECT_EQ(history.Older("FlowCal=12.5"), "summary");
    // Stepping past the oldest gives nullopt, and the walk stays on the oldest, so the next Newer
    // gives the second oldest.
    EXPECT_EQ(history.Older("summary"), std::nullopt);
    EXPECT_EQ(history.Newer(), "FlowCal=12.5");
    EXPECT_EQ(history.Newer(), "show");
    // One step past the newest hands back the draft given to the first Older call, here "Pump"; a
    // further step gives nullopt.
    EXPECT_EQ(history.Newer(), "Pump");
    EXPECT_EQ(history.Newer(), std::nullopt);
}

TEST(CommandHistory, NothingToWalkBeforeTheFirstCommand) {
    CommandHistory history;
    EXPECT_EQ(history.Older("typed"), std::nullopt);
    EXPECT_EQ(history.Newer(), std::nullopt);
}

TEST(CommandHistory, KeepsRepeatsOnceAndBlanksNotAtAll) {
    // Only a repeat of the command just before it is dropped, so the last "go" is kept after
    // "stop"; empty and blank-only texts are never stored.
    CommandHistory history = sent({"go", "go", "", "  ", "stop", "go"});
    EXPECT_EQ(history.Commands(), (std::vector<std::string>{"go", "stop", "go"}));
}

TEST(CommandHistory, SendingStartsTheWalkAgainFromTheNewest) {
    CommandHistory history = sent({"a", "b", "c"});
    history.Older("");
    history.Older("c");
    // After this Add the list is a, b, c, b, and the walk starts again from the newest, so the
    // earlier steps back are forgotten.
    history.Add("b");
    EXPECT_EQ(history.Older(""), "b");
    EXPECT_EQ(history.Older("b"), "c");
}

TEST(CommandHistory, DropsTheOldestBeyondItsLimit) {
    CommandHistory history;
    // Adds kMaxCommands + 1 commands, cmd0 to cmdN, so exactly one, the oldest cmd0, must be
    // dropped.
    for (std::size_t i = 0; i <= CommandHistory::kMaxCommands; ++i)
        history.Add("cmd" + std::to_string(i));
    ASSERT_EQ(history.Commands().size(), CommandHistory::kMaxCommands);
    EXPECT_EQ(history.Commands().front(), "cmd1");
}
