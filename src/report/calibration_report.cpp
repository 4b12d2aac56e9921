/*
 * Builds the calibration report as a Report of one section over a single data set, with every
 * element and band held as a member. Members are built in declaration order: the labels and field
 * texts come first and the five bands last, so each band lists elements that already exist. The
 * base Report gets only the bands' addresses. Column titles and field names come from the
 * table_columns description, indexed by column.
 */
#include "report/calibration_report.h"

#include "calibration/table_description.h"
#include "report/report_style.h"

namespace fillmap {

namespace {

// The column's title from the shared table description, read as Latin-1; `column` must index an
// entry of table_columns.
QString title_of(int column) { return QString::fromLatin1(table_columns[column].title); }

// The name of the data set field that the column's detail element reads for each record.
const char* field_of(int column) { return table_columns[column].field; }

}  // namespace

// Worked number: A4's 297 mm less two 12.7 mm margins leaves 271.6 mm. The header (18.26), title
// (52.39) and column header (13.23) leave 187.72 mm on the first page, room for 35 detail rows of
// 5.29 mm. The empty captions named QRLb... are filled in before rendering.
TCalibrationReport::TCalibrationReport(TDataSet& table)
    : Report("FILLMAP", table,
             {&PageHeaderBand1, &TitleBand1, &ColumnHeaderBand1, &DetailBand1, &SummaryBand1}),
      QRLabel1("MODEL OSTRA CALIBRATION REPORT", centred(1.06, 8.47), times_new_roman(20, bold)),
      QRSysData1(at_left(12.70, 4.50), base_font()),
      QRLabel7("by Norvale Systems", at_right(12.70, 4.50), base_font()),
      QRLbTableTitle("", centred(0.53, 4.50), base_font()),
      QRLbTankShape("", centred(5.29, 6.61), arial(16, bold)),
      QRLbDiameter("", at_left(14.82, 4.50), base_font()),
      QRLabel4("Maximum Volume = ZERO + SPAN", at_right(14.82, 4.50), arial(10)),
      QRLbLenCylinder("", at_left(21.17, 4.50), base_font()),
      QRLbLenCone("", at_left(27.52, 4.50), base_font()),
      QRLbAngle("", at_left(33.87, 4.50), base_font()),
      QRLbMinSignal("", at_left(40.22, 4.50), base_font()),
      QRLbZero("", at_right(40.22, 4.50), arial(10)),
      QRLbMaxSignal("", at_left(46.57, 4.50), base_font()),
      QRLbSpan("", at_right(46.57, 4.50), arial(10)),
      QRLabel6(title_of(0), column_title(12.70, 14.55), arial(10, bold)),
      QRLabel2(title_of(1), column_title(43.39, 15.08), arial(10, bold)),
      QRLabel3(title_of(2), column_title(76.20, 14.55), arial(10, bold)),
      QRLbHeight("", column_title(106.89, 15.61), arial(10, bold)),
      QRLbVolume("", column_title(137.58, 15.61), arial(10, bold)),
      QRDBText5(field_of(0), column_value(16.93, 8.47), base_font()),
      QRDBText1(field_of(1), column_value(49.74, 7.41), base_font()),
      QRDBText2(field_of(2), column_value(78.32, 10.58), base_font()),
      QRDBText3(field_of(height_column), column_value(111.13, 10.05), base_font()),
      QRDBText4(field_of(volume_column), column_value(140.76, 11.64), base_font()),
      QRMemo1(
          "Input (norm) and Output (norm) are normalized non-linearity correction values "
          "between 0 and 1 which are programmed into the Norvale Model Ostra together with "
          "the values of Zero and Span.",
          in_box(0, 3.17, 184.41, 12.96, Qt::AlignLeft, true), arial(10)),
      PageHeaderBand1(18.26, {&QRLabel1, &QRSysData1, &QRLabel7}, Qt::BottomEdge, 2),
      TitleBand1(52.39,
                 {&QRLbTableTitle, &QRLbTankShape, &QRLbDiameter, &QRLabel4, &QRLbLenCylinder,
                  &QRLbLenCone, &QRLbAngle, &QRLbMinSignal, &QRLbZero, &QRLbMaxSignal, &QRLbSpan}),
      ColumnHeaderBand1(13.23, {&QRLabel6, &QRLabel2, &QRLabel3, &QRLbHeight, &QRLbVolume},
                        Qt::TopEdge | Qt::BottomEdge, 1),
      DetailBand1(5.29, {&QRDBText5, &QRDBText1, &QRDBText2, &QRDBText3, &QRDBText4}),
      SummaryBand1(25.14, {&QRMemo1}, Qt::TopEdge, 2) {}

}  // namespace fillmap
