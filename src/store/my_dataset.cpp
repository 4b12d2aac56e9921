/*
 * Keeps a table's rows in memory as a dataset. Each record is the fixed-width text of all columns
 * plus a bookmark number, held in records_, and position_ is the cursor into them. The overrides
 * move that cursor and copy records into and out of buffers laid out as text_size bytes of text,
 * then four bytes of bookmark at record_info_offset_, then one flag byte. Opening creates the
 * empty vector and the fields, and closing drops them. Bookmarks restart at 0 on each open and
 * each insert takes the next one, so they are unique while the dataset is open.
 */
#include "store/my_dataset.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>

#include "calibration/table_description.h"
#include "platform/exceptions.h"

namespace fillmap {

namespace {

// The bookmark is copied into a buffer in the machine's byte order, which the buffer layout
// fixes as little-endian.
static_assert(std::endian::native == std::endian::little);

// Every column is field_width characters wide, and a field's slot starts at its index times that
// width.
constexpr std::int32_t text_size = field_width * static_cast<std::int32_t>(table_columns.size());
constexpr std::int32_t bookmark_size = sizeof(std::int32_t);
// The text, the bookmark and the bookmark flag.
constexpr std::int32_t buffer_size = text_size + bookmark_size + 1;

std::int32_t ReadBookmark(const std::byte* source) {
  std::int32_t bookmark;
  std::memcpy(&bookmark, source, sizeof bookmark);
  return bookmark;
}

void WriteBookmark(std::byte* destination, std::int32_t bookmark) {
  std::memcpy(destination, &bookmark, sizeof bookmark);
}

// The length of a text that ends at its first NUL or after limit characters.
std::size_t TextLength(const char* text, int limit) {
  return static_cast<std::size_t>(std::find(text, text + limit, '\0') - text);
}

}  // namespace

// Close can throw; the exception goes to the application's handler instead of leaving the
// destructor.
TMyDataSet::~TMyDataSet() {
  try {
    Close();
  } catch (...) {
    InternalHandleException();
  }
}

int TMyDataSet::Count() const { return records_ ? static_cast<int>(records_->size()) : 0; }

int TMyDataSet::GetRecordCount() const { return Count(); }

int TMyDataSet::GetRecNo() {
  UpdateCursorPos();
  // Before the first record the cursor is -1, which still reports record 1 when there are records.
  if (position_ == -1 && Count() > 0) return 1;
  return position_ + 1;
}

void TMyDataSet::SetRecNo(int n) {
  if (n < 1 || n > Count()) return;
  position_ = n - 1;
  Resync();
}

TRecordBuffer TMyDataSet::AllocRecordBuffer() {
  return new std::byte[static_cast<std::size_t>(record_buffer_size_)];
}

void TMyDataSet::FreeRecordBuffer(TRecordBuffer buffer) { delete[] buffer; }

void TMyDataSet::GetBookmarkData(const std::byte* buffer, std::byte* data) const {
  std::memcpy(data, buffer + record_info_offset_, bookmark_size);
}

TBookmarkFlag TMyDataSet::GetBookmarkFlag(const std::byte* buffer) const {
  return static_cast<TBookmarkFlag>(buffer[record_info_offset_ + bookmark_size]);
}

bool TMyDataSet::GetFieldData(const TField& field, char* data) const {
  // The copy stops at the first NUL or at the field's size, then adds a NUL, so data needs room
  // for the size plus one. An empty slot reads as no value.
  const auto* slot = reinterpret_cast<const char*>(ActiveBuffer()) + field.Index() * field.Size();
  const std::size_t length = TextLength(slot, field.Size());
  std::memcpy(data, slot, length);
  data[length] = '\0';
  return length > 0;
}

TGetResult TMyDataSet::GetRecord(TRecordBuffer buffer, TGetMode mode, bool do_check) {
  if (Count() == 0) return TGetResult::grEOF;
  TGetResult result = TGetResult::grOK;
  // With 3 records, gmNext moves from -1 to 0 and gives grEOF from 2. After InternalLast sets the
  // cursor to 3, gmPrior moves it to 2, the last record.
  switch (mode) {
    case TGetMode::gmCurrent:
      if (position_ < 0 || position_ >= Count()) result = TGetResult::grError;
      break;
    case TGetMode::gmNext:
      if (position_ < Count() - 1) {
        ++position_;
      } else {
        result = TGetResult::grEOF;
      }
      break;
    case TGetMode::gmPrior:
      if (position_ > 0) {
        --position_;
      } else {
        result = TGetResult::grBOF;
      }
      break;
  }
  if (result == TGetResult::grOK) {
    const TRecord& record = (*records_)[static_cast<std::size_t>(position_)];
    // The text part is padded with NULs, so that no byte of it is left unwritten.
    std::memset(buffer, 0, static_cast<std::size_t>(text_size));
    std::memcpy(buffer, record.text.data(), record.text.size());
    SetBookmarkFlag(buffer, TBookmarkFlag::bfCurrent);
    WriteBookmark(buffer + record_info_offset_, record.bookmark);
  }
  // Only gmCurrent yields grError, when the cursor is off every record.
  if (result == TGetResult::grError && do_check) throw EDatabaseError("No Records");
  return result;
}

std::uint16_t TMyDataSet::GetRecordSize() const { return static_cast<std::uint16_t>(text_size); }

void TMyDataSet::InternalAddRecord(const std::byte* buffer, bool append) {
  // InternalLast puts the cursor at Count(), so the insert lands after the last record.
  if (append) InternalLast();
  InsertRecord(buffer);
}

void TMyDataSet::InternalClose() {
  records_.reset();
  DestroyFields();
  last_bookmark_ = 0;
  position_ = -1;
}

void TMyDataSet::InternalDelete() {
  records_->erase(records_->begin() + position_);
  // Deleting the last record moves the cursor onto the new last one.
  if (position_ >= Count()) --position_;
}

void TMyDataSet::InternalFirst() { position_ = -1; }

void TMyDataSet::InternalGotoBookmark(const std::byte* bookmark) {
  const std::int32_t wanted = ReadBookmark(bookmark);
  const auto found = std::ranges::find(*records_, wanted, &TRecord::bookmark);
  // The search is linear. It fails when the record was deleted after its bookmark was taken.
  if (found == records_->end()) throw EDatabaseError("Bookmark not found");
  position_ = static_cast<std::int32_t>(found - records_->begin());
}

void TMyDataSet::InternalHandleException() { ApplicationHandleException(std::current_exception()); }

void TMyDataSet::InternalInitFieldDefs() {
  FieldDefs().clear();
  for (const TableColumn& column : table_columns) {
    FieldDefs().push_back({column.field, TFieldType::ftString, field_width});
  }
}

void TMyDataSet::InternalInitRecord(TRecordBuffer buffer) {
  std::memset(buffer, 0, static_cast<std::size_t>(text_size));
}

void TMyDataSet::InternalLast() { position_ = Count(); }

void TMyDataSet::InternalOpen() {
  records_.emplace();
  last_bookmark_ = 0;
  position_ = -1;
  // The record info sits straight after the text, so the buffer is text_size + 5 bytes.
  record_info_offset_ = text_size;
  record_buffer_size_ = buffer_size;
  SetBookmarkSize(bookmark_size);
  InternalInitFieldDefs();
  CreateFields();
}

void TMyDataSet::InternalPost() {
  // An edit replaces the text and keeps the record's bookmark; any other state inserts a new
  // record at the cursor.
  if (State() == TDataSetState::dsEdit) {
    (*records_)[static_cast<std::size_t>(position_)].text = RecordText(ActiveBuffer());
  } else {
    InsertRecord(ActiveBuffer());
  }
}

void TMyDataSet::InternalSetToRecord(const std::byte* buffer) {
  InternalGotoBookmark(buffer + record_info_offset_);
}

bool TMyDataSet::IsCursorOpen() const { return records_.has_value(); }

// The flag is kept as one byte straight after the bookmark.
void TMyDataSet::SetBookmarkFlag(TRecordBuffer buffer, TBookmarkFlag flag) {
  buffer[record_info_offset_ + bookmark_size] = static_cast<std::byte>(flag);
}

void TMyDataSet::SetBookmarkData(TRecordBuffer buffer, const std::byte* data) {
  std::memcpy(buffer + record_info_offset_, data, bookmark_size);
}

void TMyDataSet::SetFieldData(TField& field, const char* data) {
  auto* slot = reinterpret_cast<char*>(ActiveBuffer()) + field.Index() * field.Size();
  // A shorter value is followed by NULs within its slot, so nothing of the old value remains.
  // The record text ends at its first NUL, so the fields after such a value are lost on post.
  std::strncpy(slot, data, static_cast<std::size_t>(field.Size()));
  DataEvent(TDataEvent::deFieldChange, &field);
}

std::string TMyDataSet::RecordText(const std::byte* buffer) const {
  const auto* text = reinterpret_cast<const char*>(buffer);
  return std::string(text, TextLength(text, text_size));
}

void TMyDataSet::InsertRecord(const std::byte* buffer) {
  ++last_bookmark_;
  // Before the first record, the new one becomes the first.
  position_ = std::max(position_, 0);
  records_->insert(records_->begin() + position_, TRecord{RecordText(buffer), last_bookmark_});
}

}  // namespace fillmap
