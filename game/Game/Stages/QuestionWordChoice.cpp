/*
 * Lays the question line out as centred rows of word tiles and turns a tap on one into the stage's
 * answer. Start runs Build, which finds the answer's run of words and then makes the tiles; the
 * run is kept as a first index and a count. A tile has the same index as its word, so presses,
 * painting and the hint work on plain indexes, with -1 for none. OnReset undoes the painting and
 * keeps the tiles.
 */
#include "game/Game/Stages/QuestionWordChoice.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Text.h"
#include "game/Buttons_Answer/ButtonAnswer.h"

void QuestionWordChoice::Register(engine::Registry& r) {
  r.Add<QuestionWordChoice, SceneChoice>("QuestionWordChoice")
      .Field("_line", &QuestionWordChoice::_line)
      .Field("_answer", &QuestionWordChoice::_answer)
      .Field("_rightAnswer", &QuestionWordChoice::_rightAnswer)
      .Field("_wrongAnswer", &QuestionWordChoice::_wrongAnswer)
      .Field("_wordPrefab", &QuestionWordChoice::_wordPrefab)
      .Field("_fontSize", &QuestionWordChoice::_fontSize)
      .Field("_spacing", &QuestionWordChoice::_spacing)
      .Field("_tilePadding", &QuestionWordChoice::_tilePadding)
      .Field("_rightColor", &QuestionWordChoice::_rightColor)
      .Field("_wrongColor", &QuestionWordChoice::_wrongColor)
      .Method("In_ShowRight", &QuestionWordChoice::In_ShowRight)
      .Method("In_ShowWrong", &QuestionWordChoice::In_ShowWrong);
}

