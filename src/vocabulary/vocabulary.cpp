/*
 * Looks up parameters and shapes and reads the word that names a tank's ends. A word is either a
 * data sheet head, "kind:numbers", which must pass closes, or a word of the shallow or deep end
 * choices. ends_of_word tries them in that order. When neither fits, it throws invalid_argument
 * with the words the shape allows.
 */
#include "vocabulary/vocabulary.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <vector>

namespace fillmap {

const Parameter& parameter(ParameterField field) {
  return *std::find_if(parameters.begin(), parameters.end(),
                       [field](const Parameter& p) { return p.field == field; });
}

bool uses(int code, ParameterField field) {
  // The code indexes shapes, and at throws std::out_of_range beyond them; only the three fields
  // below depend on the shape, and every shape uses all the others.
  const Shape& shape = shapes.at(static_cast<std::size_t>(code));
  switch (field) {
    case ParameterField::length_cyl:
      return shape.length;
    case ParameterField::length_con:
      return shape.cone;
    case ParameterField::angle:
      return shape.angle;
    default:
      return true;
  }
}

std::string tank_title(std::string_view item) { return std::string(item) + " tank"; }

// A null list lets ends_of_word take words from both lists.
const std::array<Choice<Ends>, 2>* end_choices(int code) {
  if (code == shape_shallow_ends) return &shallow_end_choices;
  if (code == shape_deep_ends) return &deep_end_choices;
  return nullptr;
}

bool closes(const Ends& ends) {
  // With no crown radius the head is ellipsoidal and only its depth counts: 0.3 closes, 0 or 0.6
  // does not.
  if (ends.crown == 0) return ends.depth > 0 && ends.depth <= 0.5;
  // For a torispherical head, crown 1 with knuckle 0.1 closes, while knuckle 0.6 does not, being
  // above both crown / 2 and 0.5.
  return ends.knuckle > 0 && ends.knuckle <= ends.crown / 2 && ends.knuckle <= 0.5 &&
         ends.crown >= 0.5 && ends.crown <= max_crown;
}

namespace {

// The words a shape takes, for a message: its choices' and the data sheet's.
std::string words_for(const std::array<Choice<Ends>, 2>* choices) {
  std::string words;
  for (const auto* list : {&shallow_end_choices, &deep_end_choices})
    if (!choices || choices == list)
      for (const Choice<Ends>& choice : *list)
        if (words.find(choice.word) == std::string::npos) words += std::string(choice.word) + ", ";
  return words + torispherical_word + ":R/d,r/d or " + ellipsoidal_word + ":depth/d";
}

// The numbers after a data sheet's kind of head, separated by commas; none if any is no number.
std::optional<std::vector<double>> numbers_of(std::string_view text) {
  std::vector<double> numbers;
  while (true) {
    // With no comma, find gives npos and min turns it into the end, so the last number runs to the
    // end of the text.
    const std::size_t comma = std::min(text.find(','), text.size());
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + comma, number);
    // from_chars must stop right at the comma, so "1.5x" or an empty number between commas makes
    // the whole text no numbers; it reads '.' whatever the user's separator, e.g. "0.8,0.1" gives
    // 0.8 and 0.1.
    if (error != std::errc() || end != text.data() + comma) return std::nullopt;
    numbers.push_back(number);
    if (comma == text.size()) return numbers;
    text.remove_prefix(comma + 1);
  }
}

// A head from its data sheet, "kind:numbers"; none for a word of another form.
std::optional<Ends> data_sheet_head(std::string_view word) {
  const std::size_t colon = word.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = word.substr(0, colon);
  const auto numbers = numbers_of(word.substr(colon + 1));
  if (!numbers) return std::nullopt;
  // A kind with the wrong count of numbers, such as an ellipsoidal head given two, is no head.
  if (kind == torispherical_word && numbers->size() == 2) return Ends{(*numbers)[0], (*numbers)[1]};
  if (kind == ellipsoidal_word && numbers->size() == 1) return Ends{0, 0, (*numbers)[0]};
  return std::nullopt;
}

}  // namespace

// This holds for any word some shape could take, closed or not, so ends_of_word can tell a word
// for another shape from an unknown one.
bool names_ends(std::string_view word) {
  return data_sheet_head(word) || choice_of_word(shallow_end_choices, word) ||
         choice_of_word(deep_end_choices, word);
}

Ends ends_of_word(int code, std::string_view word) {
  const std::array<Choice<Ends>, 2>* choices = end_choices(code);
  const std::string quoted = "The ends \"" + std::string(word) + '"';
  if (const auto head = data_sheet_head(word)) {
    // The message is chosen by the word's kind.
    if (!closes(*head))
      throw std::invalid_argument(
          quoted + " make no closed head: " +
          (word.starts_with(ellipsoidal_word)
               ? "the depth must be greater than 0 and at most d/2."
               : "the crown radius must be from d/2 to " +
                     std::to_string(static_cast<int>(max_crown)) +
                     " d, the knuckle radius greater than 0 and at most half the "
                     "crown radius and d/2."));
    return *head;
  }
  // The lists are tried shallow first, then deep, skipping one the shape does not allow; the first
  // match wins.
  for (const auto* list : {&shallow_end_choices, &deep_end_choices}) {
    if (choices && choices != list) continue;
    if (const auto ends = choice_of_word(*list, word)) return *ends;
  }
  // A word that is valid but belongs to the other shape's list, or a data sheet head, gets this
  // message; any other gets the full list.
  if (choices && names_ends(word))
    throw std::invalid_argument(quoted + " do not fit the " +
                                tank_title(shapes[static_cast<std::size_t>(code)].item) +
                                ": choose " + words_for(choices) + '.');
  throw std::invalid_argument(quoted + " are none of " + words_for(nullptr) + '.');
}

}  // namespace fillmap
