/*
 * Checks how `ends_of_word` turns a tank shape and a word naming its dished ends into an `Ends`
 * value, and how `names_ends` judges the word alone. The first test pairs each accepted word with
 * the `Ends` it gives for its shape. The second requires each refused word to throw
 * `std::invalid_argument` with a one-sentence reason. `names_ends` looks only at the word's form,
 * so a well-formed word can still be refused for its shape or its numbers.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "vocabulary/vocabulary.h"

namespace fillmap {
namespace {

TEST(EndsOfWord, EachDishedShapeTakesItsChoicesAndHeadsFromDataSheets) {
  struct Case {
    int shape;
    const char* word;
    // Compared whole with `EXPECT_EQ`, so `Ends` needs `operator==`; a torispherical word's two
    // numbers fill the first two places, while an ellipsoidal word's one number goes third after
    // two zeros.
    Ends ends;
  };
  const Case cases[] = {
      {shape_shallow_ends, "stated", {1, 0.06}},
      {shape_shallow_ends, "din28011", {1, 0.1}},
      {shape_deep_ends, "stated", {0, 0, 0.25}},
      {shape_deep_ends, "din28013", {0.8, 0.154}},
      {shape_shallow_ends, "torispherical:0.8,0.1", {0.8, 0.1}},
      {shape_deep_ends, "torispherical:0.8,0.1", {0.8, 0.1}},
      {shape_shallow_ends, "ellipsoidal:0.25", {0, 0, 0.25}},
      // At the edges of what closes: a hemisphere either way.
      {shape_deep_ends, "ellipsoidal:0.5", {0, 0, 0.5}},
      {shape_deep_ends, "torispherical:0.5,0.25", {0.5, 0.25}},
      // A shape without dished ends takes the words of either and uses none.
      {shape_flat_ends, "din28013", {0.8, 0.154}},
      {shape_spherical, "din28011", {1, 0.1}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the shape's number and the word, since the loop alone does not show
    // which case failed.
    SCOPED_TRACE(std::to_string(c.shape) + " " + c.word);
    // Every word accepted for some shape must also pass the form check.
    EXPECT_TRUE(names_ends(c.word));
    EXPECT_EQ(ends_of_word(c.shape, c.word), c.ends);
  }
}

TEST(EndsOfWord, RefusesWithOneSentenceSayingWhy) {
  struct Case {
    int shape;
    const char* word;
    bool named;  // the word has the form of ends, whatever the shape
    const char* why;
  };
  const Case cases[] = {
      {shape_shallow_ends, "din28013", true, "do not fit the Cylindrical (shallow ends) tank"},
      {shape_deep_ends, "din28011", true, "do not fit the Cylindrical (deep ends) tank"},
      {shape_shallow_ends, "torispherical:0.8,0.41", true, "make no closed head"},
      {shape_shallow_ends, "torispherical:2,0.6", true, "make no closed head"},
      {shape_shallow_ends, "torispherical:0.4,0.1", true, "make no closed head"},
      {shape_shallow_ends, "torispherical:1,0", true, "make no closed head"},
      {shape_shallow_ends, "torispherical:0,0.1", true, "the crown radius must be from d/2"},
      {shape_shallow_ends, "torispherical:-1,-0.1", true, "make no closed head"},
      {shape_deep_ends, "ellipsoidal:0.51", true,
       "the depth must be greater than 0 and at most d/2"},
      {shape_deep_ends, "ellipsoidal:0", true, "make no closed head"},
      {shape_deep_ends, "ellipsoidal:inf", true, "make no closed head"},
      {shape_deep_ends, "ellipsoidal:nan", true, "make no closed head"},
      {shape_deep_ends, "torispherical:10.1,0.1", true, "from d/2 to 10 d"},
      {shape_deep_ends, "torispherical:1e400,0.1", false, "are none of"},
      {shape_deep_ends, "din", false, "are none of stated, din28011, din28013"},
      {shape_deep_ends, "ellipsoidal:0.2,0.1", false, "are none of"},
      {shape_deep_ends, "torispherical:0.8", false, "are none of"},
      {shape_deep_ends, "torispherical:0.8,", false, "are none of"},
      {shape_deep_ends, "torispherical:0.8;0.1", false, "are none of"},
      {shape_deep_ends, "torispherical:0,8,0,1", false, "are none of"},
      {shape_deep_ends, "Stated", false, "are none of"},
      {shape_deep_ends, "", false, "are none of"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shape) + " " + c.word);
    // Form alone decides this: `"torispherical:1e400,0.1"` fails the form, while
    // `"ellipsoidal:inf"` passes it and is refused only for its value.
    EXPECT_EQ(names_ends(c.word), c.named);
    try {
      ends_of_word(c.shape, c.word);
      // Reached only when no exception was thrown; an exception of another type escapes the loop
      // and fails the test.
      ADD_FAILURE() << "taken";
    } catch (const std::invalid_argument& error) {
      const std::string message = error.what();
      // Position 0 means the message opens by quoting the word, e.g. `The ends "din"`.
      EXPECT_EQ(message.find(std::string("The ends \"") + c.word + '"'), 0) << message;
      EXPECT_NE(message.find(c.why), std::string::npos) << message;
      // No newline and a closing full stop hold each message to one sentence.
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      EXPECT_EQ(message.back(), '.') << message;
    }
  }
}

}  // namespace
}  // namespace fillmap
