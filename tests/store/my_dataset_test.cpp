/*
 * Checks the record store behind the calculation's five-column table, both through the data-set
 * framework's public navigation and editing calls and through the store's protected record
 * operations, which StoreProbe makes public. Helpers build rows of distinct padded texts, refill
 * the store the way the calculation does, and read it back the way a report walks it. Each record
 * buffer holds 55 bytes of text, a four-byte bookmark at offset 55 and a flag byte at 59.
 * Bookmarks count from 1 in the order records are added. Listener tests check which notifications
 * data-aware controls receive, and when.
 */
#include "store/my_dataset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calibration/table_description.h"
#include "platform/exceptions.h"

namespace fillmap {
namespace {

using Row = std::array<std::string, 5>;

// Pads on the left to the 11-character field width, so text must be at most 11 characters long;
// right("2.5") is eight spaces followed by "2.5".
std::string right(const std::string& text) { return std::string(11 - text.size(), ' ') + text; }

// Row k of a table: a distinct 11-character text in every field.
Row row(int k) {
  Row fields;
  // Field f gets the f-th letter of the literal followed by k, so row(12)[0] is eight spaces and
  // "P12". No two fields or rows share a text, so every comparison shows which record and which
  // column was read.
  for (int f = 0; f < 5; ++f) fields[f] = right(std::string(1, "PIOHV"[f]) + std::to_string(k));
  return fields;
}

std::vector<Row> rows(int first, int count) {
  std::vector<Row> result;
  // Gives rows first to first + count - 1; rows(1, 3) is rows 1, 2 and 3.
  for (int k = first; k < first + count; ++k) result.push_back(row(k));
  return result;
}

// The calculation's refill: empty the store by deleting, close it, then open and append row by
// row.
void refill(TDataSet& table, const std::vector<Row>& new_rows) {
  table.Open();
  // Delete removes the current record and leaves the cursor on the following or the new last one,
  // so RecordCount deletions empty the store wherever the cursor started.
  for (int n = table.RecordCount(); n > 0; --n) table.Delete();
  // Closing after the deletions makes the rows appended next get bookmarks 1, 2, … again, as the
  // bookmark tests show.
  table.Close();
  for (const Row& fields : new_rows) {
    table.Open();
    table.Append();
    // Looks up each column's field by its name in table_columns, in the same order as the Row's
    // five texts.
    for (int f = 0; f < 5; ++f) table.FieldByName(table_columns[f].field).SetAsString(fields[f]);
    // Post keeps the appended record at the end and leaves the cursor on it, so after the loop the
    // cursor is on the last row.
    table.Post();
  }
}

Row current_row(TDataSet& table) {
  Row fields;
  for (int f = 0; f < 5; ++f) fields[f] = table.FieldByName(table_columns[f].field).AsString();
  return fields;
}

// What a report reads: every record from first to after-last.
std::vector<Row> walk(TDataSet& table) {
  std::vector<Row> result;
  // Eof turns true only once Next finds no further record, so the last record is still read.
  for (table.First(); !table.Eof(); table.Next()) result.push_back(current_row(table));
  return result;
}

std::int32_t bookmark_number(const TBookmark& bookmark) {
  std::int32_t number = 0;
  // Store bookmarks are four bytes, and any other size, such as the empty bookmark of an unposted
  // append, maps to -1, which no real bookmark (they start at 1) can equal.
  if (bookmark.size() != sizeof number) return -1;
  // Copies the bytes in the machine's order; the tests spell bookmark 3 as {3, 0, 0, 0}.
  std::memcpy(&number, bookmark.data(), sizeof number);
  return number;
}

std::string error_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const EDatabaseError& error) {
    return error.what();
  }
  return "no error";
}

// The store's own operations, which only the framework calls in the program.
class StoreProbe : public TMyDataSet {
 public:
  using TMyDataSet::GetBookmarkData;
  using TMyDataSet::GetBookmarkFlag;
  using TMyDataSet::GetRecNo;
  using TMyDataSet::GetRecord;
  using TMyDataSet::GetRecordSize;
  using TMyDataSet::InternalAddRecord;
  using TMyDataSet::InternalFirst;
  using TMyDataSet::InternalGotoBookmark;
  using TMyDataSet::InternalInitRecord;
  using TMyDataSet::InternalLast;
  using TMyDataSet::InternalSetToRecord;
  using TMyDataSet::SetBookmarkData;
  using TMyDataSet::SetBookmarkFlag;

