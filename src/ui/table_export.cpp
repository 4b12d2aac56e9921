/*
 * Turns what a grid model shows into TableTexts and sends them to the clipboard or a file.
 * grid_table reads the header titles and every cell's display text, so the exported figures are
 * the ones on screen. copy_table and save_table_as hand the result to the calibration formatters,
 * and save_table_as writes through write_file.
 */
#include "ui/table_export.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QSaveFile>

#include "calibration/calibration.h"
#include "calibration/tank_file.h"
#include "platform/qt/dialogs.h"

namespace fillmap {

namespace {

std::string value_of(const QString& caption, const char* prefix) {
  return caption_value(caption.toStdString(), prefix);
}

}  // namespace

TableTexts grid_table(const QAbstractItemModel& grid, const QString& shape,
                      const QString& zero_caption, const QString& span_caption) {
  // The two empty braces are the column titles and rows, filled below.
  TableTexts table{shape.toStdString(),
                   value_of(zero_caption, zero_prefix),
                   value_of(span_caption, span_prefix),
                   {},
                   {}};
  for (int column = 0; column < grid.columnCount(); ++column)
    table.columns.push_back(grid.headerData(column, Qt::Horizontal).toString().toStdString());
  for (int row = 0; row < grid.rowCount(); ++row) {
    // Each row gets one text per column, as many as there are titles.
    TextRow& texts = table.rows.emplace_back();
    for (int column = 0; column < grid.columnCount(); ++column)
      texts.push_back(grid.index(row, column).data().toString().toStdString());
  }
  return table;
}

void copy_table(const TableTexts& table) {
  QApplication::clipboard()->setText(QString::fromStdString(table_tab_separated(table)));
}

void save_table_as(QWidget* parent, const TableTexts& table) {
  const QString title = QStringLiteral("Save table as");
  const QString path =
      dialogs().save_file_name(parent, title, QDir::home().filePath(QStringLiteral("table.csv")),
                               QStringLiteral("CSV files (*.csv);;JSON files (*.json)"));
  // An empty path is a cancelled dialog: nothing is written.
  if (path.isEmpty()) return;
  // The format follows the name, not the filter chosen: "Table.JSON" gives JSON, while "table",
  // "table.txt" or "table.csv" give CSV.
  const bool json = path.endsWith(QStringLiteral(".json"), Qt::CaseInsensitive);
  write_file(parent, title, "table file", path, json ? table_json(table) : table_csv(table));
}

bool write_file(QWidget* parent, const QString& title, const char* kind, const QString& path,
                const std::string& contents) {
  QSaveFile file(path);
  const auto size = static_cast<qint64>(contents.size());
  // Each step runs only if the one before succeeded; commit replaces the file only after every
  // byte is written, and a QSaveFile left uncommitted discards its temporary file, so errorString
  // tells the step that failed.
  if (file.open(QIODevice::WriteOnly) && file.write(contents.data(), size) == size && file.commit())
    return true;
  dialogs().warning_box(parent, title,
                        QString::fromStdString(
                            file_message("save", kind, QDir::toNativeSeparators(path).toStdString(),
                                         file.errorString().toStdString())));
  return false;
}

}  // namespace fillmap
