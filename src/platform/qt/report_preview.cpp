/*
 * Shows a report in Qt's print preview dialog over a high-resolution printer that the report has
 * set up. The report is drawn afresh on every paint request. A save-as-PDF action is added to the
 * dialog's toolbar, and a local event loop makes the call return only once the non-modal dialog
 * finishes.
 */
#include "platform/qt/report_preview.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

#include "platform/qt/dialogs.h"
#include "platform/qt/exception_box.h"
#include "platform/qt/report_engine.h"

namespace fillmap {

void preview_report(const Report& report, QWidget* parent, const QString& name) {
  QPrinter printer(QPrinter::HighResolution);
  report.prepare(printer);
  // The print dialog offers a file of the document's name to print to.
  printer.setDocName(name);
  QPrintPreviewDialog preview(&printer, parent);
  preview.setWindowModality(Qt::NonModal);
  QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
    run_handler([&] {
      QPainter painter(target);
      report.render(painter, QDateTime::currentDateTime());
    });
  });

  // The save action is added only when the dialog has a toolbar child; without one, the preview
  // shows no such action.
  if (auto* tools = preview.findChild<QToolBar*>()) {
    QAction* save = tools->addAction("Save as PDF...");
    QObject::connect(save, &QAction::triggered, [&] {
      run_handler([&] {
        const QString path = dialogs().pdf_file_name(&preview, name);
        if (!path.isEmpty() && !report.write_pdf(path, QDateTime::currentDateTime()))
          dialogs().warning_box(&preview, "Save as PDF",
                                "Cannot write " + QDir::toNativeSeparators(path) + ".");
      });
    });
  }

  // A local loop instead of exec() keeps the window non-modal while still blocking this call, so
  // the locals that the lambdas capture by reference stay alive until the dialog finishes.
  QEventLoop until_closed;
  QObject::connect(&preview, &QDialog::finished, &until_closed, &QEventLoop::quit);
  preview.show();
  until_closed.exec();
}

}  // namespace fillmap