  // A record buffer of the open store.
  class Buffer {
   public:
    // Allocates through the store so the buffer has the store's full buffer size, not just the
    // 55-byte record size. The store must outlive the Buffer, which frees through it.
    explicit Buffer(StoreProbe& store) : store_(store), data_(store.AllocRecordBuffer()) {}
    // A copy would free the same memory a second time.
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    ~Buffer() { store_.FreeRecordBuffer(data_); }
    std::byte* get() const { return data_; }
    // The five 11-character texts lie back to back in the first 55 bytes; the bookmark and flag
    // bytes are left out.
    std::string text() const { return std::string(reinterpret_cast<const char*>(data_), 55); }

   private:
    StoreProbe& store_;
    std::byte* data_;
  };

  // Puts the cursor at a record index: -1 before the first, the count after the last.
  void seek(int index) {
    if (index < 0) {
      // Sets the cursor before the first record, where gmCurrent finds no record.
      InternalFirst();
    } else if (index >= RecordCount()) {
      // Also taken for index 0 on an empty store, since 0 >= RecordCount.
      InternalLast();
    } else {
      // RecNo counts from 1, so index 0 is record 1.
      SetRecNo(index + 1);
    }
  }

  // The bookmark of the record at the cursor, 0 when the cursor is on none.
  std::int32_t bookmark_at_cursor() {
    Buffer buffer(*this);
    // Without error checking, a cursor before the first record, after the last, or in an empty
    // store yields a result other than grOK, and so 0.
    if (GetRecord(buffer.get(), TGetMode::gmCurrent, false) != TGetResult::grOK) return 0;
    TBookmark bookmark(4);
    GetBookmarkData(buffer.get(), bookmark.data());
    return bookmark_number(bookmark);
  }
};

class RecordStore : public testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each test starts with a closed store.
  StoreProbe store;
};

TEST_F(RecordStore, OpenEmptyStoreHasNoRecordInAnyMode) {
  store.Open();
  EXPECT_EQ(store.RecordCount(), 0);
  EXPECT_EQ(store.RecNo(), 0);
  EXPECT_TRUE(store.Bof());
  EXPECT_TRUE(store.Eof());
  EXPECT_EQ(store.FieldByName("Point").AsString(), "");
  EXPECT_TRUE(walk(store).empty());

  StoreProbe::Buffer buffer(store);
  for (int index : {-1, 0}) {
    store.seek(index);
    for (TGetMode mode : {TGetMode::gmCurrent, TGetMode::gmNext, TGetMode::gmPrior}) {
      for (bool do_check : {false, true}) {
        SCOPED_TRACE(testing::Message() << "index " << index << " mode " << static_cast<int>(mode)
                                        << " check " << do_check);
        // On an empty store even gmCurrent with checking on returns grEOF instead of raising,
        // unlike the "No Records" case where records exist.
        EXPECT_EQ(store.GetRecord(buffer.get(), mode, do_check), TGetResult::grEOF);
      }
    }
  }
}

