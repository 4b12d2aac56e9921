#include "platform/qt/report_engine.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QStringList>
#include <algorithm>
#include <utility>

#include "platform/dataset.h"
#include "widgets/form_layout.h"

namespace fillmap {

namespace {

constexpr qreal mm_per_inch = 25.4;
constexpr int pdf_resolution = 1200;

// Millimetres of the page in pixels of a device. A printer and a PDF writer put the painter's
// origin at the corner of their printable area; any other device is the page itself.
class PageMap {
 public:
  explicit PageMap(const QPaintDevice& device)
      : dots_per_mm_x_(device.logicalDpiX() / mm_per_inch),
        dots_per_mm_y_(device.logicalDpiY() / mm_per_inch) {
    if (const auto* paged = dynamic_cast<const QPagedPaintDevice*>(&device))
      corner_ = -paged->pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
  }

  QRectF rect(const QRectF& mm) const {
    return {corner_.x() + mm.x() * dots_per_mm_x_, corner_.y() + mm.y() * dots_per_mm_y_,
            mm.width() * dots_per_mm_x_, mm.height() * dots_per_mm_y_};
  }
  qreal height(qreal mm) const { return mm * dots_per_mm_y_; }
  qreal dots_per_mm() const { return dots_per_mm_y_; }

 private:
  qreal dots_per_mm_x_;
  qreal dots_per_mm_y_;
  QPointF corner_;
};

// The words of a paragraph as a line may break between them: an equals sign keeps the words
// either side of it, so that "k = 2" is never broken.
QStringList unbroken_words(const QString& paragraph) {
  QStringList words;
  for (const QString& word : paragraph.split(' ', Qt::SkipEmptyParts)) {
    if (!words.isEmpty() && (word == u"=" || words.last().endsWith(u" =")))
      words.last() += ' ' + word;
    else
      words.append(word);
  }
  return words;
}

// The lines of an element's text. Without word wrap, "\n" alone breaks lines; with it, every
// paragraph is filled word by word into lines no wider than `width`.
QStringList text_lines(const QString& text, const QFontMetricsF& metrics, qreal width,
                       bool word_wrap) {
  const QStringList paragraphs = text.split('\n');
  if (!word_wrap) return paragraphs;
  QStringList lines;
  for (const QString& paragraph : paragraphs) {
    QString line;
    for (const QString& word : unbroken_words(paragraph)) {
      const QString longer = line.isEmpty() ? word : line + ' ' + word;
      if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
        line = longer;
      } else {
        lines.append(line);
        line = word;
      }
    }
    lines.append(line);
  }
  return lines;
}

// Unhinted glyphs measure the same at every resolution, so a text wraps alike on the screen, in
// the PDF file and on paper.
QFont unhinted(QFont font) {
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

// The records a section prints a detail band for.
int records_of(const ReportSection& section) {
  if (!section.data_set) return section.rows;
  return section.data_set->Active() ? std::max(section.data_set->RecordCount(), 0) : 0;
}

// Draws bands one below the other, page after page; or, when not `drawing`, only counts the
// pages they take on paper, which depends on the bands' heights alone.
class PagePrinter {
 public:
  PagePrinter(QPainter& painter, const ReportContext& context, const ReportBand* page_header,
              bool drawing)
      : painter_(painter),
        context_(context),
        page_header_(page_header),
        drawing_(drawing),
        map_(*painter.device()),
        paged_(dynamic_cast<QPagedPaintDevice*>(painter.device())) {
    const QPageLayout layout = Report::page_layout();
    const QRectF paint_area = layout.paintRect(QPageLayout::Millimeter);
    band_left_ = paint_area.left();
    band_width_ = paint_area.width();
    page_top_ = paint_area.top();
    page_bottom_ = paint_area.bottom();
    top_ = page_top_;
  }

  int pages() const { return context_.page; }

  // Prints a band below the last one, on a new page when it does not fit on this one; false
  // when no page can follow.
  bool print_if_any(const ReportBand* band) {
    if (!band) return true;
    if (!room_for(band->height, band)) return false;
    if (drawing_) draw(*band);
    top_ += band->height;
    return true;
  }

  // Starts a new page when `height` does not fit below the last band, with the section's column
  // header when the band that follows is a detail band; false when no page can follow.
  bool room_for(qreal height, const ReportBand* follows) {
    if (top_ + height <= page_bottom_) return true;
    // Counted, the pages are those on paper, also for a picture of the first page.
    if (drawing_ && !paged_) return false;
    if (drawing_) paged_->newPage();
    ++context_.page;
    top_ = page_top_;
    print_if_any(page_header_);
    if (follows && follows == section_->detail) print_if_any(section_->column_header);
    return true;
  }

  // Prints a section; false when no page can follow.
  bool print(const ReportSection& section) {
    const int records = records_of(section);
    if (section.data_set && records == 0) return true;
    section_ = &section;
    context_.data_set = section.data_set;
    if (drawing_ && section.data_set) section.data_set->First();
    // No page holds a single row of a section: the title and the column header stand on the
    // page of the first two rows, never alone at the foot of one, and the last two rows stand
    // together, with the summary that goes with the last; a section of three rows or fewer
    // stands whole.
    const auto height_of = [](const ReportBand* band) { return band ? band->height : 0; };
    const qreal row_height = height_of(section.detail);
    const qreal summary = section.summary_with_last_row ? height_of(section.summary) : 0;
    const bool whole = records <= 3;
    const qreal head = height_of(section.title) +
                       (records == 0 ? 0 : height_of(section.column_header)) +
                       (whole ? records * row_height + summary : 2 * row_height);
    bool room = room_for(head, nullptr) && print_if_any(section.title) &&
                (records == 0 || print_if_any(section.column_header));
    for (int row = 0; room && row < records; ++row) {
      context_.row = row;
      if (!whole && row == records - 2) room = room_for(2 * row_height + summary, section.detail);
      room = room && print_if_any(section.detail);
      if (drawing_ && section.data_set) section.data_set->Next();
    }
    return room && print_if_any(section.summary);
  }

 private:
  void draw(const ReportBand& band) {
    for (const ReportElement* element : band.elements) draw(*element);
    if (!band.lines) return;
    // A line lies inside its band, so that the band next to it cannot paint over it.
    const qreal width = band.line_width * mm_per_inch / points_per_inch;
    QPen pen(Qt::black, map_.height(width));
    pen.setCapStyle(Qt::FlatCap);
    painter_.setPen(pen);
    const auto line_at = [&](qreal y) {
      const QRectF edge = map_.rect({band_left_, y, band_width_, 0});
      painter_.drawLine(edge.topLeft(), edge.topRight());
    };
    if (band.lines & Qt::TopEdge) line_at(top_ + width / 2);
    if (band.lines & Qt::BottomEdge) line_at(top_ + band.height - width / 2);
  }

  void draw(const ReportElement& element) {
    if (const auto* picture = dynamic_cast<const ReportPicture*>(&element)) {
      painter_.save();
      painter_.setFont(unhinted(element.font));
      picture->paint(painter_, map_.rect(element.place.box.translated(band_left_, top_)),
                     map_.dots_per_mm());
      painter_.restore();
      return;
    }
    // A caption left empty, such as the title line of the specified table's report, prints
    // nothing, not even its white background.
    const QString text = element.text(context_);
    if (text.isEmpty()) return;
    const ElementPlace& place = element.place;
    const QFont font = unhinted(element.font);
    const QFontMetricsF metrics(font, painter_.device());
    QRectF box = map_.rect(place.box.translated(band_left_, top_));
    const QStringList lines = text_lines(text, metrics, box.width(), place.word_wrap);
    if (place.kind != ElementPlace::in_box) {
      qreal width = 0;
      for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
      const QRectF band = map_.rect({band_left_, top_, band_width_, 0});
      const qreal left = place.kind == ElementPlace::at_left    ? band.left()
                         : place.kind == ElementPlace::at_right ? band.right() - width
                                                                : band.center().x() - width / 2;
      box.setRect(left, box.top(), width, box.height());
    }
    painter_.fillRect(box, Qt::white);
    painter_.setPen(Qt::black);
    painter_.setFont(font);
    qreal baseline = box.top() + metrics.ascent();
    for (const QString& line : lines) {
      const qreal advance = metrics.horizontalAdvance(line);
      const qreal x = place.alignment & Qt::AlignRight     ? box.right() - advance
                      : place.alignment & Qt::AlignHCenter ? box.center().x() - advance / 2
                                                           : box.left();
      painter_.drawText(QPointF(x, baseline), line);
      baseline += metrics.lineSpacing();
    }
  }

  QPainter& painter_;
  ReportContext context_;
  const ReportBand* const page_header_;
  const bool drawing_;
  const ReportSection* section_ = nullptr;  // the section being printed
  const PageMap map_;
  QPagedPaintDevice* const paged_;
  qreal band_left_;
  qreal band_width_;
  qreal page_top_;
  qreal page_bottom_;
  qreal top_;  // where the next band goes on the page, in millimetres
};

}  // namespace

ElementPlace at_left(qreal top, qreal height) {
  return {ElementPlace::at_left, QRectF(0, top, 0, height)};
}

ElementPlace at_right(qreal top, qreal height) {
  return {ElementPlace::at_right, QRectF(0, top, 0, height)};
}

ElementPlace centred(qreal top, qreal height) {
  return {ElementPlace::centred, QRectF(0, top, 0, height)};
}

ElementPlace in_box(qreal left, qreal top, qreal width, qreal height, Qt::Alignment alignment,
                    bool word_wrap) {
  return {ElementPlace::in_box, QRectF(left, top, width, height), alignment, word_wrap};
}

QStringList wrapped_lines(const QString& text, const QFont& font, qreal width) {
  QImage page(1, 1, QImage::Format_Mono);
  const int dots_per_metre = qRound(pdf_resolution / mm_per_inch * 1000);
  page.setDotsPerMeterX(dots_per_metre);
  page.setDotsPerMeterY(dots_per_metre);
  return text_lines(text, QFontMetricsF(unhinted(font), &page),
                    width * pdf_resolution / mm_per_inch, true);
}

ReportElement::ReportElement(ElementPlace element_place, QFont element_font)
    : place(element_place), font(std::move(element_font)) {}

ReportLabel::ReportLabel(QString label_caption, ElementPlace label_place, QFont label_font)
    : ReportElement(label_place, std::move(label_font)), caption(std::move(label_caption)) {}

QString ReportLabel::text(const ReportContext&) const { return caption; }

ReportDBText::ReportDBText(std::string field, ElementPlace text_place, QFont text_font)
    : ReportElement(text_place, std::move(text_font)), field_name(std::move(field)) {}

QString ReportDBText::text(const ReportContext& context) const {
  return QString::fromStdString(context.data_set->FieldByName(field_name).AsString());
}

ReportColumn::ReportColumn(QStringList column_values, ElementPlace column_place, QFont column_font)
    : ReportElement(column_place, std::move(column_font)), values(std::move(column_values)) {}

QString ReportColumn::text(const ReportContext& context) const { return values.value(context.row); }

QString ReportPageNumber::text(const ReportContext& context) const {
  return QStringLiteral("Page %1 of %2").arg(context.page).arg(context.pages);
}

ReportPicture::ReportPicture(ElementPlace picture_place, QFont picture_font, Painting painting)
    : ReportElement(picture_place, std::move(picture_font)), paint(std::move(painting)) {}

// A picture has no text of its own; the engine has it paint itself.
QString ReportPicture::text(const ReportContext&) const { return {}; }

QString ReportDateTime::text(const ReportContext& context) const {
  return date_time_text(QLocale::system(), context.printed_at);
}

QString date_time_text(const QLocale& locale, const QDateTime& at) {
  // The time-zone fields are the letter t outside quoted text.
  QString time_format;
  bool quoted = false;
  for (const QChar c : locale.timeFormat(QLocale::LongFormat)) {
    if (c == '\'') quoted = !quoted;
    if (quoted || c != 't') time_format += c;
  }
  return locale.toString(at, locale.dateFormat(QLocale::ShortFormat) + ' ' + time_format.trimmed());
}

ReportBand::ReportBand(qreal band_height, std::initializer_list<const ReportElement*> band_elements,
                       Qt::Edges band_lines, qreal band_line_width)
    : height(band_height),
      elements(band_elements),
      lines(band_lines),
      line_width(band_line_width) {}

Report::Report(QString report_title, TDataSet& data_set, ReportBands bands)
    : Report(std::move(report_title), bands.page_header,
             {{bands.title, bands.column_header, bands.detail, bands.summary, &data_set}}) {}

Report::Report(QString report_title, const ReportBand* page_header,
               std::vector<ReportSection> sections)
    : title(std::move(report_title)), page_header_(page_header), sections_(std::move(sections)) {}

QPageLayout Report::page_layout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                     QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
}

