// The fill report: its pages, their numbers and what it says of the fill.

#include "report/fill_report.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fill/fit_texts.h"
#include "pdf_text.h"
#include "platform/conversions.h"
#include "platform/scope_exit.h"
#include "synthetic_fill_report.h"

namespace fillmap::testing {
namespace {

// Where `phrase` first starts among the words, or the number of words when it is not printed.
std::size_t phrase_at(const PdfText& pdf, const QString& phrase) {
  const QStringList wanted = phrase.split(' ');
  const auto size = static_cast<std::size_t>(wanted.size());
  for (std::size_t first = 0; first + size <= pdf.words.size(); ++first) {
    bool match = true;
    for (std::size_t k = 0; match && k < size; ++k)
      match = pdf.words[first + k].text == wanted[static_cast<qsizetype>(k)];
    if (match) return first;
  }
  return pdf.words.size();
}

// Whether a word reads `text` on the line of `at`.
bool on_line_of(const PdfText& pdf, const QRectF& at, const std::string& text) {
  return std::any_of(pdf.words.begin(), pdf.words.end(), [&](const PdfWord& word) {
    return word.text == QString::fromStdString(text) && qAbs(word.box.top() - at.top()) < 0.5;
  });
}

class FillReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(nominal.passed());
  }

  PdfText print(const FillReportContent& content) {
    const QString path = folder.filePath("fill.pdf");
    EXPECT_TRUE(fill_report(content)->write_pdf(path, printed_at));
    return read_pdf_text(path);
  }

  QTemporaryDir folder;
  const QDateTime printed_at{QDate(2024, 3, 7), QTime(10, 5, 9)};
  const Calculation nominal = lying_cylinder();
};

// The log takes as many pages as it needs, and every page says which of how many it is.
TEST_F(FillReportTest, NumbersEveryPageOfAShortAndALongLog) {
  const struct {
    int readings;
    int pages;
  } cases[] = {{10, 3}, {200, 8}};
  for (const auto& [readings, pages] : cases) {
    SCOPED_TRACE(readings);
    const PdfText pdf = print(synthetic_fill_report(nominal, readings));
    EXPECT_EQ(pdf.pages, pages);
    for (int page = 1; page <= pages; ++page) {
      const QString number = QStringLiteral("Page %1 of %2").arg(page).arg(pages);
      const std::vector<QRectF> found = pdf.find(number);
      ASSERT_EQ(found.size(), 1u) << number.toStdString();
      const auto on_page = std::count_if(pdf.words.begin(), pdf.words.end(), [&](const PdfWord& w) {
        return w.page == page && w.text == "Page";
      });
      EXPECT_EQ(on_page, 1) << number.toStdString();
    }
  }
}

// The numbers a table's column holds under each of its titles `column`: those below the title on
// its page whose right edge is that of the first one under it.
std::vector<PdfWord> numbers_under(const PdfText& pdf, const QString& column) {
  std::vector<PdfWord> numbers;
  std::optional<qreal> right;
  for (std::size_t at = 0; at < pdf.words.size(); ++at) {
    const PdfWord& title = pdf.words[at];
    if (title.text != column) continue;
    for (std::size_t below = at + 1; below < pdf.words.size(); ++below) {
      const PdfWord& word = pdf.words[below];
      bool number = false;
      word.text.toDouble(&number);
      if (word.page != title.page || word.box.top() <= title.box.bottom() || !number) continue;
      if (!right) right = word.box.right();
      if (qAbs(word.box.right() - *right) < 0.5) numbers.push_back(word);
    }
  }
  return numbers;
}

// How many rows of the column `column` each page shows.
std::map<int, int> rows_per_page(const PdfText& pdf, const QString& column) {
  std::map<int, int> rows;
  for (const PdfWord& number : numbers_under(pdf, column)) ++rows[number.page];
  return rows;
}

