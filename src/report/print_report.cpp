/*
 * Fills the calibration report's captions from the calculated tank's figures and the window's
 * texts, and writes a finished report to files. print_report ties the steps together: the
 * calculation runs first, then the captions are written from the tank it filled, then the preview
 * opens.
 */
#include "report/print_report.h"

#include <QDateTime>

#include "calibration/table_description.h"
#include "platform/qt/qtext.h"

namespace fillmap {

void report_captions(TCalibrationReport& report, const ReportFigures& figures,
                     const ReportWindowTexts& texts, const std::string& table_title) {
  // A dimension reads label, dash, value and size unit. For example, a label "Diameter", a value
  // "1.500" and the unit "m" give "Diameter - 1.500 m".
  const auto length = [&](const QString& label, const std::string& value) {
    return label + " - " + qtext(value) + ' ' + texts.size_unit;
  };
  const auto volume = [&](const char* name, const std::string& value) {
    return name + qtext(value) + ' ' + texts.volume_unit;
  };
  const auto unit_title = [](int column, const QString& unit) {
    return qtext(title_with_unit(column, unit.toStdString()));
  };
  report.QRLbTableTitle.caption = qtext(table_title);
  report.QRLbTankShape.caption = qtext(tank_title(texts.tank_shape.toStdString()));
  report.QRLbDiameter.caption = length(texts.diameter, figures.diameter);
  report.QRLbLenCylinder.caption = length(texts.length_cyl, figures.length_cyl);
  report.QRLbLenCone.caption = length(texts.length_con, figures.length_con);
  // The angle takes no unit from the window and always reads in degrees.
  report.QRLbAngle.caption = texts.angle + " (x) - " + qtext(figures.angle_degrees) + " degrees";
  report.QRLbMinSignal.caption = length(texts.min_signal, figures.min_signal);
  report.QRLbMaxSignal.caption = length(texts.max_signal, figures.max_signal);
  report.QRLbZero.caption = volume("ZERO - ", figures.zero);
  report.QRLbSpan.caption = volume("SPAN - ", figures.span);
  report.QRLbHeight.caption = unit_title(height_column, texts.size_unit);
  report.QRLbVolume.caption = unit_title(volume_column, texts.volume_unit);
}

void report_captions(TCalibrationReport& report, const TankState& tank,
                     const ReportWindowTexts& texts) {
  report_captions(report, report_figures(tank), texts);
}

void print_report(const std::function<bool()>& calculate, const TankState& tank,
                  TCalibrationReport& report, const ReportWindowTexts& texts,
                  const std::function<void()>& open_preview) {
  if (!calculate()) return;
  report_captions(report, tank, texts);
  open_preview();
}

bool write_report_files(const Report& report, const QString& pdf_path, const QString& png_path) {
  // One time is taken for both files, so the PDF and the picture print the same date and time.
  // Because of the &&, no PNG is written when the PDF fails.
  const QDateTime now = QDateTime::currentDateTime();
  return report.write_pdf(pdf_path, now) && report.page_image(100, now).save(png_path, "PNG");
}

}  // namespace fillmap
