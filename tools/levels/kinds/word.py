"""A stage whose answer is a word of the question line: "Which word is spelt wrong in
this sentense?" (Stages/WordRiddle.json). `question` is the line, laid out one tile per
word; `word` is the answer, a word (or a run of words) that stands in the line exactly
once, compared without case and without the punctuation around it. Props may stand in
the scene as for any riddle; they take no answer."""

import presenters
from kinds.scene import SceneKind


def words(text):
    return [w.strip(".,;:!?\"'()").lower() for w in text.split()]


class Word(SceneKind):
    name = "word"
    label = "A word of the question"

    def things(self, row):
        return []

    def places(self, row):
        return None

    def stage(self, sid, row):
        params = {"line": row["question"], "answer": row["word"]}
        params.update(presenters.riddle_params(row["presenter"]))
        return {"id": sid, "name": sid.capitalize(), "parent": "level", "active": False,
                "include": "Stages/WordRiddle.json", "params": params}

    def check(self, row, content):
        line, answer = words(row["question"]), words(row.get("word", ""))
        if not answer:
            return ["no word to answer with"]
        n = len(answer)
        at = [i for i in range(len(line) - n + 1) if line[i:i + n] == answer]
        if len(at) != 1:
            return [f"the answer {row.get('word')!r} stands {len(at)} times in the line: exactly once"]
        return []

    def hint_hands(self, row):
        return ["QuestionCanvas/Question/Words/Hand"]