// A heading never ends a page: it stands on the page of what it heads, whatever the log's length
// leaves at the foot of a page; no page holds a single row of the log, of the fitted table, of
// its uncertainty's or of the budget; and the fitted table's note never stands alone on a page,
// which then carries the table's last rows under its column titles; the lines to sign on stand
// on the last page.
TEST_F(FillReportTest, AHeadingStandsOnThePageOfWhatItHeads) {
  // Each heading's first word, and the first word of what it heads.
  const struct {
    const char* heading;
    const char* first;
  } parts[] = {{"Settings of the fit", "Fit:"},      {"Corrections", "Meter"},
               {"The log as measured", "No."},       {"Fit to the", "RMS"},
               {"The fitted tank's table", "Point"}, {"Expanded uncertainty", "The"},
               {"Uncertainty budget", "Input"},      {"Signatures", "Performed"}};
  for (int readings = 5; readings <= 120; ++readings) {
    SCOPED_TRACE(readings);
    const PdfText pdf = print(synthetic_fill_report(nominal, readings));
    for (const auto& part : parts) {
      const std::size_t heading = phrase_at(pdf, QString::fromLatin1(part.heading));
      ASSERT_LT(heading, pdf.words.size()) << part.heading;
      const auto at = pdf.words.begin() + static_cast<std::ptrdiff_t>(heading);
      const auto first = std::find_if(at, pdf.words.end(), [&](const PdfWord& word) {
        return word.text == QString::fromLatin1(part.first);
      });
      ASSERT_NE(first, pdf.words.end()) << part.first;
      EXPECT_EQ(first->page, at->page) << part.heading;
    }
    const std::size_t note = phrase_at(pdf, QStringLiteral("Input (norm) and Output (norm) are"));
    ASSERT_LT(note, pdf.words.size());
    EXPECT_TRUE(std::any_of(pdf.words.begin(), pdf.words.end(),
                            [&](const PdfWord& word) {
                              return word.page == pdf.words[note].page && word.text == "Point" &&
                                     word.box.bottom() < pdf.words[note].box.top();
                            }))
        << "the note alone on page " << pdf.words[note].page;
    // "span)" ends the title of the rows' U in % of span, "Share" begins the budget's last.
    for (const char* column : {"No.", "Output", "span)", "Share"})
      for (const auto& [page, rows] : rows_per_page(pdf, QString::fromLatin1(column)))
        EXPECT_GE(rows, 2) << column << " on page " << page;
    for (const char* signature : {"Performed by", "Checked by"}) {
      const std::vector<QRectF> found = pdf.find(QString::fromLatin1(signature));
      ASSERT_EQ(found.size(), 1u) << signature;
      const int page = pdf.words[phrase_at(pdf, QString::fromLatin1(signature))].page;
      EXPECT_EQ(page, pdf.pages) << signature;
      if (page == pdf.words[note].page) {
        EXPECT_GT(found[0].top(), pdf.words[note].box.bottom()) << signature;
      }
    }
  }
}

// Every row of the log is printed as it was measured, numbered as the window's grid numbers it:
// its level and total as typed, then its corrected volume, all on the number's line.
TEST_F(FillReportTest, PrintsTheLogAsMeasuredRowByRow) {
  const FillReportContent content = synthetic_fill_report(nominal, 20);
  const PdfText pdf = print(content);
  const std::vector<PdfWord> numbers = numbers_under(pdf, "No.");
  ASSERT_EQ(numbers.size(), 20u);
  ASSERT_EQ(content.log.rows.size(), 20u);
  for (std::size_t row = 0; row < content.log.rows.size(); ++row) {
    SCOPED_TRACE(row);
    const PdfWord* numbered = &numbers[row];
    EXPECT_EQ(numbered->text, QString::number(row + 1));
    const std::string cells[] = {content.log.rows[row][0], content.log.rows[row][1],
                                 fixed_text(content.fit.rows[row].volume)};
    for (const std::string& cell : cells)
      EXPECT_TRUE(std::any_of(pdf.words.begin(), pdf.words.end(), [&](const PdfWord& word) {
        return word.page == numbered->page && word.text == QString::fromStdString(cell) &&
               qAbs(word.box.top() - numbered->box.top()) < 0.5;
      })) << cell;
  }
  for (const char* title : {"Total logged (m3)", "Corrected volume (m3)", "Left out"})
    EXPECT_FALSE(pdf.find(QString::fromLatin1(title)).empty()) << title;
  // A log without the column has none in the report.
  EXPECT_TRUE(pdf.find("Batch logged").empty());
}

