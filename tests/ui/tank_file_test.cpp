// Tank files in the window: the File menu saves what the input page holds and opens it again as
// the user would have typed it; a broken file changes nothing; the last five are remembered.

#include "calibration/tank_file.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "ui/application.h"
#include "window_fixture.h"

namespace fillmap::testing {
namespace {

using ::testing::ElementsAre;

// Each test gets a new temporary folder for its files and starts on the input page.
class TankFiles : public WindowTest {
 protected:
  TankFiles() { click_tab("TabSheetInput"); }

  QString path(const char* name) { return folder.filePath(QString::fromLatin1(name)); }
  void write(const char* name, const QByteArray& contents) {
    QFile file(path(name));
    // As in any void helper, a failed ASSERT returns only from write, so the test goes on without
    // the file.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
  }
  // The ends a saved file holds.
  std::string saved_ends(const char* name) {
    QFile file(path(name));
    // The marker text makes a missing or unreadable file fail the comparison with a visible value
    // instead of a parsed empty one.
    if (!file.open(QIODevice::ReadOnly)) return "unreadable";
    return read_tank(file.readAll().toStdString()).ends;
  }
  void trigger(const char* action) {
    form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
  }
  // The recorder gives this path as the dialog's answer, and triggering the action then runs the
  // save or open exactly as the menu does.
  void save_tank(const char* name) {
    dialogs.file_path = path(name);
    trigger("SaveTank1");
  }
  void open_tank(const char* name) {
    dialogs.file_path = path(name);
    trigger("OpenTank1");
  }

  // Everything a tank file can change, and the results it must empty.
  QStringList state() {
    // The checked id of the shape group stands for the shape; a disabled field gets " off" after
    // its text, so an emptied angle row reads " off".
    QStringList texts{QString::number(find<QButtonGroup>("GroupTankShapeItems")->checkedId()),
                      find<QComboBox>("SizeUnits")->currentText(),
                      find<QComboBox>("VolumeUnits")->currentText(), text("TextZero"),
                      QString::number(grid()->rowCount())};
    for (const char* name : fields) texts << field(name) + (find(name)->isEnabled() ? "" : " off");
    return texts;
  }

