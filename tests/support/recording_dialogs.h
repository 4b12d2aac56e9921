#pragma once
// Dialogs that log what the window asks of them instead of opening anything: "beep",
// "box <text>" for the calculation's error box, "exception <text>" for the standard exception
// box, "warning <text>", "ask pdf" for the PDF file dialog, "ask open <title>" and
// "ask save <title>" for the other file dialogs, "preview" for the report's preview and
// "ask text <title>" for a line of text and "ask changes <question>" for the question before
// changes are lost.

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/dialogs.h"

namespace fillmap::testing {

class RecordingDialogs : public Dialogs {
 public:
  std::vector<std::string> log;
  // The answers of the PDF file dialog, of the other file dialogs and of the line of text.
  QString pdf_path;
  QString file_path;
  QString text_answer;
  SaveAnswer save_answer = SaveAnswer::cancel;
  bool confirm_answer = true;
  // The report, the window and the file's name of the last preview, and the name the PDF file
  // dialog offered last.
  const Report* previewed = nullptr;
  QWidget* preview_parent = nullptr;
  QString preview_name;
  QString offered_pdf_name;
  // What the user does while the next preview is open.
  std::function<void()> while_previewing;

  void beep() override { log.push_back("beep"); }
  void error_box(QWidget*, const QString& message) override {
    log.push_back("box " + message.toStdString());
  }
  void exception_box(QWidget*, const QString& message) override {
    log.push_back("exception " + message.toStdString());
  }
  void warning_box(QWidget*, const QString&, const QString& message) override {
    log.push_back("warning " + message.toStdString());
  }
  QString pdf_file_name(QWidget*, const QString& name) override {
    log.push_back("ask pdf");
    offered_pdf_name = name;
    return pdf_path;
  }
  QString open_file_name(QWidget*, const QString& title, const QString&) override {
    log.push_back("ask open " + title.toStdString());
    return file_path;
  }
  QString save_file_name(QWidget*, const QString& title, const QString&, const QString&) override {
    log.push_back("ask save " + title.toStdString());
    return file_path;
  }
  void preview(const Report& report, QWidget* parent, const QString& name) override {
    log.push_back("preview");
    previewed = &report;
    preview_parent = parent;
    preview_name = name;
    if (const auto user = std::exchange(while_previewing, nullptr)) user();
  }
  QString ask_text(QWidget*, const QString& title, const QString&, const QString&) override {
    log.push_back("ask text " + title.toStdString());
    return text_answer;
  }
  SaveAnswer ask_save(QWidget*, const QString& question) override {
    log.push_back("ask changes " + question.toStdString());
    return save_answer;
  }
  bool confirm(QWidget*, const QString& question, const QString&) override {
    log.push_back("confirm " + question.toStdString());
    return confirm_answer;
  }
};

}  // namespace fillmap::testing
