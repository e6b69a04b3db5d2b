"""The fairness rules catch what they are for: each case breaks one rule in a small,
otherwise fair table and names the problem it must report."""

import copy
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import fairness  # noqa: E402
import make_levels  # noqa: E402

CONTENT = os.path.join(HERE, "..", "..", "content")

ODD = {"kind": "odd_one_out", "difficulty": 1, "question": "Which one is different?", "presenter": "cat",
       "props": [{"row": ["apple", "pear", "apple"], "y": 2.6, "size": 2.8, "spread": 3.3}],
       "answers": ["apple", "pear", "banana"], "right": 2}
COUNT = {"kind": "counting", "difficulty": 2, "question": "How many stars?", "presenter": "owl",
         "props": [["star", -3.0, 3.0, 1.4, 0.1], ["star", 0.0, 3.0, 1.4, 0.2], ["star", 3.0, 3.0, 1.4, 0.3]],
         "counts": ["star"], "answers": ["digit3", "digit4", "digit5"], "right": 1}
WRONG = {"kind": "what_is_wrong", "difficulty": 2, "question": "What is wrong?", "presenter": "cat",
         "props": [["sun", -3.0, 3.5, 2.0, 0.1], ["moon", 3.0, 3.5, 2.0, 0.2], ["house", 1.5, 0.8, 3.0, 0.3]],
         "oddities": ["moon"], "answers": ["house", "sun", "moon"], "right": 3}
HIDDEN = {"kind": "hidden", "difficulty": 3, "question": "How many cats were hiding?", "presenter": "cat_slow",
          "props": [["cat", -2.8, 3.3, 1.5, 0.1], ["cat", 3.6, -1.85, 1.6, 0.3]],
          "covers": [["bush", -2.8, 3.3, 2.4, 0.1, 2.5, 0, 1.2]],
          "counts": ["cat"], "answers": ["digit1", "digit2", "digit3"], "right": 1}
MEMORY = {"kind": "memory", "difficulty": 3, "question": "Which one was not there?", "presenter": "owl_slow",
          "props": [{"row": ["dog", "car", "bird"], "y": 2.9, "size": 2.8, "spread": 3.3}], "hideAt": 2.4,
          "asks": "missing", "answers": ["car", "rabbit", "dog"], "right": 2}

TAP = {"kind": "tap_thing", "difficulty": 3, "question": "Tap the one that can fly!", "presenter": "cat",
       "things": [["cat", -3.3, 2.6, 2.4, 0.1], ["bird", 0.0, 2.6, 2.4, 0.25], ["fish", 3.3, 2.6, 2.4, 0.4]],
       "right": 2}
ASIDE = {"kind": "drag_aside", "difficulty": 3, "question": "The mouse is under the red box. Find it!",
         "presenter": "owl", "right": 3,
         "things": [["box_blue", -3.3, 2.2, 2.6, 0.1, "rock"], ["box_green", 0.0, 2.2, 2.6, 0.25, "feather"],
                    ["box_red", 3.3, 2.2, 2.6, 0.4, "mouse"]]}
ONTO = {"kind": "drag_onto", "difficulty": 3, "question": "Who eats fish? Give it to them!", "presenter": "owl",
        "things": [["cat", -3.3, 3.0, 2.4, 0.1], ["dog", 0.0, 3.0, 2.4, 0.25], ["rabbit", 3.3, 3.0, 2.4, 0.4]],
        "item": ["fish", 1.8, -0.9, 1.6, 0.6], "right": 1}
WORD = {"kind": "word", "difficulty": 3, "question": "Which word is spelt wrong in this sentense?",
        "word": "sentense", "presenter": "owl"}


def fair_table():
    """Three levels, positions 1/2/3 spread (in the row and in the scene), one ad face that
    is wrong, harder at the end."""
    return [[copy.deepcopy(ODD), copy.deepcopy(COUNT), copy.deepcopy(WRONG)],
            [copy.deepcopy(HIDDEN), dict(copy.deepcopy(MEMORY), ad=1)],
            [copy.deepcopy(TAP), copy.deepcopy(ASIDE), copy.deepcopy(ONTO), copy.deepcopy(WORD)]]


def problems_of(levels):
    return fairness.check(levels, CONTENT)[1]


def change(level, stage, **fields):
    def apply(levels):
        levels[level][stage].update(fields)
    return apply