  static constexpr const char* fields[] = {"Ed_diameter", "Ed_length_cyl", "Ed_length_con",
                                           "Ed_angle",    "Ed_min_signal", "Ed_max_signal",
                                           "Ed_points"};
  QTemporaryDir folder;
};

TEST_F(TankFiles, EveryShapeOpensAsItWasSaved) {
  const char* items[] = {"ShapeSpherical",   "ShapeConical",  "ShapeFlatEnds",
                         "ShapeShallowEnds", "ShapeDeepEnds", "ShapeHemisphericalEnds"};
  for (const char* item : items) {
    SCOPED_TRACE(item);
    choose(item);
    for (const char* name : fields)
      if (find(name)->isEnabled()) enter(name, name == std::string("Ed_points") ? "7" : " 1,5 ");
    find<QComboBox>("SizeUnits")->setCurrentText("feet");
    find<QComboBox>("VolumeUnits")->setCurrentText("US gal");
    const QStringList saved = state();
    save_tank("tank.fillmap");

    // The window is moved off the saved state before opening: another shape, a diameter of 99 and
    // meters.
    choose(item == std::string("ShapeConical") ? "ShapeSpherical" : "ShapeConical");
    enter("Ed_diameter", "99");
    find<QComboBox>("SizeUnits")->setCurrentText("meters");
    open_tank("tank.fillmap");
    EXPECT_EQ(state(), saved);
  }
  // Only file dialogs may have appeared, never a warning.
  EXPECT_THAT(dialogs.log, ::testing::Each(::testing::StartsWith("ask ")));
}

// A tank opened with its measured fill keeps it when saved again, under any name.
TEST_F(TankFiles, AMeasuredFillIsKeptWhenTheTankIsSavedAgain) {
  // Shape 2 is the flat-ends cylinder, and the file's "length" is what Ed_length_cyl shows; the
  // "fill" object has no field on the input page.
  write("measured.fillmap",
        R"({"fillmap": 1, "shape": 2, "diameter": "2", "length": "6", "fill": {"columns": )"
        R"(["level", "added"], "rows": [["0.2", "1000"], ["0.4", "1100"]], "settings": )"
        R"({"fit": "monotone"}}})");
  open_tank("measured.fillmap");
  enter("Ed_length_cyl", "7");
  save_tank("again.fillmap");
  QFile file(path("again.fillmap"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const TankFile saved = read_tank_file(file.readAll().toStdString());
  // The edited length is saved while the fill's rows and settings come through unchanged.
  EXPECT_EQ(saved.tank.fields.at(ParameterField::length_cyl), "7");
  ASSERT_TRUE(saved.fill);
  EXPECT_THAT(saved.fill->rows,
              ElementsAre(ElementsAre("0.2", "1000"), ElementsAre("0.4", "1100")));
  EXPECT_EQ(saved.fill->settings.at("fit"), "monotone");
}

TEST_F(TankFiles, TheEndsOpenInTheChartPagesListAndAreSavedWhenChosen) {
  struct Case {
    const char* contents;
    const char* item;       // the list's item the file chooses
    const char* true_span;  // of the tank with those ends
  };
  const Case cases[] = {
      {R"({"fillmap": 1, "shape": 4, "diameter": "2", "length": "5", "ends": "din28013"})",
       "DIN 28013", "Span = 17.800"},
      {R"({"fillmap": 1, "shape": 3, "diameter": "2", "length": "5",)"
       R"( "ends": "torispherical:0.8,0.1"})",
       "torispherical:0.8,0.1", "Span = 17.466"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contents);
    write("ends.fillmap", c.contents);
    open_tank("ends.fillmap");
    click_tab("TabSheetChart");
    auto* ends = find<QComboBox>("EndsChoice");
    EXPECT_TRUE(ends->isEnabled());
    EXPECT_EQ(ends->currentText(), c.item);
    EXPECT_TRUE(text("TextZeroSpan").endsWith(c.true_span)) << text("TextZeroSpan").toStdString();
    save_tank("saved.fillmap");
    // Both sides are parsed, so the test compares the ends as read_tank gives them and not as the
    // raw file text.
    EXPECT_EQ(saved_ends("saved.fillmap"), read_tank(c.contents).ends);

    // The first choice, the shape's stated ends, is what a file without ends holds.
    ends->setCurrentIndex(0);
    Q_EMIT ends->activated(0);
    save_tank("saved.fillmap");
    EXPECT_EQ(saved_ends("saved.fillmap"), "");
    click_tab("TabSheetInput");
  }
}

TEST_F(TankFiles, OtherEndsAreAskedForAsTheirDataSheetsWordsAndSaved) {
  choose("ShapeShallowEnds");
  enter("Ed_diameter", "2");
  enter("Ed_length_cyl", "5");
  click_tab("TabSheetChart");
  auto* ends = find<QComboBox>("EndsChoice");
  // The last item of the list asks for the ends as text, and the recorder gives text_answer as the
  // typed answer.
  const auto choose_other = [&](const char* answer) {
    dialogs.text_answer = QString::fromLatin1(answer);
    ends->setCurrentIndex(ends->count() - 1);
    Q_EMIT ends->activated(ends->count() - 1);
  };
  choose_other("torispherical:0.8,0.1");
  EXPECT_EQ(ends->currentText(), "torispherical:0.8,0.1");
  EXPECT_TRUE(text("TextZeroSpan").endsWith("Span = 17.466")) << text("TextZeroSpan").toStdString();

  // Refused or cancelled, the ends stay.
  choose_other("ellipsoidal:0.6");
  choose_other("");
  EXPECT_EQ(ends->currentText(), "torispherical:0.8,0.1");
  EXPECT_THAT(dialogs.log,
              ElementsAre("ask text Ends", "ask text Ends",
                          "warning The ends \"ellipsoidal:0.6\" make no closed head: the depth "
                          "must be greater than 0 and at most d/2.",
                          "ask text Ends"));
  save_tank("other.fillmap");
  EXPECT_EQ(saved_ends("other.fillmap"), "torispherical:0.8,0.1");
}

TEST_F(TankFiles, OpeningRunsTheShapePanelAndEmptiesTheResultsAlsoForTheSameShape) {
  // The file has no shape, which opens as the sphere already chosen; its "h1" goes into
  // Ed_min_signal.
  write("sphere.fillmap", R"({"fillmap": 1, "diameter": "2", "h1": "0.5"})");
  enter("Ed_max_signal", "3");
  click("BtnCalculate");
  // With the maximum at 3, the calculation gives 17 rows, which the open must empty even though
  // the shape stays the same.
  ASSERT_EQ(grid()->rowCount(), 17);
  open_tank("sphere.fillmap");
  EXPECT_EQ(page(), page("TabSheetInput"));
  EXPECT_EQ(text("TextZero"), " Zero  = ?");
  EXPECT_EQ(grid()->rowCount(), 0);
  EXPECT_EQ(field("Ed_diameter"), "2");
  EXPECT_EQ(field("Ed_min_signal"), "0.5");
  // The file has no maximum, so the field shows its start text.
  EXPECT_EQ(field("Ed_max_signal"), "max");  // missing: the start value
  click("BtnCalculate");
  EXPECT_EQ(text("TextSpan"), " Span = 3.534");
}

TEST_F(TankFiles, ABrokenFileShowsOneBoxAndChangesNothing) {
  struct Case {
    const char* name;
    // A default QByteArray is null, so no file is written for that case; "shape 5" is a non-null
    // text and is written.
    QByteArray contents;  // none: the file does not exist
    const char* problem;
  };
  const Case cases[] = {
      {"missing.fillmap", {}, "No such file or directory"},
      {"text.fillmap", "shape 5", "it is not JSON (error at byte 1)"},
      {"newer.fillmap", R"({"fillmap": 2})",
       "it was written by a newer FILLMAP (format 2; this one reads format 1)"},
      {"type.fillmap", R"({"fillmap": 1, "diameter": 2})", "\"diameter\" must be a text in quotes"},
      {"shape.fillmap", R"({"fillmap": 1, "shape": 7})",
       "\"shape\" must be a whole number from 0 to 5"},
      {"unit.fillmap", R"({"fillmap": 1, "volume": "barrels"})",
       "\"volume\" must be one of m3, liters, US gal, ft3"},
  };
  choose("ShapeDeepEnds");
  enter("Ed_length_cyl", "6");
  enter("Ed_min_signal", "1");
  click("BtnCalculate");
  // The state is taken after a calculation, so an opening that fails must also keep the results
  // and the Output page.
  const QStringList before = state();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.contents.isNull()) write(c.name, c.contents);
    // The log is cleared for each case, so each failure has to show exactly one open prompt and
    // one warning naming the path and the problem.
    dialogs.log.clear();
    open_tank(c.name);
    EXPECT_THAT(dialogs.log,
                ElementsAre("ask open Open tank", "warning Cannot open the tank file \"" +
                                                      path(c.name).toStdString() +
                                                      "\": " + c.problem + "."));
    EXPECT_EQ(state(), before);
  }
  EXPECT_EQ(page(), page("TabSheetOutput"));
}

TEST_F(TankFiles, AFailedSaveSaysSoAndWritesNothing) {
  // The folder does not exist, so after the dialog's prompt the save fails with a warning and
  // leaves no file behind.
  dialogs.file_path = path("no folder/tank.fillmap");
  trigger("SaveTank1");
  ASSERT_EQ(dialogs.log.size(), 2u);
  EXPECT_THAT(dialogs.log[1], ::testing::StartsWith("warning Cannot save the tank file \"" +
                                                    dialogs.file_path.toStdString() + "\": "));
  EXPECT_FALSE(QFile::exists(dialogs.file_path));
}

TEST_F(TankFiles, TheFileMenuListsTheLastFiveNewestFirstAndOpensThem) {
  // Files 1 to 5 are saved, 6 is opened, and 3 is saved again; 3 moves to the front and 1, the
  // oldest, drops out.
  for (const char* name : {"1.fillmap", "2.fillmap", "3.fillmap", "4.fillmap", "5.fillmap"})
    save_tank(name);
  write("6.fillmap", R"({"fillmap": 1, "diameter": "6"})");
  open_tank("6.fillmap");
  save_tank("3.fillmap");
  QStringList listed;
  QAction* first = nullptr;
  for (QAction* item : find<QMenu>("File1")->actions())
    if (item->toolTip().endsWith(".fillmap")) {
      listed << item->text();
      if (!first) first = item;
    }
  EXPECT_EQ(listed, QStringList({"&1 3.fillmap", "&2 6.fillmap", "&3 5.fillmap", "&4 4.fillmap",
                                 "&5 2.fillmap"}));
  // A new window finds the same list in the settings.
  TForm1 next;
  int items = 0;
  for (QAction* item : next.findChild<QMenu*>("File1")->actions())
    items += item->toolTip().endsWith(".fillmap");
  EXPECT_EQ(items, 5);

  enter("Ed_diameter", "1");
  // The first item is 3.fillmap, saved while 6.fillmap's diameter of 6 was shown, so opening it
  // replaces the typed 1 with 6.
  first->trigger();
  EXPECT_EQ(field("Ed_diameter"), "6");
}

}  // namespace
}  // namespace fillmap::testing

