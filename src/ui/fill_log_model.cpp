#include "ui/fill_log_model.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QRegularExpression>
#include <QUndoStack>
#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "platform/conversions.h"

namespace fillmap {

namespace {

using fill::Column;

// The log's columns in the grid's order: level, the volumes, the temperatures, exclude and run.
constexpr std::array<Column, 6> log_order = {Column::level,       Column::volume,
                                             Column::temperature, Column::tank_temperature,
                                             Column::exclude,     Column::run};
constexpr std::size_t volume_place = FillLogModel::volume_place;

const char* name_of(Column column) { return fill::column_names[static_cast<std::size_t>(column)]; }

// The log's place of a grid column's texts; none for the predicted level.
std::optional<std::size_t> log_place(int grid_column) {
  if (grid_column == FillLogModel::expected) return std::nullopt;
  return static_cast<std::size_t>(grid_column < FillLogModel::expected ? grid_column
                                                                       : grid_column - 1);
}

int grid_column_of(std::size_t place) {
  const int column = static_cast<int>(place);
  return column < FillLogModel::expected ? column : column + 1;
}

fill::FillLog empty_log(bool added) {
  fill::FillLog log;
  for (const Column column : log_order) log.columns.emplace_back(name_of(column));
  if (added) log.columns[volume_place] = name_of(Column::added);
  return log;
}

bool is_number(const QString& text) {
  bool ok = false;
  QString(text).trimmed().replace(',', '.').toDouble(&ok);
  return ok;
}

// A number written with a decimal comma, which the log then reads whatever the user's separator.
bool has_decimal_comma(const QString& text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^\s*[-+]?\d*,\d+\s*$)"));
  return pattern.match(text).hasMatch();
}

// The log's place of a column that a pasted title names, in any letter case and with blanks or
// underscores between its words.
std::optional<std::size_t> place_of_title(const QString& title) {
  const std::string name = title.trimmed().toLower().replace(' ', '_').toStdString();
  for (std::size_t place = 0; place < log_order.size(); ++place)
    if (name == name_of(log_order[place]) || (place == volume_place && name == "added"))
      return place;
  return std::nullopt;
}

// A row that an edit adds below the log, before the edit writes its own cells into it: the run
// and the temperatures of the row above, since a fill is read row after row at much the same
// temperatures and the run is seen to go on.
std::vector<std::string> added_row(const fill::FillLog& log) {
  std::vector<std::string> row(log_order.size());
  if (!log.rows.empty())
    for (const int column :
         {FillLogModel::temperature, FillLogModel::tank_temperature, FillLogModel::run})
      row[*log_place(column)] = log.rows.back()[*log_place(column)];
  return row;
}

QStringList pasted_lines(const QString& text) {
  QStringList lines = QString(text).remove('\r').split('\n');
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  return lines;
}

}  // namespace

// One edit of the log: the whole log before and after it, which undo and redo put back. A log
// of the largest fills is small beside what the window holds anyway.
class FillLogModel::Edit final : public QUndoCommand {
 public:
  Edit(FillLogModel& model, const QString& name, fill::FillLog before, fill::FillLog after)
      : QUndoCommand(name), model_(model), before_(std::move(before)), after_(std::move(after)) {}

  void undo() override { model_.show_log(before_); }
  void redo() override { model_.show_log(after_); }

 private:
  FillLogModel& model_;
  fill::FillLog before_, after_;
};

FillLogModel::FillLogModel(QUndoStack& undo, QObject* parent)
    : QAbstractTableModel(parent), undo_(undo), log_(empty_log(false)) {}