class FairnessRules(unittest.TestCase):
    def test_the_fair_table_passes(self):
        self.assertEqual(problems_of(fair_table()), [])

    def test_each_broken_rule_is_reported(self):
        cases = [
            ("no room in the pool", change(0, 0, answers=["apple", "pear", "banana", "cat", "dog"]), "3 to 4"),
            ("right out of range", change(0, 0, right=4), "right must name one answer"),
            ("an answer twice", change(0, 0, answers=["apple", "pear", "apple"]), "an answer shows twice"),
            ("difficulty off the scale", change(0, 0, difficulty=6), "difficulty must be 1 to 5"),
            ("unknown kind", change(0, 0, kind="guess"), "unknown kind"),
            ("a cover with no picture", change(1, 0, covers=[["hedge", -2.8, 3.3, 2.4, 0.1, 2.5, 0, 1.2]]),
             "no picture Art/Pictures/hedge.svg"),
            ("a question too long for its line",
             change(0, 0, question="The cat is left of the dog, the dog left of the bird. Who is in the middle?"),
             "the question takes 3 lines"),
            ("a count that does not match", change(0, 1, right=2), "3 counted props, but the right answer is digit4"),
            ("the presenter shows what is counted", change(0, 1, presenter="gift"), "the presenter's own art"),
            ("a star pops in after the answers", change(0, 1, props=COUNT["props"][:2] + [["star", 3, 3, 1.4, 0.9]]),
             "before the scene is settled"),
            ("two things out of place among the answers", change(0, 2, oddities=["moon", "sun"]),
             "exactly one, the right answer"),
            ("a prop off the screen", change(0, 0, props=[["apple", 5.0, 2.6, 2.0, 0.1]]), "leaves the play area"),
            ("a prop under the question line", change(0, 0, props=[["apple", 0.0, 5.0, 2.0, 0.1]]),
             "leaves the play area"),
            ("two props on one another",
             change(0, 0, props=[["apple", 0.0, 2.6, 2.0, 0.1], ["pear", 0.8, 2.6, 2.0, 0.2]]),
             "the apple and the pear overlap"),
            ("a prop over the Hint, Skip and Levels buttons", change(0, 0, props=[["apple", 3.6, -2.6, 1.6, 0.1]]),
             "covers the tools row"),
            ("a prop over the presenter", change(0, 0, props=[["apple", -2.5, -1.5, 2.0, 0.1]]),
             "covers the presenter"),
            ("a cover that does not move away", change(1, 0, covers=[["bush", -2.8, 3.3, 2.4, 0.1, 0.5, 0, 1.2]]),
             "is covered by the bush when the answers come"),
            ("a cover that slides onto a cat in plain view",
             change(1, 0, covers=[["bush", -2.8, 3.3, 2.4, 0.1, 6.2, -5.9, 1.2]]), "is covered by the bush"),
            ("a cat in plain view counted as hiding", change(1, 0, answers=["digit2", "digit1", "digit3"], right=1),
             "1 counted props start hidden"),
            ("a cover that slides too late", change(1, 0, covers=[["bush", -2.8, 3.3, 2.4, 0.1, 2.5, 0, 1.8]]),
             "before the scene is settled"),
            ("a memory scene gone too soon", change(1, 1, hideAt=1.6), "stands only"),
            ("a memory scene still there with the answers", change(1, 1, hideAt=2.9), "before the scene is settled"),
            ("a memory answer that was there", change(1, 1, right=3), "the only one not in the scene"),
            ("the ad face right too often", change(1, 1, ad=2), "the ad face is the right answer in 1 of the 1"),
            ("no right thing in the scene", change(2, 0, right=4), "right must name one of the 3 things"),
            ("one thing to tap", change(2, 0, things=TAP["things"][:1], right=1), "1 things to choose among"),
            ("the same thing twice", change(2, 0, things=TAP["things"][:2] + [["bird", 3.3, 2.6, 2.4, 0.4]]),
             "a thing shows twice"),
            ("two covers over the same picture",
             change(2, 1, things=ASIDE["things"][:2] + [["box_red", 3.3, 2.2, 2.6, 0.4, "feather"]]),
             "two covers hide the same picture"),
            ("a cover lifted into the question line",
             change(2, 1, things=ASIDE["things"][:2] + [["box_red", 3.3, 3.6, 2.6, 0.4, "mouse"]]),
             "box_red lifted off the mouse"),
            ("a thing to tap over the tools row",
             change(2, 0, things=TAP["things"][:2] + [["fish", 3.3, -2.6, 2.0, 0.4]]), "covers the tools row"),
            ("the thing dragged is also a place", change(2, 2, item=["cat", 1.8, -0.9, 1.6, 0.6]),
             "the cat dragged is also a place"),
            ("the answer word not in the line", change(2, 3, word="sentence"), "stands 0 times in the line"),
            ("the answer word twice", change(2, 3, question="Which word is wrong: sentense or sentense?"),
             "stands 2 times in the line"),
            ("the right thing always first", lambda levels: [levels[2][k].update(right=1) for k in (0, 1)],
             "position 1 holds 3 of the 3 right answers of 3-thing stages"),
        ]
        for name, breaking, expected in cases:
            with self.subTest(name):
                levels = fair_table()
                breaking(levels)
                found = problems_of(levels)
                self.assertTrue(any(expected in p for p in found), f"{expected!r} not in {found}")

    def test_positions_must_be_spread(self):
        levels = fair_table()
        levels[0][0]["right"] = 3
        levels[0][0]["answers"] = ["apple", "banana", "pear"]
        levels[0][1]["answers"] = ["digit5", "digit4", "digit3"]
        levels[0][1]["right"] = 3
        self.assertTrue(any("position 3 holds" in p for p in problems_of(levels)), problems_of(levels))

    def test_counting_answers_mostly_not_centred(self):
        levels = fair_table()
        levels[0][1].update(answers=["digit2", "digit3", "digit4"], right=2)
        levels[0][0].update(answers=["pear", "apple", "banana"], right=1)
        self.assertTrue(any("centred on the right number" in p for p in problems_of(levels)))

    def test_harder_at_the_end_and_tricks_from_level_ten(self):
        def eleven(last_difficulty, trick):
            levels = [[copy.deepcopy(ODD)] for _ in range(11)]
            for i, level in enumerate(levels):
                level[0]["right"], level[0]["answers"] = [(2, ["apple", "pear", "banana"]),
                                                          (1, ["pear", "apple", "banana"]),
                                                          (3, ["apple", "banana", "pear"])][i % 3]
            levels[-1][0].update(difficulty=last_difficulty, trick=trick)
            return problems_of(levels)
        self.assertEqual(eleven(3, True), [])
        self.assertTrue(any("are tricks" in p for p in eleven(3, False)))
        self.assertTrue(any("are not harder" in p for p in eleven(1, True)))


