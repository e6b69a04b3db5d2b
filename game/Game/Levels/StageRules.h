#pragma once
// What `check` holds every stage to, so that it can be won: the rules the answer row's
// stages follow, for other kinds of stage to call on their own fields.

#include <string>
#include <vector>

#include "engine/reflect/ContentCheck.h"

namespace StageRules {

// A stage the player can win has exactly one right choice among `isRight` (answers, things
// to tap in the scene...), authored in `field`: none strands the player, two make a guess
// of it. `what` names one choice in the message ("answer").
void CheckExactlyOneRight(engine::CheckContext& ctx, const std::string& field, const std::vector<bool>& isRight,
                          const std::string& what = "answer");

// The answer row shows a stage's answers on its pooled buttons, so a stage may not have
// more answers than any row listening on its channel has buttons. Both sides tell the run;
// the rule is judged once every file is built.
void NoteAnswerPool(engine::CheckContext& ctx, const void* showChannel, int poolSize, const std::string& field);
void NoteStageAnswers(engine::CheckContext& ctx, const void* showChannel, size_t answers, const std::string& field);

}  // namespace StageRules
