#pragma once
// A stage whose answer is a word (or a run of words) of the question line: the line is
// laid out as one tile per word, and a tap on a tile gives the right answer when the
// word is part of `_answer`, the wrong one otherwise. Words are compared without case
// and without the punctuation around them ("sentense?" is the word "sentense").

#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/IPointerClickHandler.h"
#include "engine/input/IPointerDownHandler.h"
#include "engine/ui/Image.h"
#include "game/Game/Stages/SceneChoice.h"

class QuestionWordChoice : public SceneChoice, public engine::IPointerDownHandler, public engine::IPointerClickHandler {
 public:
  static void Register(engine::Registry& r);

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;
  bool HoldsRightAnswer() const override { return _answerCount > 0; }
  bool GiveRightAnswer() override;
  void Gestures(std::vector<Gesture>& out) const override;

  // Colour the chosen word as the result comes in; bound to the two answers' right and
  // wrong callbacks.
  void In_ShowRight();
  void In_ShowWrong();

  // The words of a line, split at spaces, and where the answer's words first stand in
  // them in a row (count 0 when they do not).
  static std::vector<std::string> SplitWords(const std::string& line);
  static void FindAnswer(const std::vector<std::string>& words, const std::string& answer, int& first, int& count);
  // A tile's width for a word at a font size, from the usual widths of a sans-serif face.
  static float EstimateWidth(const std::string& word, float fontSize);

  std::string _line;
  std::string _answer;
  engine::Ref<ButtonAnswer> _rightAnswer;
  engine::Ref<ButtonAnswer> _wrongAnswer;
  // One tile: an Image with a Text below it.
  engine::Ref<engine::Image> _wordPrefab;
  int _fontSize = 54;
  float _spacing = 16;
  float _tilePadding = 24;
  engine::Color _rightColor{0.55f, 0.9f, 0.55f, 1};
  engine::Color _wrongColor{1, 0.55f, 0.55f, 1};

 protected:
  void ShowHint() override;
  void OnReset() override;

 private:
  void Build();
  int WordUnder(const engine::PointerEventData& eventData) const;
  void Paint(int index, engine::Color c);

  std::vector<engine::Ref<engine::Image>> _tiles;
  std::vector<engine::Color> _tileColors;
  int _answerFirst = -1;
  int _answerCount = 0;
  int _pressed = -1;
  int _chosen = -1;
};
