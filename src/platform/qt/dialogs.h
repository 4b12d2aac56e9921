#pragma once
// The one way the window beeps and shows its modal boxes, the file dialog and the report's
// preview window. A test puts a recorder in place of the real ones, so that it reads "beep",
// "box Invalid diameter (d) !" instead of blocking in a modal loop.

#include <QString>

class QWidget;

namespace fillmap {

class Report;

class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // The system's default beep.
  virtual void beep() = 0;
  // The calculation's error box: modal, titled "Error", the error icon, the message and "OK".
  virtual void error_box(QWidget* parent, const QString& message) = 0;
  // The application's standard exception box: modal, titled with the application's name, the
  // stop icon, the message and "OK".
  virtual void exception_box(QWidget* parent, const QString& message) = 0;
  // A warning: modal, the given title, the warning icon, the message and "OK".
  virtual void warning_box(QWidget* parent, const QString& title, const QString& message) = 0;
  // Asks for the name of the PDF file to write, offering `name`.pdf in the home folder; an
  // empty name cancels.
  virtual QString pdf_file_name(QWidget* parent, const QString& name) = 0;
  // Ask for a file to open or to write, offering the kinds of `filters` ("Tank files
  // (*.fillmap)", several joined by ";;"); the save dialog starts from `suggested` and adds the
  // chosen kind's suffix to a name without one. An empty name cancels.
  virtual QString open_file_name(QWidget* parent, const QString& title, const QString& filters) = 0;
  virtual QString save_file_name(QWidget* parent, const QString& title, const QString& suggested,
                                 const QString& filters) = 0;
  // Shows the report in its preview window and returns when that window closes; a PDF file of
  // it is offered as `name`.pdf.
  virtual void preview(const Report& report, QWidget* parent, const QString& name) = 0;
  // Asks for one line of text, starting from `text`; an empty answer cancels.
  virtual QString ask_text(QWidget* parent, const QString& title, const QString& label,
                           const QString& text) = 0;
  // Asks whether to save the changes before they are lost: `question` with Save, Discard and
  // Cancel, Save the default.
  enum class SaveAnswer { save, discard, cancel };
  virtual SaveAnswer ask_save(QWidget* parent, const QString& question) = 0;
  // Asks before something is replaced: `question` with the button `action` ("&Replace") and
  // Cancel, Cancel the default. Whether the user chose `action`.
  virtual bool confirm(QWidget* parent, const QString& question, const QString& action) = 0;
};

// The real boxes, file dialog and preview window.
class SystemDialogs : public Dialogs {
 public:
  void beep() override;
  void error_box(QWidget* parent, const QString& message) override;
  void exception_box(QWidget* parent, const QString& message) override;
  void warning_box(QWidget* parent, const QString& title, const QString& message) override;
  QString pdf_file_name(QWidget* parent, const QString& name) override;
  QString open_file_name(QWidget* parent, const QString& title, const QString& filters) override;
  QString save_file_name(QWidget* parent, const QString& title, const QString& suggested,
                         const QString& filters) override;
  void preview(const Report& report, QWidget* parent, const QString& name) override;
  QString ask_text(QWidget* parent, const QString& title, const QString& label,
                   const QString& text) override;
  SaveAnswer ask_save(QWidget* parent, const QString& question) override;
  bool confirm(QWidget* parent, const QString& question, const QString& action) override;
};

// The dialogs in force: the real ones unless a test replaced them.
Dialogs& dialogs();
// Puts `replacement` in force; nullptr brings the real ones back. The caller keeps ownership
// and resets the seam before `replacement` goes away.
void set_dialogs(Dialogs* replacement);

}  // namespace fillmap
