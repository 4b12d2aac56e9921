#pragma once
// A small banded report engine. A report is a page header and one or more sections, each a title,
// a column header, one detail band per record and a summary, laid out in millimetres on an A4
// page, and drawn by one function onto any painter: a printer, a PDF file or an image. A
// section's records are those of a data set, or rows of texts that the report holds.
//
// The detail band reads a data set only through Active, RecordCount, First, Next and
// FieldByName(name).AsString(); the report never opens, closes or changes it.

#include <QDateTime>
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QPainter;
class QPrinter;

namespace fillmap {

class TDataSet;

// What an element's text may depend on while a report is drawn.
struct ReportContext {
  TDataSet* data_set;  // the data set of the section being drawn; none for a section of rows
  QDateTime printed_at;
  int row = 0;  // the row a detail band of a section of rows is drawn for, from 0
  int page = 1;
  int pages = 1;
};

// Where an element stands in its band. All measures are millimetres from the band's left edge
// (the left margin) and the band's top.
struct ElementPlace {
  enum Kind {
    at_left,   // against the band's left edge, as wide as its text
    at_right,  // against the band's right edge, as wide as its text
    centred,   // centred on the band, as wide as its text
    in_box,    // in a box of its own, the text aligned inside it
  };
  Kind kind;
  QRectF box;  // for the first three kinds only the top and the height count
  Qt::Alignment alignment = Qt::AlignLeft;
  // Breaks the text at spaces into lines that fit the box. Runs of spaces, leading ones
  // included, take no room, so a right-aligned value ends at the box's right edge; a word wider
  // than the box stands alone on its line and reaches out of the box.
  bool word_wrap = false;
};

ElementPlace at_left(qreal top, qreal height);
ElementPlace at_right(qreal top, qreal height);
ElementPlace centred(qreal top, qreal height);
ElementPlace in_box(qreal left, qreal top, qreal width, qreal height, Qt::Alignment alignment,
                    bool word_wrap);

// `text` broken at spaces into lines no wider than `width` millimetres in `font`, as an element
// with word wrap breaks it: for a text whose lines are rows of their own, so that a page may end
// between them.
QStringList wrapped_lines(const QString& text, const QFont& font, qreal width);

// A text on the page, printed in black on a white background without a frame.
class ReportElement {
 public:
  ReportElement(ElementPlace place, QFont font);
  ReportElement(const ReportElement&) = delete;
  ReportElement& operator=(const ReportElement&) = delete;
  virtual ~ReportElement() = default;

  virtual QString text(const ReportContext& context) const = 0;

  const ElementPlace place;
  const QFont font;
};

// A fixed text, a caption set at run time, or the lines of a memo ("\n" starts a new line).
class ReportLabel final : public ReportElement {
 public:
  ReportLabel(QString caption, ElementPlace place, QFont font);
  QString text(const ReportContext& context) const override;

  QString caption;
};

// The text of one field of the data set's current record.
class ReportDBText final : public ReportElement {
 public:
  ReportDBText(std::string field_name, ElementPlace place, QFont font);
  QString text(const ReportContext& context) const override;

  const std::string field_name;
};

// A cell of a column of texts: the detail band of a section of rows shows the row's text.
class ReportColumn final : public ReportElement {
 public:
  ReportColumn(QStringList column_values, ElementPlace place, QFont font);
  QString text(const ReportContext& context) const override;

  const QStringList values;
};

// "Page 2 of 3".
class ReportPageNumber final : public ReportElement {
 public:
  using ReportElement::ReportElement;
  QString text(const ReportContext& context) const override;
};

// A drawing in a box of its own, such as a chart: `paint` draws it into `box`, given in the
// device's pixels with `dots_per_mm` of them in a millimetre; texts in it take the element's
// font, whose points the painter's device scales.
class ReportPicture final : public ReportElement {
 public:
  using Painting = std::function<void(QPainter& painter, const QRectF& box, qreal dots_per_mm)>;
  ReportPicture(ElementPlace place, QFont font, Painting painting);
  QString text(const ReportContext& context) const override;

  const Painting paint;
};

// The date and time of printing in the system locale, as date_time_text writes it.
class ReportDateTime final : public ReportElement {
 public:
  using ReportElement::ReportElement;
  QString text(const ReportContext& context) const override;
};

// A date and time in the "c" format: the locale's short date, then its long time without the
// time zone, which the locale's long format may name ("10:05:09", not "10:05:09 UTC").
QString date_time_text(const QLocale& locale, const QDateTime& at);

// A strip across the page between the margins, holding elements.
struct ReportBand {
  ReportBand(qreal height, std::initializer_list<const ReportElement*> elements,
             Qt::Edges lines = {}, qreal line_width = 0);

  qreal height;  // millimetres
  std::vector<const ReportElement*> elements;
  Qt::Edges lines;   // the edges along which a line runs
  qreal line_width;  // points
};

// The bands of a report of one data set. A band that a report does not have is null.
struct ReportBands {
  const ReportBand* page_header;
  const ReportBand* title;
  const ReportBand* column_header;
  const ReportBand* detail;
  const ReportBand* summary;
};

// A run of bands: the title, the column header and one detail band per record, then the summary.
// The records are those of `data_set` when it is set, else `rows` rows numbered from 0. A
// section over a data set that is closed or empty prints nothing; a section of rows prints its
// title and summary even without rows, but then no column header. A band it does not have is
// null. No page holds a single one of its rows: the title stands with the first two, the last
// two stand together, and three or fewer stand whole. With `summary_with_last_row`, the summary
// stands with the last rows.
struct ReportSection {
  const ReportBand* title = nullptr;
  const ReportBand* column_header = nullptr;
  const ReportBand* detail = nullptr;
  const ReportBand* summary = nullptr;
  TDataSet* data_set = nullptr;
  int rows = 0;
  bool summary_with_last_row = false;
};

class Report {
 public:
  Report(const Report&) = delete;
  Report& operator=(const Report&) = delete;
  virtual ~Report() = default;

  // A4 portrait with 12.7 mm margins on every side.
  static QPageLayout page_layout();

  // Draws the report onto the painter's device, in millimetres of the page mapped onto the
  // device's resolution. Every page starts with the page header; the sections follow in their
  // order. A band that does not fit below the last one starts a new page on a printer or a PDF
  // file, the column header of its section again above a detail band; on any other device
  // drawing ends with the first page. `printed_at` is the time the date-time elements show.
  // Returns the number of pages drawn.
  int render(QPainter& painter, const QDateTime& printed_at) const;

  // Sets a printer to the report's page, one copy, no duplex, and the report's title as the name
  // of the print job.
  void prepare(QPrinter& printer) const;

  // The first page as a white A4 picture of the given resolution.
  QImage page_image(int dots_per_inch, const QDateTime& printed_at) const;

  // Writes the report as a PDF file of 1200 dots per inch; false when the file cannot be written.
  bool write_pdf(const QString& path, const QDateTime& printed_at) const;

  const QString title;

 protected:
  // A report of one section over `data_set`: when the data set is closed or empty, the page
  // header is all there is.
  Report(QString title, TDataSet& data_set, ReportBands bands);
  Report(QString title, const ReportBand* page_header, std::vector<ReportSection> sections);

 private:
  // Lays the pages out, drawing them only when `drawing`; the number of pages.
  int lay_out(QPainter& painter, const QDateTime& printed_at, int pages, bool drawing) const;

  const ReportBand* page_header_;
  std::vector<ReportSection> sections_;
};

}  // namespace fillmap