namespace {

// The word as compared: lower case, without the punctuation around it.
std::string Bare(const std::string& word) {
  // b and e close in from both ends, so marks inside a word stay: "(Don't!)" becomes "don't", and
  // a word of punctuation alone becomes empty.
  size_t b = 0, e = word.size();
  // The cast matters: ispunct is undefined for negative values, which UTF-8 bytes give where char
  // is signed.
  auto punct = [](char c) { return std::ispunct(static_cast<unsigned char>(c)) != 0; };
  while (b < e && punct(word[b])) ++b;
  while (e > b && punct(word[e - 1])) --e;
  std::string out = word.substr(b, e - b);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

std::vector<std::string> QuestionWordChoice::SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string cur;
  for (char c : line) {
    if (c == ' ' || c == '\t' || c == '\n') {
      if (!cur.empty()) words.push_back(std::move(cur));
      // A moved-from string is valid but its content is unspecified, so it is cleared before the
      // next word.
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) words.push_back(std::move(cur));
  return words;
}

// The first run wins: with the words Find, the, Red, car! and the answer "red car" it gives first
// 2 and count 2. Answer words that are only punctuation are dropped, but the line's words keep
// their places, since the indexes must fit the tiles.
void QuestionWordChoice::FindAnswer(const std::vector<std::string>& words, const std::string& answer, int& first,
                                    int& count) {
  first = -1;
  count = 0;
  std::vector<std::string> want;
  for (const auto& w : SplitWords(answer))
    if (std::string b = Bare(w); !b.empty()) want.push_back(std::move(b));
  if (want.empty() || want.size() > words.size()) return;
  for (size_t i = 0; i + want.size() <= words.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < want.size() && match; ++k) match = Bare(words[i + k]) == want[k];
    if (match) {
      first = static_cast<int>(i);
      count = static_cast<int>(want.size());
      return;
    }
  }
}

float QuestionWordChoice::EstimateWidth(const std::string& word, float fontSize) {
  // Em shares of a common sans-serif face; UTF-8 continuation bytes add nothing.
  float ems = 0;
  // The narrow and wide letters are tested first because I, M and W are capitals too. "Will" at
  // size 50 is 0.9 + 3 * 0.32 = 1.86 ems, so 93 units.
  for (unsigned char c : word) {
    if ((c & 0xC0) == 0x80) continue;
    if (std::strchr("iljtfI.,;:'!|", c))
      ems += 0.32f;
    else if (std::strchr("mwMW", c))
      ems += 0.9f;
    else if (std::isupper(c) || std::isdigit(c) || c == '?')
      ems += 0.68f;
    else
      ems += 0.58f;
  }
  return ems * fontSize;
}

void QuestionWordChoice::Start() {
  Build();
  if (_answerCount == 0)
    world().log().LogError("QuestionWordChoice on \"" + gameObject()->name() + "\": the answer \"" + _answer +
                           "\" is not in the line \"" + _line + "\"; every word is wrong");
}

void QuestionWordChoice::Build() {
  auto* self = engine::RectTransform::Of(transform());
  const std::vector<std::string> words = SplitWords(_line);
  FindAnswer(words, _answer, _answerFirst, _answerCount);
  if (!self || !_wordPrefab) return;
  const float height = static_cast<float>(_fontSize) * 1.45f;
  const float maxWidth = std::max(self->rect().width, 1.0f);

  // Greedy lines; a word wider than the line gets a line of its own.
  struct Placed {
    float x, width;
    int line;
  };
  // With maxWidth 300, spacing 16 and tiles 120, 120 and 100 wide, the first two start at 0 and
  // 136 and fill 256; the third would reach 372, so it opens a second line at 0. Positions run
  // from the line's left edge, as its full width is not known until the line is closed.
  std::vector<Placed> placed;
  std::vector<float> lineWidths{0};
  for (const auto& w : words) {
    const float width = EstimateWidth(w, static_cast<float>(_fontSize)) + 2 * _tilePadding;
    float& cur = lineWidths.back();
    if (cur > 0 && cur + _spacing + width > maxWidth) lineWidths.push_back(0);
    // push_back may move the storage and leave cur dangling, so the last line is fetched again.
    float& line = lineWidths.back();
    if (line > 0) line += _spacing;
    placed.push_back({line, width, static_cast<int>(lineWidths.size()) - 1});
    line += width;
  }
  const float rows = static_cast<float>(lineWidths.size());
  // Half the block's height, as the tiles are anchored at the centre. Two rows 80 high with
  // spacing 16 give a top of 88 and row centres at 48 and -48.
  const float top = (rows * height + (rows - 1) * _spacing) / 2;
  for (size_t i = 0; i < words.size(); ++i) {
    engine::Image* tile = world().Instantiate(_wordPrefab.Get(), transform());
    if (!tile) break;
    const Placed& p = placed[i];
    auto* rt = engine::RectTransform::Of(tile->transform());
    if (rt) {
      rt->SetAnchorMin({0.5f, 0.5f});
      rt->SetAnchorMax({0.5f, 0.5f});
      rt->SetPivot({0.5f, 0.5f});
      rt->SetSizeDelta({p.width, height});
      const float lineWidth = lineWidths[static_cast<size_t>(p.line)];
      const float x = -lineWidth / 2 + p.x + p.width / 2;
      const float y = top - height / 2 - static_cast<float>(p.line) * (height + _spacing);
      rt->SetAnchoredPosition({x, y});
    }
    if (auto* label = tile->gameObject()->GetComponentInChildren<engine::Text>(true)) {
      label->SetText(words[i]);
      label->SetFontSize(_fontSize);
    }
    _tiles.emplace_back(tile);
    _tileColors.push_back(tile->color());
  }
  // The hand is drawn over the tiles.
  if (_hintHand && _hintHand->transform()->parent() == transform()) _hintHand->transform()->SetAsLastSibling();
}

// The object hit may be a tile's child, such as its label, so the search climbs from it until it
// meets a tile or reaches this object.
int QuestionWordChoice::WordUnder(const engine::PointerEventData& eventData) const {
  const engine::GameObject* hit = eventData.pointerEnter.Get();
  for (const engine::Transform* t = hit ? hit->transform() : nullptr; t && t != transform(); t = t->parent())
    for (size_t i = 0; i < _tiles.size(); ++i)
      if (_tiles[i] && _tiles[i]->gameObject() == t->gameObject()) return static_cast<int>(i);
  return -1;
}

void QuestionWordChoice::OnPointerDown(const engine::PointerEventData& eventData) { _pressed = WordUnder(eventData); }

void QuestionWordChoice::OnPointerClick(const engine::PointerEventData& eventData) {
  const int word = WordUnder(eventData);
  // A press on one word let go over another is no choice.
  if (word < 0 || word != _pressed) return;
  // An answer at 2 with count 2 makes words 2 and 3 right. Without a match the range from -1 is
  // empty, so each word is wrong.
  const bool right = word >= _answerFirst && word < _answerFirst + _answerCount;
  if (Choose(right ? _rightAnswer.Get() : _wrongAnswer.Get())) _chosen = word;
}

bool QuestionWordChoice::GiveRightAnswer() {
  if (!HoldsRightAnswer() || !Choose(_rightAnswer.Get())) return false;
  _chosen = _answerFirst;
  return true;
}

void QuestionWordChoice::Gestures(std::vector<Gesture>& out) const {
  int wrong = -1;
  // Finds the first tile outside the run: for a run of 2 at 0 that is tile 2. When the whole line
  // is the answer there is none, and no wrong gesture is listed.
  for (int i = 0; i < static_cast<int>(_tiles.size()) && wrong < 0; ++i)
    if (i < _answerFirst || i >= _answerFirst + _answerCount) wrong = i;
  if (_answerCount > 0 && _rightAnswer && _tiles[static_cast<size_t>(_answerFirst)])
    out.push_back({_rightAnswer.Get(), _tiles[static_cast<size_t>(_answerFirst)]->gameObject(), false, {}});
  if (wrong >= 0 && _wrongAnswer && _tiles[static_cast<size_t>(wrong)])
    out.push_back({_wrongAnswer.Get(), _tiles[static_cast<size_t>(wrong)]->gameObject(), false, {}});
}

void QuestionWordChoice::Paint(int index, engine::Color c) {
  if (index < 0 || index >= static_cast<int>(_tiles.size())) return;
  if (engine::Image* tile = _tiles[static_cast<size_t>(index)].Get()) tile->SetColor(c);
}

void QuestionWordChoice::In_ShowRight() { Paint(_chosen, _rightColor); }

void QuestionWordChoice::In_ShowWrong() { Paint(_chosen, _wrongColor); }

void QuestionWordChoice::ShowHint() {
  if (_answerCount == 0 || !_hintHand) return;
  const engine::Image* tile = _tiles[static_cast<size_t>(_answerFirst)].Get();
  auto* hand = engine::RectTransform::Of(_hintHand->transform());
  const auto* rt = tile ? engine::RectTransform::Of(tile->transform()) : nullptr;
  // The tile's pivot is its centre, so half its size right and down leads to its lower right
  // corner.
  if (hand && rt)
    hand->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2{rt->sizeDelta().x / 2, -rt->sizeDelta().y / 2});
  SceneChoice::ShowHint();
}

void QuestionWordChoice::OnReset() {
  for (size_t i = 0; i < _tiles.size(); ++i) Paint(static_cast<int>(i), _tileColors[i]);
  _chosen = -1;
  _pressed = -1;
}
