// The table of columns is the one source of every column's key, captions, kind and width: the
// language table's captions, the rows' texts, the model's headers and alignment, and sorting
// all follow it.
#include "LangJobLibrary.h"
#include "LibraryModel.h"

#include <gtest/gtest.h>

#include <set>

TEST(LibraryColumns, KeysAreUniqueAndTheLanguageTableCaptionsEveryColumn) {
    TsiLang english = MakeJobLibraryTable();
    TsiLang spanish = MakeJobLibraryTable();
    spanish.SetLanguage(kLanguageSpanish);
    std::set<std::string> keys;
    for (const TLibraryColumnInfo& column : kLibraryColumns) {
        SCOPED_TRACE(column.Key);
        EXPECT_TRUE(keys.insert(column.Key).second);
        const std::string message = LibraryColumnMessageKey(column.Id);
        EXPECT_EQ(english.GetTextOrDefault(message), column.English);
        EXPECT_EQ(spanish.GetTextOrDefault(message), column.Spanish);
    }
    EXPECT_EQ(int(keys.size()), kLibraryColumnCount);
}

TEST(LibraryColumns, ModelHeadersAlignmentAndSortingFollowTheTable) {
    TLibraryModel model;
    TLibraryContext context;
    const TLibraryRow nine = LibraryRowOfRecord(
        JobRecord({"FINALWT=9", "INITIALWT=1", "DOWNLOADED=2009 21 JAN  18:15:54"}), "/a.VLA",
        context);
    const TLibraryRow ten = LibraryRowOfRecord(
        JobRecord({"FINALWT=10", "INITIALWT=1", "DOWNLOADED=2009 3 FEB  08:15:54"}), "/b.VLA",
        context);
    model.AddRows({nine});
    EXPECT_EQ(model.columnCount(), kLibraryColumnCount);
    for (const TLibraryColumnInfo& column : kLibraryColumns) {
        SCOPED_TRACE(column.Key);
        const int c = static_cast<int>(column.Id);
        EXPECT_EQ(model.headerData(c, Qt::Horizontal).toString(),
                  QString::fromUtf8(column.English));
        const QVariant alignment = model.index(0, c).data(Qt::TextAlignmentRole);
        EXPECT_EQ(alignment.isValid(), column.Kind == TLibraryColumnKind::Number);
        // A number or a date sorts by value: 9 before 10, 21 January before 3 February,
        // where their texts sort the other way.
        const bool textsDisagree =
            !nine.Text(column.Id).isEmpty() && !ten.Text(column.Id).isEmpty() &&
            nine.Text(column.Id).compare(ten.Text(column.Id), Qt::CaseInsensitive) > 0;
        if (column.Kind != TLibraryColumnKind::Text && textsDisagree) {
            EXPECT_LT(CompareLibraryRows(nine, ten, column.Id), 0);
        }
    }
    EXPECT_LT(CompareLibraryRows(nine, ten, TLibraryColumn::FinalWt), 0);
    EXPECT_LT(CompareLibraryRows(nine, ten, TLibraryColumn::Downloaded), 0);
}