TEST_F(RecordStore, GetRecordMovesWithinTheRecordsAndFillsTheBuffer) {
  struct Case {
    int start_index;
    TGetMode mode;
    TGetResult result;
    std::int32_t bookmark_read;   // 0: the buffer is not filled
    std::int32_t bookmark_after;  // the record at the cursor afterwards, 0 for none
  };
  // Trace: start 0 is record 1; gmNext reads record 2, fills the buffer with its text and bookmark
  // 2, and leaves the cursor there. Start 2 is record 3, so gmNext returns grEOF, leaves the
  // buffer untouched, and the cursor stays on 3. gmCurrent before the first or after the last
  // record gives grError.
  const Case cases[] = {
      {-1, TGetMode::gmNext, TGetResult::grOK, 1, 1},
      {0, TGetMode::gmNext, TGetResult::grOK, 2, 2},
      {2, TGetMode::gmNext, TGetResult::grEOF, 0, 3},
      {0, TGetMode::gmPrior, TGetResult::grBOF, 0, 1},
      {1, TGetMode::gmPrior, TGetResult::grOK, 1, 1},
      {3, TGetMode::gmPrior, TGetResult::grOK, 3, 3},
      {-1, TGetMode::gmPrior, TGetResult::grBOF, 0, 0},
      {1, TGetMode::gmCurrent, TGetResult::grOK, 2, 2},
      {-1, TGetMode::gmCurrent, TGetResult::grError, 0, 0},
      {3, TGetMode::gmCurrent, TGetResult::grError, 0, 0},
  };
  refill(store, rows(1, 3));
  StoreProbe::Buffer buffer(store);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "index " << c.start_index << " mode " << static_cast<int>(c.mode));
    store.seek(c.start_index);
    // Fills text, bookmark and flag with 0x55, so a buffer GetRecord did not write is
    // recognisable.
    std::memset(buffer.get(), 0x55, 60);
    EXPECT_EQ(store.GetRecord(buffer.get(), c.mode, false), c.result);
    if (c.bookmark_read != 0) {
      const Row& fields = row(c.bookmark_read);
      EXPECT_EQ(buffer.text(), fields[0] + fields[1] + fields[2] + fields[3] + fields[4]);
      TBookmark bookmark(4);
      store.GetBookmarkData(buffer.get(), bookmark.data());
      EXPECT_EQ(bookmark_number(bookmark), c.bookmark_read);
      // A record read by GetRecord is flagged bfCurrent.
      EXPECT_EQ(store.GetBookmarkFlag(buffer.get()), TBookmarkFlag::bfCurrent);
    } else {
      EXPECT_EQ(buffer.text(), std::string(55, '\x55'));
    }
    EXPECT_EQ(store.bookmark_at_cursor(), c.bookmark_after);
  }
}

TEST_F(RecordStore, NoRecordsOnlyWhenErrorsAreRequested) {
  refill(store, rows(1, 3));
  StoreProbe::Buffer buffer(store);
  store.InternalFirst();
  EXPECT_EQ(store.GetRecord(buffer.get(), TGetMode::gmCurrent, false), TGetResult::grError);
  // With do_check true the same read raises "No Records" instead of returning grError.
  EXPECT_EQ(error_of([&] { store.GetRecord(buffer.get(), TGetMode::gmCurrent, true); }),
            "No Records");
  // The cursor stayed before the first record.
  EXPECT_EQ(store.GetRecord(buffer.get(), TGetMode::gmNext, false), TGetResult::grOK);
  EXPECT_EQ(store.bookmark_at_cursor(), 1);
}

TEST_F(RecordStore, BufferLayoutHasTheBookmarkAt55AndTheFlagAt59) {
  refill(store, rows(1, 2));
  // The record size covers only the text; bookmark and flag sit after it in the buffer.
  EXPECT_EQ(store.GetRecordSize(), 55);
  StoreProbe::Buffer buffer(store);
  const std::byte bookmark[4] = {std::byte{2}, std::byte{0}, std::byte{0}, std::byte{0}};
  store.SetBookmarkData(buffer.get(), bookmark);
  store.SetBookmarkFlag(buffer.get(), TBookmarkFlag::bfInserted);
  EXPECT_EQ(std::memcmp(buffer.get() + 55, bookmark, 4), 0);
  // bfInserted is stored as byte 3.
  EXPECT_EQ(buffer.get()[59], std::byte{3});
  EXPECT_EQ(store.GetBookmarkFlag(buffer.get()), TBookmarkFlag::bfInserted);

  // Going to the record of a buffer looks up the buffer's bookmark.
  store.InternalFirst();
  // Finds the record by the buffer's bookmark, 2, not by its text.
  store.InternalSetToRecord(buffer.get());
  EXPECT_EQ(store.bookmark_at_cursor(), 2);
}

TEST_F(RecordStore, AddRecordAppendsOrInsertsAtTheCursorWithNewBookmarks) {
  store.Open();
  StoreProbe::Buffer buffer(store);
  // Fills only the first two fields (22 bytes). InternalInitRecord blanks the rest beforehand, so
  // Output reads empty.
  const auto add = [&](int k, bool append) {
    const Row& fields = row(k);
    store.InternalInitRecord(buffer.get());
    std::memcpy(buffer.get(), (fields[0] + fields[1]).data(), 22);
    // append true adds at the end; false inserts before the cursor's record.
    store.InternalAddRecord(buffer.get(), append);
  };
  add(1, true);
  add(2, true);
  // The framework has no current record yet, and the cursor is before the first.
  store.InternalFirst();
  // GetRecNo reports 1 even with the cursor before the first record.
  EXPECT_EQ(store.GetRecNo(), 1);
  add(3, false);  // before the first
  store.SetRecNo(3);
  add(4, false);  // before record 2

  // Trace: the appends give [1, 2]; inserting 3 before the first gives [3, 1, 2]; SetRecNo(3) is
  // record 2, so 4 goes before it, giving [3, 1, 4, 2]. Bookmarks follow the order of adding, not
  // the position.
  std::vector<std::pair<std::string, std::int32_t>> seen;
  for (store.First(); !store.Eof(); store.Next()) {
    seen.emplace_back(store.FieldByName("Point").AsString(), bookmark_number(store.GetBookmark()));
    EXPECT_EQ(store.FieldByName("Output").AsString(), "");
  }
  const std::vector<std::pair<std::string, std::int32_t>> expected = {
      {row(3)[0], 3}, {row(1)[0], 1}, {row(4)[0], 4}, {row(2)[0], 2}};
  EXPECT_EQ(seen, expected);
}

