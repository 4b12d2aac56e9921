#include "analysis/chart_content.h"

namespace fillmap::analysis {

ChartContent chart_content(const Calculation& specified, ShallowEnds ends, TableKind kind) {
  const TankCheck tank(specified, ends);
  ChartContent content;
  content.other_table = kind.model != Model::instrument || kind.spacing != Spacing::even;
  if (content.other_table) {
    // The specified table holds N + 2 rows: the two ends and N points.
    const int point_count = static_cast<int>(specified.rows.size()) - 2;
    content.other = tank.make_table(kind, point_count);
  }
  content.check = tank.check(content.other_table ? content.other : specified, kind);
  content.words = check_words(content.check);
  return content;
}

}  // namespace fillmap::analysis
