// The table leaves the Output page exactly as fillmap-table prints it: Ctrl+C and the grid's
// context menu copy it tab-separated with its titles, "Save table as" writes CSV or JSON.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "window_fixture.h"

namespace fillmap::testing {
namespace {

// What fillmap-table prints for `arguments` in the C locale.
QString tool_output(QStringList arguments) {
  // The C locale makes the tool's output independent of the locale of the machine running the
  // tests; a nonzero exit code fails the test, but whatever output there is still gets returned.
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("LC_ALL", "C");
  tool.setProcessEnvironment(environment);
  tool.start(QStringLiteral(FILLMAP_TABLE_TOOL), arguments);
  EXPECT_TRUE(tool.waitForFinished());
  EXPECT_EQ(tool.exitCode(), 0);
  return QString::fromUtf8(tool.readAllStandardOutput());
}

QString file_text(const QString& path) {
  QFile file(path);
  // On a failed open, the failure is recorded and the empty read gives an empty text to compare.
  EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
  return QString::fromUtf8(file.readAll());
}

using TableExport = WindowTest;

// Each case pairs window input with the tool's options for the same tank: shape 5 is the
// hemispherical item, Ed_length_cyl becomes --length and Ed_min_signal becomes --h1; empty lists
// mean the start values of both.
TEST_F(TableExport, CopyAndFilesEqualTheCommandLineToolsOutput) {
  struct Case {
    const char* name;
    const char* shape;
    std::vector<std::pair<const char*, const char*>> fields;
    const char* volume;
    QStringList arguments;
  };
  const Case cases[] = {
      {"start values", "ShapeSpherical", {}, "m3", {}},
      {"inclined cylinder",
       "ShapeHemisphericalEnds",
       {{"Ed_diameter", "2"},
        {"Ed_length_cyl", "10"},
        {"Ed_angle", "30"},
        {"Ed_min_signal", "0.2"}},
       "liters",
       {"--shape", "5", "--diameter", "2", "--length", "10", "--angle", "30", "--h1", "0.2",
        "--volume", "liters"}},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click_tab("TabSheetInput");
    // Choosing the conical item first makes the next choice a real change even when the target is
    // already selected, since choosing the selected shape again changes nothing.
    choose("ShapeConical");
    choose(c.shape);
    for (const auto& [name, text] : c.fields) enter(name, text);
    find<QComboBox>("VolumeUnits")->setCurrentText(c.volume);
    click_tab("TabSheetOutput");

    auto* table = find<QAbstractItemView>("DBGrid1");
    // The clipboard is emptied first, so text left over from an earlier case cannot pass the
    // comparison.
    QApplication::clipboard()->clear();
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    const QString csv = tool_output(c.arguments + QStringList{"--format", "csv"});
    // Tab-separated text is the CSV with each comma replaced, so "a,b" must arrive as "a\tb"; this
    // holds only while no CSV field has a comma of its own.
    EXPECT_EQ(QApplication::clipboard()->text(), QString(csv).replace(',', '\t'));

    for (const char* format : {"csv", "json"}) {
      // The recorder answers the save dialog with this path, and the file's extension is the only
      // thing here that tells CSV from JSON.
      dialogs.file_path = folder.filePath(QStringLiteral("table.") + format);
      form.findChild<QAction*>("SaveTable1")->trigger();
      EXPECT_EQ(file_text(dialogs.file_path),
                tool_output(c.arguments + QStringList{"--format", format}))
          << format;
    }
  }
}

TEST_F(TableExport, TheGridOffersCopyAndSaveOnlyWhileItShowsATable) {
  auto* table = find<QAbstractItemView>("DBGrid1");
  QStringList offered;
  for (QAction* command : table->actions()) offered << command->text();
  EXPECT_EQ(offered, QStringList({"Copy table", "Save table &as…"}));
  // With this policy, a right click shows exactly the grid's own two actions as its context menu.
  EXPECT_EQ(table->contextMenuPolicy(), Qt::ActionsContextMenu);
  const auto enabled = [&] {
    return table->actions()[0]->isEnabled() && table->actions()[1]->isEnabled();
  };
  // No table is shown at first; the Output page shows one, and a new shape choice empties the
  // results and disables both actions again.
  EXPECT_FALSE(enabled());
  click_tab("TabSheetOutput");
  EXPECT_TRUE(enabled());
  click_tab("TabSheetInput");
  choose("ShapeConical");
  EXPECT_FALSE(enabled());
}

}  // namespace
}  // namespace fillmap::testing