TEST_F(RecordStore, RefillHoldsTheRowsInOrderOnTheLastRow) {
  for (int count : {1, 3, 27}) {
    SCOPED_TRACE(testing::Message() << count << " rows");
    // Starting at 10 * count gives each round texts the last round lacked: 10, then 30 to 32, then
    // 270 to 296.
    const std::vector<Row> expected = rows(10 * count, count);
    refill(store, expected);
    EXPECT_TRUE(store.Active());
    EXPECT_EQ(store.RecordCount(), count);
    EXPECT_EQ(store.RecNo(), count);
    EXPECT_EQ(current_row(store), expected.back());

    std::vector<std::int32_t> bookmarks;
    for (store.First(); !store.Eof(); store.Next()) {
      bookmarks.push_back(bookmark_number(store.GetBookmark()));
    }
    std::vector<std::int32_t> in_order(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) in_order[static_cast<std::size_t>(i)] = i + 1;
    // Bookmarks run 1 to count although earlier rounds used some, because refill closes the store
    // in between.
    EXPECT_EQ(bookmarks, in_order);
    EXPECT_EQ(walk(store), expected);
  }
}

TEST_F(RecordStore, RefillWithFewerRowsLeavesNoOldRowBehind) {
  refill(store, rows(1, 5));
  store.SetRecNo(3);  // the deletions start wherever the user left the grid
  refill(store, rows(100, 2));
  EXPECT_EQ(store.RecordCount(), 2);
  EXPECT_EQ(walk(store), rows(100, 2));
}

TEST_F(RecordStore, BookmarksStartAgainAtOneAfterCloseAndOpen) {
  refill(store, rows(1, 27));
  store.Close();
  EXPECT_FALSE(store.Active());
  // Closing drops the records and the fields, so FieldByName then raises.
  EXPECT_EQ(store.RecordCount(), 0);
  EXPECT_EQ(store.RecNo(), 0);
  EXPECT_EQ(error_of([&] { store.FieldByName("Point"); }), "Field 'Point' not found");

  store.Open();
  EXPECT_EQ(store.RecordCount(), 0);
  store.Append();
  store.Post();
  // The first record after reopening gets bookmark 1, although 27 were handed out before.
  EXPECT_EQ(bookmark_number(store.GetBookmark()), 1);
}