class TheStagesAsTheyShipped(unittest.TestCase):
    """The unfair stages of the first twelve levels, in today's row form: each is refused."""

    def test_each_is_refused(self):
        cases = [
            ("level 7 stage 2: a sixth apple in the basket",
             {"kind": "counting", "difficulty": 2, "question": "How many apples are there?", "presenter": "basket",
              "props": [["apple", -3.2, 4.0, 1.6, 0.1], ["cherry", -1.2, 4.3, 1.6, 0.2], ["apple", 1.0, 3.8, 1.6, 0.3],
                        ["apple", 3.3, 3.8, 1.6, 0.4], ["apple", 0.0, 1.9, 1.6, 0.5], ["apple", 3.6, 0.3, 1.6, 0.5]],
              "counts": ["apple"], "answers": ["digit4", "digit5", "digit6"], "right": 2},
             "the presenter's own art shows ['apple']"),
            ("level 8 stage 1: the clock in the sky as wrong as the moon",
             {"kind": "what_is_wrong", "difficulty": 2, "question": "What is wrong in the picture?", "presenter": "cat",
              "props": [["sun", -3.0, 3.7, 2.0, 0.1], ["moon", 3.0, 3.7, 2.0, 0.3], ["house", 1.2, 0.8, 3.0, 0.2],
                        ["clock", 0.0, 3.9, 1.4, 0.5]],
              "oddities": ["moon", "clock"], "answers": ["moon", "house", "clock"], "right": 1},
             "exactly one, the right answer"),
            ("level 4 stage 1: \"hiding\" cats in plain view",
             {"kind": "hidden", "difficulty": 2, "question": "How many cats are hiding?", "presenter": "cat_slow",
              "props": [["cat", -3.5, 3.0, 1.4, 0.1], ["cat", 3.4, 3.9, 1.3, 0.3], ["cat", 0.9, 1.4, 1.2, 0.6]],
              "covers": [], "counts": ["cat"], "answers": ["digit2", "digit3", "digit4"], "right": 2},
             "0 counted props start hidden, but the right answer is digit3"),
            ("level 1 stage 2: the answers before the last star",
             {"kind": "counting", "difficulty": 1, "question": "How many stars are there?", "presenter": "owl",
              "props": [["star", -3.0, 3.6, 1.4, 0.2], ["star", 1.5, 3.9, 1.4, 0.4], ["star", -0.8, 1.6, 1.4, 0.6],
                        ["star", 3.2, 1.2, 1.4, 0.8]],
              "counts": ["star"], "answers": ["digit3", "digit4", "digit5"], "right": 2},
             "before the scene is settled"),
        ]
        for name, row, expected in cases:
            with self.subTest(name):
                found = problems_of([[row]])
                self.assertTrue(any(expected in p for p in found), f"{expected!r} not in {found}")


class WrittenLevels(unittest.TestCase):
    def test_a_stage_written_with_two_right_answers_is_reported(self):
        files, written = make_levels.outputs(CONTENT, os.path.join(CONTENT, ".."))
        broken = copy.deepcopy(written)
        stage = next(o for o in broken[0]["objects"] if o.get("include") == "Stages/Riddle.json")
        for a in stage["params"]["answers"]:
            a["IsCorrectAnswer"] = True
        found = fairness.check(make_levels.LEVELS, CONTENT, broken)[1]
        self.assertIn("Level01.json stage1: 3 right answers, exactly one must be", found)

    def test_the_shipped_table_is_fair(self):
        files, written = make_levels.outputs(CONTENT, os.path.join(CONTENT, ".."))
        self.assertEqual(fairness.check(make_levels.LEVELS, CONTENT, written)[1], [])


if __name__ == "__main__":
    unittest.main()
