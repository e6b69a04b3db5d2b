"""The stage kinds a table row may name (`"kind"`), each a Kind from its own module or a
plain answer-row riddle. A new kind: a module with a Kind subclass, and a line here."""

from kinds.base import Kind
from kinds.counting import Counting
from kinds.drag_aside import DragAside
from kinds.drag_onto import DragOnto
from kinds.hidden import Hidden
from kinds.memory import Memory
from kinds.tap_thing import TapThing
from kinds.what_is_wrong import WhatIsWrong
from kinds.word import Word

# Riddles whose whole logic is in their question, props and answers.
PLAIN = {
    "odd_one_out": "Odd one out",
    "what_comes_next": "What comes next",
    "heaviest_or_biggest": "Heaviest or biggest",
    "which_one_can": "Which one can",
    "word_trick": "Word trick",
    "visual_trick": "Visual trick",
    "logic_chain": "Logic chain",
    "odd_sound": "The odd sound",
    "riddle_of_the_day": "Riddle of the day",
    "maths": "Quick maths",
}

KINDS = {name: Kind(name, label) for name, label in PLAIN.items()}
# Played in the scene: the player taps or drags a thing, or taps a word of the question.
for _kind in (Counting(), Hidden(), Memory(), WhatIsWrong(), TapThing(), DragAside(), DragOnto(), Word()):
    KINDS[_kind.name] = _kind
