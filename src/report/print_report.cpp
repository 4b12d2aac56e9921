#include "report/print_report.h"

#include <QDateTime>

#include "calibration/table_description.h"

namespace fillmap {

namespace {

QString text_of(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

void report_captions(TCalibrationReport& report, const ReportFigures& figures,
                     const ReportWindowTexts& texts, const std::string& table_title) {
  const auto length = [&](const QString& label, const std::string& value) {
    return label + " - " + text_of(value) + ' ' + texts.size_unit;
  };
  const auto volume = [&](const char* name, const std::string& value) {
    return name + text_of(value) + ' ' + texts.volume_unit;
  };
  const auto unit_title = [](int column, const QString& unit) {
    return text_of(title_with_unit(column, unit.toStdString()));
  };
  report.QRLbTableTitle.caption = text_of(table_title);
  report.QRLbTankShape.caption = text_of(tank_title(texts.tank_shape.toStdString()));
  report.QRLbDiameter.caption = length(texts.diameter, figures.diameter);
  report.QRLbLenCylinder.caption = length(texts.length_cyl, figures.length_cyl);
  report.QRLbLenCone.caption = length(texts.length_con, figures.length_con);
  report.QRLbAngle.caption = texts.angle + " (x) - " + text_of(figures.angle_degrees) + " degrees";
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
  const QDateTime now = QDateTime::currentDateTime();
  return report.write_pdf(pdf_path, now) && report.page_image(100, now).save(png_path, "PNG");
}

}  // namespace fillmap
