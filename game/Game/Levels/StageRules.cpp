/*
 * Two rules for authored stages. The count of right answers is judged on the spot, while the
 * answer count is compared with the row's buttons only at the end of the run, because stages and
 * rows are noted in no fixed order. Until then both wait in one AnswerPools gathered by the run.
 */
#include "game/Game/Levels/StageRules.h"

namespace StageRules {

namespace {
struct AnswerPools {
  struct Pool {
    const void* channel;
    int size;
    engine::ContentError at;
  };
  struct Stage {
    const void* channel;
    size_t answers;
    engine::ContentError at;
  };
  std::vector<Pool> pools;
  std::vector<Stage> stages;
  // Set when the end-of-run step is registered, so that it is registered once however many notes
  // follow.
  bool judged = false;
};

AnswerPools& Pools(engine::CheckContext& ctx) {
  AnswerPools& p = ctx.run().Gathered<AnswerPools>();
  if (!p.judged) {
    p.judged = true;
    // Holds the gathered object by reference, so that object must stay in place until the run
    // ends.
    ctx.run().AtEnd([&p](engine::ContentErrors& errors) {
      for (const auto& s : p.stages)
        for (const auto& pool : p.pools)
          if (s.channel == pool.channel && s.answers > static_cast<size_t>(pool.size)) {
            // A copy, as one stage can fail against several rows: 5 answers on a channel with rows
            // of 4 and 3 buttons give two errors, both placed at the stage.
            engine::ContentError e = s.at;
            e.message = std::to_string(s.answers) + " answers, more than the " + std::to_string(pool.size) +
                        " buttons of the answer row (" + pool.at.file + ": " + pool.at.pointer +
                        "); the rest would never show";
            errors.push_back(std::move(e));
          }
    });
  }
  return p;
}
}  // namespace

void CheckExactlyOneRight(engine::CheckContext& ctx, const std::string& field, const std::vector<bool>& isRight,
                          const std::string& what) {
  std::vector<size_t> right;
  for (size_t i = 0; i < isRight.size(); ++i)
    if (isRight[i]) right.push_back(i);
  if (right.size() == 1) return;
  if (right.empty()) {
    ctx.Error(field, "no right " + what + ": the stage cannot be won");
    return;
  }
  std::string at;
  // Lists 0-based positions: flags true, false, true give "2 right answers (0, 2)".
  for (size_t i : right) at += (at.empty() ? "" : ", ") + std::to_string(i);
  ctx.Error(field, std::to_string(right.size()) + " right " + what + "s (" + at + "); exactly one must be right");
}

// A null channel is not noted, or a row and a stage that both lack one would be matched with each
// other.
void NoteAnswerPool(engine::CheckContext& ctx, const void* showChannel, int poolSize, const std::string& field) {
  if (showChannel) Pools(ctx).pools.push_back({showChannel, poolSize, ctx.At(field, "")});
}

void NoteStageAnswers(engine::CheckContext& ctx, const void* showChannel, size_t answers, const std::string& field) {
  if (showChannel) Pools(ctx).stages.push_back({showChannel, answers, ctx.At(field, "")});
}

}  // namespace StageRules