// The readings off the fit by more than the level noise explains are marked in the log, each on
// its own row's line, and no others.
TEST_F(FillReportTest, MarksTheReadingsOffTheFit) {
  FillReportContent content = synthetic_fill_report(nominal, 20);
  const std::vector<std::size_t> off = {2, 7};
  for (const std::size_t row : off) content.fit.rows[row].off_fit = true;
  const PdfText pdf = print(content);
  const std::vector<PdfWord> numbers = numbers_under(pdf, "No.");
  ASSERT_EQ(numbers.size(), content.fit.rows.size());
  // The mark's last word, on a row's line.
  const QString mark = QString::fromStdString(fill::off_fit_mark()).split(' ').last();
  std::vector<std::size_t> marked;
  for (std::size_t row = 0; row < numbers.size(); ++row)
    if (std::any_of(pdf.words.begin(), pdf.words.end(), [&](const PdfWord& word) {
          return word.page == numbers[row].page && word.text == mark &&
                 qAbs(word.box.top() - numbers[row].box.top()) < 0.5;
        }))
      marked.push_back(row);
  EXPECT_EQ(marked, off);
  EXPECT_EQ(pdf.find(QString::fromStdString(fill::off_fit_mark())).size(), off.size());
  EXPECT_EQ(pdf.find("Off the fit").size(), 1u);
}