fill::FillLog FillLogModel::shown_form(const fill::FillLog& log) {
  fill::FillLog shown = empty_log(false);
  if (!log.columns.empty()) {
    const fill::ColumnPositions positions = fill::checked_columns(log);
    shown = empty_log(positions[Column::added].has_value());
    shown.decimal_comma = log.decimal_comma;
    for (const std::vector<std::string>& row : log.rows) {
      std::vector<std::string>& cells = shown.rows.emplace_back(log_order.size());
      for (std::size_t place = 0; place < log_order.size(); ++place) {
        const Column column =
            place == volume_place && positions[Column::added] ? Column::added : log_order[place];
        if (const auto& at = positions[column]) cells[place] = row[*at];
      }
    }
  }
  return shown;
}

void FillLogModel::set_log(const fill::FillLog& log) {
  fill::FillLog shown = shown_form(log);
  beginResetModel();
  log_ = std::move(shown);
  notes_.clear();
  endResetModel();
  undo_.clear();
  Q_EMIT logChanged();
}

void FillLogModel::replace_log(const fill::FillLog& log) { edit(tr("Import"), shown_form(log)); }

void FillLogModel::add_planned_rows(const QStringList& volumes) {
  if (volumes.isEmpty()) return;
  fill::FillLog after = log_;
  const auto blank = [](const std::vector<std::string>& row) {
    return std::all_of(row.begin(), row.end(),
                       [](const std::string& text) { return fill::without_blanks(text).empty(); });
  };
  while (!after.rows.empty() && blank(after.rows.back())) after.rows.pop_back();
  const int first = static_cast<int>(after.rows.size());
  for (int row = 0; row < volumes.size(); ++row)
    cell(after, first + row, volume) = volumes[row].toStdString();
  edit(tr("Use plan"), std::move(after));
}

bool FillLogModel::volumes_added() const {
  return log_.columns[volume_place] == name_of(Column::added);
}

void FillLogModel::set_volumes_added(bool added) {
  if (added == volumes_added()) return;
  fill::FillLog after = log_;
  after.columns[volume_place] = name_of(added ? Column::added : Column::volume);
  edit(added ? tr("Volumes added per step") : tr("Cumulative volumes"), std::move(after));
}

void FillLogModel::paste(const QModelIndex& at, const QString& text) {
  QStringList lines = pasted_lines(text);
  if (lines.isEmpty()) return;
  fill::FillLog after = log_;
  // The grid columns the pasted columns go to, from the titles or from `at`'s column on.
  std::vector<std::optional<std::size_t>> places;
  const QStringList titles = lines.first().split('\t');
  for (const QString& title : titles) places.push_back(place_of_title(title));
  if (std::any_of(places.begin(), places.end(), [](const auto& place) { return place; })) {
    lines.removeFirst();
    for (const QString& title : titles)
      if (place_of_title(title) == volume_place)
        after.columns[volume_place] =
            name_of(title.trimmed().toLower() == "added" ? Column::added : Column::volume);
  } else {
    // A first row of words above numbers is a row of titles; a single row is what it is.
    if (lines.size() > 1 && !is_number(titles.first())) lines.removeFirst();
    places.clear();
    for (int column = std::max(at.column(), 0); column < count; ++column)
      if (const auto place = log_place(column)) places.push_back(place);
  }
  const int first_row = std::max(at.row(), 0);
  for (int line = 0; line < lines.size(); ++line) {
    const QStringList cells = lines[line].split('\t');
    for (qsizetype i = 0; i < cells.size() && static_cast<std::size_t>(i) < places.size(); ++i) {
      if (!places[static_cast<std::size_t>(i)]) continue;
      cell(after, first_row + line, grid_column_of(*places[static_cast<std::size_t>(i)])) =
          cells[i].toStdString();
      if (format_settings().decimal_separator != ',' && has_decimal_comma(cells[i]))
        after.decimal_comma = true;
    }
  }
  edit(tr("Paste"), std::move(after));
}

void FillLogModel::clear(const QModelIndexList& cells) {
  fill::FillLog after = log_;
  for (const QModelIndex& index : cells)
    if (index.row() < static_cast<int>(log_.rows.size()) && log_place(index.column()))
      cell(after, index.row(), index.column()).clear();
  if (after != log_) edit(tr("Clear"), std::move(after));
}

