#pragma once
// The Fill page's log grid: a model over the texts of a measured fill's log, exactly as typed, so
// that a tank file and an exported CSV keep what the user wrote, mistakes included. Every change
// goes through the page's undo stack as the log before and after it.
//
// The grid shows the log's columns in a fixed order, with the level the nominal tank predicts for
// each row's volume beside the reading, and one empty row below the last: typing there adds a
// reading.

#include <QAbstractTableModel>
#include <QStringList>
#include <optional>
#include <vector>

#include "fill/fill_log.h"

class QUndoStack;

namespace fillmap {

class FillLogModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The grid's columns; `expected` is the page's, every other is a column of the log.
  enum GridColumn { level, expected, volume, temperature, tank_temperature, exclude, run, count };
  // Where the levels and the volumes stand in each row of log().
  static constexpr std::size_t level_place = 0;
  static constexpr std::size_t volume_place = 1;

  // What the page says beside a row: the level the nominal tank predicts for its volume, and how
  // far the reading is off the fit when that is more than the noise allows (empty when not).
  struct RowNote {
    QString expected;
    QString off_fit;
  };

  explicit FillLogModel(QUndoStack& undo, QObject* parent = nullptr);

  // The log in the grid's columns: the columns it lacks are added empty, so that a log of any
  // order and any subset of columns can be edited. Raises fill::FillLogError for a log whose
  // columns checked_columns refuses. Clears the undo stack: an opened log is where undo stops.
  void set_log(const fill::FillLog& log);
  const fill::FillLog& log() const { return log_; }

  // Puts `log` in place of the one shown, as one edit: an imported log.
  void replace_log(const fill::FillLog& log);
  // Adds a row for each of `volumes` below the last row that holds anything, as one edit: a fill
  // plan's readings still to come, their levels left to be read.
  void add_planned_rows(const QStringList& volumes);

  // Whether the volumes are batches ("added") rather than totals; a change is an edit of the log.
  bool volumes_added() const;
  void set_volumes_added(bool added);

  // Replaces the cells from `at` on with the rows of `text`, copied from a spreadsheet: cells
  // separated by tabs, either decimal separator, with or without a row of titles. Titles that
  // name the log's columns put each column under its own; without them the cells go into the
  // grid's columns from `at`'s, the predicted level passed over. Rows are added as needed.
  void paste(const QModelIndex& at, const QString& text);
  // Empties the cells.
  void clear(const QModelIndexList& cells);
  // The row actions of a spreadsheet, each one edit: an empty row inserted above `row`; the rows
  // removed; a copy of the rows put below the last of them; the top cell of each column of
  // `cells` copied down into the others. Rows beyond the log are passed over.
  void insert_row(int row);
  void remove_rows(const QList<int>& rows);
  void duplicate_rows(const QList<int>& rows);
  void fill_down(const QModelIndexList& cells);

  void set_notes(std::vector<RowNote> notes);
  // Marks where the log's fault lies, a cell or a whole row; none clears the mark.
  void set_fault(std::optional<fill::LogPlace> place);
  // The grid's cell of a fault's place: its cell, or its row's level.
  QModelIndex index_of(const fill::LogPlace& place) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

 Q_SIGNALS:
  // The log's texts changed, by an edit, an undo or a redo.
  void logChanged();

 private:
  class Edit;
  // The log in the grid's columns and order.
  static fill::FillLog shown_form(const fill::FillLog& log);
  // Puts `after` on the undo stack as one edit named `name`, and shows it.
  void edit(const QString& name, fill::FillLog after);
  // Shows `log` in place of the one shown. Rows inserted or removed anywhere show as rows added
  // or removed at the end, every cell changed.
  void show_log(fill::FillLog log);
  // The cell of the log that a grid cell shows, growing the log to hold its row: each row added
  // takes the run and the temperatures of the one above, for the edit to write over.
  static std::string& cell(fill::FillLog& log, int row, int column);

  QUndoStack& undo_;
  fill::FillLog log_;
  std::vector<RowNote> notes_;
  std::optional<fill::LogPlace> fault_;
};

}  // namespace fillmap