// The settings the fit was made with, and the details typed; a detail left empty is not printed,
// and without details there is no heading for them.
TEST_F(FillReportTest, SaysTheSettingsAndTheDetailsTyped) {
  FillReportContent content = synthetic_fill_report(nominal, 20);
  const QString settings[] = {"Fit: geometry; dimensions freed: diameter d",
                              "Level noise: 5 mm",
                              "Meter factor: 1.002",
                              "Liquid: water, its density by Tanaka",
                              "Shell expansion: 0.000012 per K",
                              "Reference temperature: 15 \u00b0C"};
  const struct {
    const char* name;
    fill::DetailTexts details;
    std::vector<QString> printed;
    std::vector<QString> absent;
  } cases[] = {
      {"none", {}, {}, {"Calibration details", "Tank identifier"}},
      {"some",
       {{"tank", " T-101 "}, {"operator", "A. Smith"}, {"date", ""}, {"place", "  "}},
       {"Calibration details", "Tank identifier: T-101", "Operator: A. Smith"},
       {"Date of the fill", "Place or city"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content.details = c.details;
    const PdfText pdf = print(content);
    for (const QString& phrase : settings)
      EXPECT_FALSE(pdf.find(phrase).empty()) << phrase.toStdString();
    for (const QString& phrase : c.printed)
      EXPECT_EQ(pdf.find(phrase).size(), 1u) << phrase.toStdString();
    for (const QString& phrase : c.absent)
      EXPECT_TRUE(pdf.find(phrase).empty()) << phrase.toStdString();
  }
}

// The tank is described by the dimensions its shape has: a cylinder on flat ends has no cone to
// print as 0.
TEST_F(FillReportTest, PrintsOnlyTheDimensionsTheShapeHas) {
  ASSERT_FALSE(uses(nominal.typed.shape, ParameterField::length_con));
  const PdfText pdf = print(synthetic_fill_report(nominal, 20));
  EXPECT_EQ(pdf.find("Length of cylinder").size(), 1u);
  EXPECT_TRUE(pdf.find("Length of cone").empty());
}

// The report says what fillmap-table prints for the fit, and the fitted table's ZERO and SPAN.
TEST_F(FillReportTest, SaysWhatTheFitAndTheTableSay) {
  const FillReportContent content = synthetic_fill_report(nominal, 20);
  const PdfText pdf = print(content);
  const fill::FitTexts texts =
      fill::fit_texts(content.corrections, content.fit, content.table, nominal.typed);
  ASSERT_EQ(content.corrections.size(), 1u);
  const std::string phrases[] = {
      "Fit to the measured fill: geometry",
      "RMS residual = " + texts.rms.value,
      "Largest residual = " + texts.largest.value,
      content.corrections[0],
      texts.interpolation_error,
      "ZERO - " + content.table.table.zero + " m3",
      "SPAN - " + content.table.table.span + " m3",
      "Residual (mm)",
      date_time_text(QLocale::system(), printed_at).toStdString(),
  };
  for (const std::string& phrase : phrases)
    EXPECT_FALSE(pdf.find(QString::fromStdString(phrase)).empty()) << phrase;
  // Each parameter's label, nominal, fitted value and standard error on one line.
  ASSERT_EQ(texts.parameters.size(), 4u);  // the titles, the offset, the heel, the diameter
  for (std::size_t row = 1; row < texts.parameters.size(); ++row) {
    // The table's, which follows the settings that name the dimensions freed.
    const std::vector<QRectF> names = pdf.find(QString::fromStdString(texts.parameters[row][0]));
    ASSERT_FALSE(names.empty()) << texts.parameters[row][0];
    for (const std::string& cell : std::span(texts.parameters[row]).subspan(1))
      EXPECT_TRUE(on_line_of(pdf, names.back(), cell)) << texts.parameters[row][0] << ": " << cell;
  }
  // The reading left out of the fit, and no other.
  EXPECT_EQ(pdf.find("yes").size(), 1u);
}

// The geometry fit's table has its uncertainty in fillmap-table's words: ZERO's and SPAN's U,
// each row's, the budget an input a line and the sentences, that of the coverage probability as
// the GUM words it; no word of a Monte Carlo check, which the window does not make; and the
// residual chart shades 2u of the level. A fit without one, the monotone fit, has none of it, and
// its chart shades the level noise.
TEST_F(FillReportTest, SaysTheUncertaintyOfTheTableWhereThereIsOne) {
  const FillReportContent with = synthetic_fill_report(nominal, 20);
  ASSERT_TRUE(with.uncertainty);
  const fill::UncertaintyTexts texts =
      fill::uncertainty_texts(*with.uncertainty, with.table, nominal.typed);
  std::vector<std::string> said = {
      texts.title, "U of Zero = " + texts.zero.value, "U of Span = " + texts.span.value,
      "The expanded uncertainty is stated as the standard uncertainty multiplied by the coverage "
      "factor k = 2, which for a normal distribution corresponds to a coverage probability of "
      "approximately 95 %.",
      "Shaded: \u00b12u of the level, 10.0 mm either side of no residual."};
  said.insert(said.end(), texts.sentences.begin(), texts.sentences.end());
  FillReportContent without = with;
  without.uncertainty.reset();
  const struct {
    const char* name;
    const FillReportContent& content;
    std::vector<std::string> printed, absent;
  } cases[] = {
      {"geometry", with, said, {"Monte Carlo"}},
      {"none",
       without,
       {"Shaded: level noise, 5.0 mm either side of no residual."},
       {"Expanded uncertainty", "U of Zero", "Uncertainty budget"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PdfText pdf = print(c.content);
    for (const std::string& phrase : c.printed)
      EXPECT_EQ(pdf.find(QString::fromStdString(phrase)).size(), 1u) << phrase;
    for (const std::string& phrase : c.absent)
      EXPECT_TRUE(pdf.find(QString::fromStdString(phrase)).empty()) << phrase;
  }
  const PdfText pdf = print(with);
  // Each row's U in % of span, under the last title of the rows' U.
  const std::vector<PdfWord> u = numbers_under(pdf, "span)");
  ASSERT_EQ(u.size(), texts.rows.size() - 1);
  for (std::size_t row = 0; row < u.size(); ++row)
    EXPECT_EQ(u[row].text.toStdString(), texts.rows[row + 1].back()) << row;
  // Each input's standard uncertainty and share on its line: the budget's, which follows the
  // settings and the sentences that name some of them too.
  ASSERT_EQ(texts.budget.size(), 7u);  // the titles, the level and five more inputs
  for (std::size_t row = 1; row < texts.budget.size(); ++row) {
    const std::vector<QRectF> labels = pdf.find(QString::fromStdString(texts.budget[row][0]));
    ASSERT_FALSE(labels.empty()) << texts.budget[row][0];
    for (const std::string& cell : std::span(texts.budget[row]).subspan(1))
      EXPECT_TRUE(on_line_of(pdf, labels.back(), cell.substr(0, cell.find(' '))))
          << texts.budget[row][0] << ": " << cell;
  }
}

// The residual chart stands between its heading and its note: the levels' ticks, from the empty
// tank to the full one, in a row under the plot and over the level's title, and the residuals'
// in a column left of it, the ticks in the decimal separator of the table's figures.
TEST_F(FillReportTest, TicksTheResidualChartBetweenItsHeadingAndItsNote) {
  const ScopeExit restore([saved = format_settings()] { format_settings() = saved; });
  for (const char separator : {'.', ','}) {
    SCOPED_TRACE(separator);
    format_settings().decimal_separator = separator;
    const PdfText pdf = print(synthetic_fill_report(nominal, 30));
    const std::vector<QRectF> heading = pdf.find("Residual (mm) against Level (meters)");
    const std::vector<QRectF> note = pdf.find("Hollow: readings left out of the fit.");
    ASSERT_EQ(heading.size(), 1u);
    ASSERT_EQ(note.size(), 1u);
    const std::size_t first = phrase_at(pdf, "Residual (mm) against");
    const int page = pdf.words[first].page;
    // The words between the heading's and the note's on their page.
    std::vector<PdfWord> chart;
    for (const PdfWord& word : pdf.words)
      if (word.page == page && word.box.top() > heading[0].bottom() &&
          word.box.bottom() < note[0].top())
        chart.push_back(word);
    const auto one = [&](const QString& text) {
      std::vector<QRectF> boxes;
      for (const PdfWord& word : chart)
        if (word.text == text) boxes.push_back(word.box);
      EXPECT_EQ(boxes.size(), 1u) << text.toStdString();
      return boxes.empty() ? QRectF() : boxes[0];
    };
    const QRectF title = one("(meters)");
    QRectF previous;
    for (const char* level : {"0.0", "0.5", "1.0", "1.5", "2.0"}) {
      const QRectF tick = one(QString::fromLatin1(level).replace('.', separator));
      EXPECT_LT(tick.bottom(), title.top()) << level;
      if (!previous.isNull()) {
        EXPECT_NEAR(tick.top(), previous.top(), 0.1) << level;
        EXPECT_GT(tick.left(), previous.right() + 20) << level;
      }
      previous = tick;
    }
    const QRectF zero = one("0");
    const QRectF low = one("-5");
    EXPECT_NEAR(zero.right(), low.right(), 0.1);
    EXPECT_LT(zero.bottom(), low.top());
    // The first level's tick is centred under the plot's left edge.
    EXPECT_LT(zero.right(), one(QStringLiteral("0.0").replace('.', separator)).center().x())
        << "left of the plot";
  }
}

}  // namespace
}  // namespace fillmap::testing