namespace {

// The rows of the log among `rows`, in order, each once.
std::vector<std::size_t> log_rows(QList<int> rows, std::size_t count) {
  std::sort(rows.begin(), rows.end());
  std::vector<std::size_t> within;
  for (const int row : rows)
    if (row >= 0 && static_cast<std::size_t>(row) < count &&
        (within.empty() || within.back() != static_cast<std::size_t>(row)))
      within.push_back(static_cast<std::size_t>(row));
  return within;
}

}  // namespace

void FillLogModel::insert_row(int row) {
  if (row < 0 || static_cast<std::size_t>(row) >= log_.rows.size()) return;
  fill::FillLog after = log_;
  after.rows.insert(after.rows.begin() + row, std::vector<std::string>(log_order.size()));
  edit(tr("Insert row"), std::move(after));
}

void FillLogModel::remove_rows(const QList<int>& rows) {
  const std::vector<std::size_t> removed = log_rows(rows, log_.rows.size());
  if (removed.empty()) return;
  fill::FillLog after = log_;
  for (auto row = removed.rbegin(); row != removed.rend(); ++row)
    after.rows.erase(after.rows.begin() + static_cast<std::ptrdiff_t>(*row));
  edit(removed.size() == 1 ? tr("Delete row") : tr("Delete rows"), std::move(after));
}

void FillLogModel::duplicate_rows(const QList<int>& rows) {
  const std::vector<std::size_t> copied = log_rows(rows, log_.rows.size());
  if (copied.empty()) return;
  fill::FillLog after = log_;
  std::vector<std::vector<std::string>> copies;
  for (const std::size_t row : copied) copies.push_back(log_.rows[row]);
  after.rows.insert(after.rows.begin() + static_cast<std::ptrdiff_t>(copied.back()) + 1,
                    copies.begin(), copies.end());
  edit(copied.size() == 1 ? tr("Duplicate row") : tr("Duplicate rows"), std::move(after));
}

void FillLogModel::fill_down(const QModelIndexList& cells) {
  std::map<int, int> top;  // each column's first row
  for (const QModelIndex& index : cells)
    if (log_place(index.column()) && index.row() < static_cast<int>(log_.rows.size())) {
      const auto [found, first] = top.try_emplace(index.column(), index.row());
      if (!first) found->second = std::min(found->second, index.row());
    }
  fill::FillLog after = log_;
  for (const QModelIndex& index : cells)
    if (const auto found = top.find(index.column()); found != top.end())
      cell(after, index.row(), index.column()) =
          log_.rows[std::size_t(found->second)][*log_place(index.column())];
  if (after != log_) edit(tr("Fill down"), std::move(after));
}

void FillLogModel::set_notes(std::vector<RowNote> notes) {
  notes_ = std::move(notes);
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, count - 1));
}

void FillLogModel::set_fault(std::optional<fill::LogPlace> place) {
  if (place == fault_) return;
  fault_ = place;
  if (rowCount() > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, count - 1));
}

QModelIndex FillLogModel::index_of(const fill::LogPlace& place) const {
  const Column column = place.column.value_or(Column::level);
  const auto found = std::find(log_order.begin(), log_order.end(),
                               column == Column::added ? Column::volume : column);
  const auto at = static_cast<std::size_t>(found - log_order.begin());
  return index(static_cast<int>(place.row), found == log_order.end() ? level : grid_column_of(at));
}

void FillLogModel::edit(const QString& name, fill::FillLog after) {
  undo_.push(new Edit(*this, name, log_, std::move(after)));
}