namespace fillmap::testing {
namespace {

// `fillmap FILE`: the window starts with the tank of FILE in its fields.
TEST(StartUp, OpensTheTankFileGivenOnTheCommandLine) {
  QTemporaryDir folder;
  const QString path = folder.filePath("pump.fillmap");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // Shape 1 is the conical item; the file's "cone" shows in Ed_length_con, and Ed_length_cyl has
  // no value from the file.
  file.write(R"({"fillmap": 1, "shape": 1, "diameter": "2", "cone": "0.5"})");
  file.close();
  RecordingDialogs dialogs;
  set_dialogs(&dialogs);
  QStringList fields;
  // The callback runs inside the started program, so it reads the fields of the window that the
  // command line's file has already filled.
  run_program(
      [&] {
        for (const char* name : {"Ed_diameter", "Ed_length_cyl", "Ed_length_con"})
          fields << Form1->findChild<QLineEdit*>(name)->text();
        return 0;
      },
      path);
  set_dialogs(nullptr);
  EXPECT_EQ(fields, QStringList({"2", "", "0.5"}));
  // An empty log means the start-up opening showed no dialog or warning.
  EXPECT_THAT(dialogs.log, ::testing::IsEmpty());
}

// The window opens as large as it was left, the next time the program starts.
TEST(StartUp, TheWindowKeepsItsSizeBetweenRuns) {
  QSize designed;
  run_program([&] {
    designed = Form1->size();
    // The first run leaves the window 300 by 200 larger, and the second run must open at that
    // size.
    Form1->resize(designed + QSize(300, 200));
    return 0;
  });
  QSize reopened;
  run_program([&] {
    reopened = Form1->size();
    // The second run sets the designed size back, so later runs start from it again.
    Form1->resize(designed);
    return 0;
  });
  EXPECT_EQ(reopened, designed + QSize(300, 200));
}

}  // namespace
}  // namespace fillmap::testing
