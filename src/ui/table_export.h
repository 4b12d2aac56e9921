#pragma once
// Taking a table out of the window: the texts a grid shows go to the clipboard as tab-separated
// text, or into a CSV or JSON file in exactly fillmap-table's formats. Every file the window
// writes goes through write_file.

#include <QString>
#include <string>

#include "calibration/table_formats.h"

class QAbstractItemModel;
class QWidget;

namespace fillmap {

// The table a grid shows: its column titles and stored texts, with the shape's name and the
// captions of ZERO and SPAN that stand beside it.
TableTexts grid_table(const QAbstractItemModel& grid, const QString& shape,
                      const QString& zero_caption, const QString& span_caption);

// Puts the table on the clipboard, titles first, tab-separated.
void copy_table(const TableTexts& table);

// Asks for a file name and writes the table there: as JSON when the name ends in ".json", as
// CSV otherwise.
void save_table_as(QWidget* parent, const TableTexts& table);

// Writes `contents` to `path` through a save file, so that a failed write leaves the file as it
// was. A failure is told in one warning box titled `title`, naming the file as a `kind` ("tank
// file"); returns whether the file was written.
bool write_file(QWidget* parent, const QString& title, const char* kind, const QString& path,
                const std::string& contents);

}  // namespace fillmap