void FillLogModel::show_log(fill::FillLog log) {
  const int before = static_cast<int>(log_.rows.size());
  const int after = static_cast<int>(log.rows.size());
  // The empty row below the last stays last.
  if (after > before) {
    beginInsertRows({}, before + 1, after);
    log_ = std::move(log);
    endInsertRows();
  } else if (after < before) {
    beginRemoveRows({}, after + 1, before);
    log_ = std::move(log);
    endRemoveRows();
  } else {
    log_ = std::move(log);
  }
  Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, count - 1));
  Q_EMIT headerDataChanged(Qt::Horizontal, volume, volume);
  Q_EMIT logChanged();
}

std::string& FillLogModel::cell(fill::FillLog& log, int row, int column) {
  while (log.rows.size() <= static_cast<std::size_t>(row)) log.rows.push_back(added_row(log));
  return log.rows[static_cast<std::size_t>(row)][*log_place(column)];
}

int FillLogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(log_.rows.size()) + 1;
}

int FillLogModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : count;
}

QVariant FillLogModel::data(const QModelIndex& index, int role) const {
  const auto row = static_cast<std::size_t>(index.row());
  const RowNote* note = row < notes_.size() ? &notes_[row] : nullptr;
  // A row left out of the fit, as the log reads its Exclude cell, is dealt with: greyed, and no
  // longer tinted for being off it.
  const bool left_out =
      row < log_.rows.size() && fill::without_blanks(log_.rows[row][*log_place(exclude)]) == "1";
  if (left_out && role == Qt::ForegroundRole)
    return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
  if (note && !note->off_fit.isEmpty()) {
    if (role == Qt::ToolTipRole) return note->off_fit;
    // A warm tint that reads on a light and on a dark desktop.
    if (role == Qt::BackgroundRole && !left_out) return QColor(255, 140, 0, 70);
  }
  // The log's fault: its cell, or its whole row, in a red that reads on a light and a dark
  // desktop.
  if (role == Qt::BackgroundRole && fault_ && fault_->row == row &&
      (!fault_->column || index_of(*fault_) == index))
    return QColor(220, 40, 40, 80);
  if (role == Qt::TextAlignmentRole && index.column() != run)
    return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
  if (index.column() == expected)
    return role == Qt::DisplayRole && note ? QVariant(note->expected) : QVariant();
  if (row >= log_.rows.size()) return {};
  const QString text = QString::fromStdString(log_.rows[row][*log_place(index.column())]);
  if (index.column() == exclude) {
    if (role == Qt::CheckStateRole) return left_out ? Qt::Checked : Qt::Unchecked;
    // The box says 1 and 0; any other text is a mistake to be seen.
    if (role == Qt::DisplayRole)
      return QStringList{"", "0", "1"}.contains(text.trimmed()) ? "" : text;
  }
  return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(text) : QVariant();
}

QVariant FillLogModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical)
    return section < static_cast<int>(log_.rows.size()) ? QString::number(section + 1) : "*";
  switch (section) {
    case level:
      return tr("Level");
    case expected:
      return tr("Nominal level");
    case volume:
      return volumes_added() ? tr("Added") : tr("Volume");
    case temperature:
      return tr("Temperature");
    case tank_temperature:
      return tr("Tank temperature");
    case exclude:
      return tr("Exclude");
    default:
      return tr("Run");
  }
}

Qt::ItemFlags FillLogModel::flags(const QModelIndex& index) const {
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (index.column() == expected) return flags;
  if (index.column() == exclude) return flags | Qt::ItemIsEditable | Qt::ItemIsUserCheckable;
  return flags | Qt::ItemIsEditable;
}

bool FillLogModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || !log_place(index.column())) return false;
  QString text = value.toString();
  if (role == Qt::CheckStateRole)
    text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QString();
  else if (role != Qt::EditRole)
    return false;
  // Leaving a cell as it was, the empty row's too, is no edit to undo.
  if (text == data(index, Qt::EditRole).toString()) return false;
  fill::FillLog after = log_;
  cell(after, index.row(), index.column()) = text.toStdString();
  edit(tr("Edit"), std::move(after));
  return true;
}

}  // namespace fillmap