int Report::render(QPainter& painter, const QDateTime& printed_at) const {
  // "Page 2 of 3" needs the number of pages before the first is drawn.
  return lay_out(painter, printed_at, lay_out(painter, printed_at, 1, false), true);
}

int Report::lay_out(QPainter& painter, const QDateTime& printed_at, int pages, bool drawing) const {
  PagePrinter page(painter, {nullptr, printed_at, 0, 1, pages}, page_header_, drawing);
  page.print_if_any(page_header_);
  for (const ReportSection& section : sections_)
    if (!page.print(section)) break;
  return page.pages();
}

void Report::prepare(QPrinter& printer) const {
  printer.setPageLayout(page_layout());
  printer.setDocName(title);
  printer.setCopyCount(1);
  printer.setDuplex(QPrinter::DuplexNone);
}

QImage Report::page_image(int dots_per_inch, const QDateTime& printed_at) const {
  const QSize size = page_layout().fullRectPixels(dots_per_inch).size();
  QImage image(size, QImage::Format_RGB32);
  const int dots_per_meter = qRound(dots_per_inch * 1000 / mm_per_inch);
  image.setDotsPerMeterX(dots_per_meter);
  image.setDotsPerMeterY(dots_per_meter);
  image.fill(Qt::white);
  QPainter painter(&image);
  render(painter, printed_at);
  return image;
}

bool Report::write_pdf(const QString& path, const QDateTime& printed_at) const {
  QPdfWriter writer(path);
  writer.setPageLayout(page_layout());
  writer.setResolution(pdf_resolution);
  writer.setTitle(title);
  QPainter painter;
  if (!painter.begin(&writer)) return false;
  render(painter, printed_at);
  return painter.end();
}

}  // namespace fillmap