TEST_F(RecordStore, DeleteLeavesTheCursorOnTheFollowingOrNewLastRecord) {
  struct Case {
    const char* name;
    int records;
    int deleted_recno;
    int recno_after;
    int row_after;  // 0: no record left
  };
  // Deleting the last record moves the cursor back to the new last one. Deleting the only record
  // leaves an empty store with RecNo 0.
  const Case cases[] = {
      {"first", 3, 1, 1, 2},
      {"middle", 3, 2, 2, 3},
      {"last", 3, 3, 2, 2},
      {"only", 1, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refill(store, rows(1, c.records));
    store.SetRecNo(c.deleted_recno);
    store.Delete();
    EXPECT_EQ(store.RecordCount(), c.records - 1);
    EXPECT_EQ(store.RecNo(), c.recno_after);
    if (c.row_after == 0) {
      EXPECT_TRUE(store.Bof() && store.Eof());
      EXPECT_EQ(store.bookmark_at_cursor(), 0);
    } else {
      EXPECT_EQ(current_row(store), row(c.row_after));
      EXPECT_EQ(store.bookmark_at_cursor(), c.row_after);
    }
  }
}

TEST_F(RecordStore, SetRecNoOutsideTheRecordsIsIgnored) {
  struct Case {
    int n;
    int recno_after;
  };
  // Each case starts on record 2; 0, -1 and 4 lie outside the three records and leave the cursor
  // there.
  const Case cases[] = {{1, 1}, {3, 3}, {0, 2}, {-1, 2}, {4, 2}};
  refill(store, rows(1, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "SetRecNo(" << c.n << ")");
    store.SetRecNo(2);
    store.SetRecNo(c.n);
    EXPECT_EQ(store.RecNo(), c.recno_after);
    EXPECT_EQ(current_row(store), row(c.recno_after));
    EXPECT_FALSE(store.Bof() || store.Eof());
  }
  store.Close();
  // A closed store ignores SetRecNo and keeps RecNo 0.
  store.SetRecNo(1);
  EXPECT_EQ(store.RecNo(), 0);
}

TEST_F(RecordStore, NavigationStopsAtBothEnds) {
  refill(store, rows(1, 3));
  // Last sets Eof at once, while RecNo stays 3.
  store.Last();
  EXPECT_TRUE(store.Eof());
  EXPECT_FALSE(store.Bof());
  EXPECT_EQ(store.RecNo(), 3);

  std::vector<Row> backwards;
  // Prior on record 1 sets Bof without moving, so the loop reads each record once and ends on
  // record 1.
  for (; !store.Bof(); store.Prior()) backwards.push_back(current_row(store));
  EXPECT_EQ(backwards, (std::vector<Row>{row(3), row(2), row(1)}));
  EXPECT_EQ(store.RecNo(), 1);

  // MoveBy returns the distance actually moved: from record 1 only 2 steps reach the last record,
  // and Eof is set.
  EXPECT_EQ(store.MoveBy(5), 2);
  EXPECT_TRUE(store.Eof());
  EXPECT_EQ(current_row(store), row(3));
  EXPECT_EQ(store.MoveBy(-1), -1);
  EXPECT_FALSE(store.Eof());
  // From record 2, -5 reaches record 1 after one step and sets Bof.
  EXPECT_EQ(store.MoveBy(-5), -1);
  EXPECT_TRUE(store.Bof());
  EXPECT_EQ(store.MoveBy(0), 0);
  EXPECT_EQ(current_row(store), row(1));
}

TEST_F(RecordStore, GoingToAMissingBookmarkFailsAndStaysPut) {
  refill(store, rows(1, 3));
  store.SetRecNo(2);
  // Bookmark 2, which the Delete below removes.
  const TBookmark deleted = store.GetBookmark();
  store.Delete();  // now on row 3
  const TBookmark zero(4, std::byte{0});
  for (const TBookmark& bookmark : {zero, deleted, TBookmark{}}) {
    SCOPED_TRACE(bookmark_number(bookmark));
    // Each failed lookup raises and leaves the cursor where it was.
    EXPECT_EQ(error_of([&] { store.GotoBookmark(bookmark); }), "Bookmark not found");
    EXPECT_EQ(store.RecNo(), 2);
    EXPECT_EQ(current_row(store), row(3));
  }
  // The protected lookup raises the same message and also keeps the cursor on record 3.
  EXPECT_EQ(error_of([&] { store.InternalGotoBookmark(zero.data()); }), "Bookmark not found");
  EXPECT_EQ(store.bookmark_at_cursor(), 3);

  store.First();
  store.GotoBookmark(TBookmark{std::byte{3}, std::byte{0}, std::byte{0}, std::byte{0}});
  EXPECT_EQ(current_row(store), row(3));
}

TEST_F(RecordStore, EditReplacesTheTextAndKeepsTheBookmark) {
  refill(store, rows(1, 3));
  store.SetRecNo(2);
  store.Edit();
  EXPECT_EQ(store.State(), TDataSetState::dsEdit);
  store.FieldByName("Output").SetAsString("abc");
  // A shorter value leaves nothing of the old one in its slot.
  EXPECT_EQ(store.FieldByName("Output").AsString(), "abc");
  store.Cancel();
  EXPECT_EQ(store.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(current_row(store), row(2));

  store.Edit();
  store.FieldByName("Output").SetAsString(right("changed"));
  // A longer text is cut to the 11-character slot, leaving "longer than".
  store.FieldByName("Point").SetAsString("longer than eleven");
  store.Post();
  Row changed = row(2);
  changed[0] = "longer than";
  changed[2] = right("changed");
  EXPECT_EQ(walk(store), (std::vector<Row>{row(1), changed, row(3)}));
  store.SetRecNo(2);
  // Editing keeps the record's bookmark.
  EXPECT_EQ(bookmark_number(store.GetBookmark()), 2);
}

TEST_F(RecordStore, AnUnpostedAppendCanBeDroppedOrIsPostedByMoving) {
  refill(store, rows(1, 3));
  store.SetRecNo(2);
  store.Append();
  EXPECT_EQ(store.FieldByName("Point").AsString(), "");
  // An appended record has no bookmark until posted.
  EXPECT_TRUE(store.GetBookmark().empty());
  store.Cancel();
  EXPECT_EQ(store.RecordCount(), 3);
  EXPECT_EQ(current_row(store), row(2));

  store.Append();
  store.FieldByName("Point").SetAsString(row(4)[0]);
  store.Delete();  // drops the new record
  EXPECT_EQ(store.State(), TDataSetState::dsBrowse);
  EXPECT_EQ(store.RecordCount(), 3);
  EXPECT_EQ(current_row(store), row(2));

  store.Append();
  for (int f = 0; f < 5; ++f) store.FieldByName(table_columns[f].field).SetAsString(row(4)[f]);
  // Moving away posts the pending append. It lands at the end, after row 3, although the cursor
  // was on row 2.
  store.First();
  EXPECT_EQ(walk(store), rows(1, 4));
}

TEST_F(RecordStore, FrameworkRefusesWhatItCannotDo) {
  struct Case {
    const char* name;
    std::function<void(TDataSet&)> action;
    const char* message;
  };
  const Case cases[] = {
      {"delete from an empty data set", [](TDataSet& t) { t.Delete(); },
       "Cannot delete from an empty data set"},
      {"edit an empty data set", [](TDataSet& t) { t.Edit(); }, "Cannot edit an empty data set"},
      {"post while browsing", [](TDataSet& t) { t.Post(); },
       "Data set is not in edit or insert mode"},
      {"assign while browsing", [](TDataSet& t) { t.FieldByName("Input").SetAsString("1"); },
       "Data set is not in edit or insert mode"},
      {"unknown field", [](TDataSet& t) { t.FieldByName("Level"); }, "Field 'Level' not found"},
      {"move while closed",
       [](TDataSet& t) {
         t.Close();
         t.Next();
       },
       "Cannot perform this operation on a closed data set"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh store per case, so one case's Close or refused call cannot affect the next.
    TMyDataSet table;
    table.Open();
    EXPECT_EQ(error_of([&] { c.action(table); }), c.message);
  }
  // Field names are found without regard to case.
  store.Open();
  // Both spellings give the same field object.
  EXPECT_EQ(&store.FieldByName("volume"), &store.FieldByName("Volume"));
}

// A data-aware control that records what it hears.
class Listener : public TDataLink {
 public:
  void DataEvent(TDataEvent event, const TField* field) override {
    // Logs before calling on_event, so an event whose handler throws is still recorded. A notice
    // not about one field carries a null field and is logged with "".
    heard.emplace_back(event, field ? field->FieldName() : "");
    if (on_event) on_event(event);
  }
  std::vector<std::pair<TDataEvent, std::string>> heard;
  std::function<void(TDataEvent)> on_event;
};

using Heard = std::vector<std::pair<TDataEvent, std::string>>;

TEST_F(RecordStore, ListenersHearOpeningScrollingAndFieldChanges) {
  Listener listener;
  // Attached before the refill, so the refill's Open, Close and Open give the first three notices.
  listener.SetDataSet(&store);
  refill(store, rows(1, 1));
  store.Edit();
  store.FieldByName("Height").SetAsString(right("2.5"));
  store.Post();
  store.Append();
  store.Cancel();
  store.Next();  // already on the last record: no move, no event
  store.First();
  store.Close();
  const Heard expected = {
      {TDataEvent::deActiveChange, ""},      {TDataEvent::deActiveChange, ""},
      {TDataEvent::deActiveChange, ""},      {TDataEvent::deFieldChange, "Point"},
      {TDataEvent::deFieldChange, "Input"},  {TDataEvent::deFieldChange, "Output"},
      {TDataEvent::deFieldChange, "Height"}, {TDataEvent::deFieldChange, "Volume"},
      {TDataEvent::deDataSetChange, ""},     {TDataEvent::deFieldChange, "Height"},
      {TDataEvent::deDataSetChange, ""},     {TDataEvent::deDataSetChange, ""},
      {TDataEvent::deDataSetScroll, ""},     {TDataEvent::deActiveChange, ""},
  };
  EXPECT_EQ(listener.heard, expected);
}

TEST_F(RecordStore, DisabledControlsHearOnlyTheStrongestEventOnce) {
  struct Case {
    const char* name;
    std::function<void(TDataSet&)> action;
    Heard expected;
  };
  // A walk that returns still reports a scroll; a field change reports only a data-set change,
  // although First also scrolled; a refill reports an activation change; a call that changes
  // nothing reports nothing.
  const Case cases[] = {
      {"a walk that returns to its record",
       [](TDataSet& t) {
         const int recno = t.RecNo();
         walk(t);
         t.SetRecNo(recno);
       },
       {{TDataEvent::deDataSetScroll, ""}}},
      {"a field change",
       [](TDataSet& t) {
         t.Edit();
         t.FieldByName("Point").SetAsString("x");
         t.First();
       },
       {{TDataEvent::deDataSetChange, ""}}},
      {"a refill", [](TDataSet& t) { refill(t, rows(5, 2)); }, {{TDataEvent::deActiveChange, ""}}},
      {"nothing", [](TDataSet& t) { t.RecordCount(); }, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    refill(store, rows(1, 3));
    store.SetRecNo(2);
    Listener listener;
    listener.SetDataSet(&store);
    store.DisableControls();
    // Disabling nests: controls stay silent until EnableControls has been called as often.
    store.DisableControls();
    c.action(store);
    store.EnableControls();
    EXPECT_TRUE(listener.heard.empty());
    store.EnableControls();
    // The final EnableControls delivers one notice, the strongest of what happened.
    EXPECT_EQ(listener.heard, c.expected);
  }
}

TEST_F(RecordStore, AListenerReadingOnEveryChangeDoesNotFeedItself) {
  Listener grid;
  std::vector<Row> shown;
  int reads = 0;
  grid.on_event = [&](TDataEvent event) {
    // Scroll notices, including those of its own walk, trigger no read.
    if (event != TDataEvent::deDataSetChange && event != TDataEvent::deActiveChange) return;
    ++reads;
    // Disabling around the walk keeps its First and Next from notifying this grid. Restoring RecNo
    // afterwards leaves the refill's cursor on the last row.
    store.DisableControls();
    const int recno = store.RecNo();
    shown = store.Active() ? walk(store) : std::vector<Row>{};
    store.SetRecNo(recno);
    store.EnableControls();
  };
  grid.SetDataSet(&store);
  refill(store, rows(1, 3));
  EXPECT_EQ(shown, rows(1, 3));
  EXPECT_EQ(store.RecNo(), 3);
  // Bounds how often the handler ran, so its reads did not keep triggering further reads.
  EXPECT_LT(reads, 10);
}

TEST(DataLink, EitherSideMayGoFirst) {
  Listener listener;
  {
    TMyDataSet table;
    listener.SetDataSet(&table);
    table.Open();
  }  // closes on destruction
  // Destroying the store closed it, sent an activation change, and left the listener with no data
  // set.
  EXPECT_EQ(listener.DataSet(), nullptr);
  EXPECT_EQ(listener.heard.back().first, TDataEvent::deActiveChange);

  TMyDataSet table;
  table.Open();
  {
    Listener short_lived;
    short_lived.SetDataSet(&table);
  }
  // The listener is already destroyed, so this Close must not notify it.
  table.Close();  // tells nobody gone
}

TEST(DataLink, AnErrorWhileClosingOnDestructionGoesToTheApplicationReport) {
  std::string reported;
  // Receives errors that a store's destructor could not let escape.
  SetApplicationExceptionReport([&](const std::exception& e) { reported = e.what(); });
  Listener listener;
  listener.on_event = [](TDataEvent event) {
    // Throws on every activation change, including the one from the Close that the destructor
    // runs.
    if (event == TDataEvent::deActiveChange) throw EDatabaseError("grid gone");
  };
  {
    TMyDataSet table;
    table.Open();
    listener.SetDataSet(&table);
  }
  // Resets the report so it no longer calls a lambda that refers to `reported`, which goes out of
  // scope when the test ends.
  SetApplicationExceptionReport(nullptr);
  EXPECT_EQ(reported, "grid gone");
}

}  // namespace
}  // namespace fillmap
