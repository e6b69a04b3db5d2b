"""What every stage played in the scene shares: no answer row, a question over the
presenter (Stages/Riddle.json with no answers), things of the scene that take the answer
once the presenter's show brings the answers (they open on the same event the row
would), exactly one of them right. A script wins it with `answer right`, which gives the
scene thing's answer when no answer button shows.

`things` are [picture, x, y, size, delay] each (a kind may add more); `right` is the
place of the right one (1 = first). List them left to right, top row first, so the place
is where the player sees it: the report spreads the right place as for the answer row."""

import presenters
from kinds.base import Kind, Prop, expand_props, sprite

MIN_THINGS, MAX_THINGS = 2, 5


def respond(sid):
    return [{"target": {"component": [f"{sid}/result", "ZK_GameEvent::CustomCallbackEvent"]}, "method": "In_Raise"}]


class SceneKind(Kind):
    answer_row = False

    def stage(self, sid, row):
        params = {"question": row["question"], "answers": []}
        params.update(presenters.riddle_params(row["presenter"]))
        return {"id": sid, "name": sid.capitalize(), "parent": "level", "active": False,
                "include": "Stages/Riddle.json", "params": params}

    def things(self, row):
        """The things that take an answer, in their places."""
        return [Prop(*t[:5]) for t in row.get("things", [])]

    def scenery(self, row):
        """Plain props beside the things: they take no answer."""
        return expand_props(row.get("props", []))

    def props(self, row):
        return self.scenery(row) + self.things(row)

    def pictures(self, row):
        return {p.picture for p in self.props(row)}

    def objects(self, row, sid):
        out = [self.prop_entry(sid, n, p) for n, p in enumerate(self.scenery(row), 1)]
        for n, thing in enumerate(self.things(row), 1):
            out += self.thing_entries(row, sid, n, thing, n == row.get("right"))
        return out

    def thing_entries(self, row, sid, n, thing, right):
        raise NotImplementedError

    def places(self, row):
        """How many things the player chooses among (None: not a choice of places)."""
        return len(self.things(row))

    def check(self, row, content):
        problems = []
        n = len(self.things(row))
        if not MIN_THINGS <= n <= MAX_THINGS:
            problems.append(f"{n} things to choose among: {MIN_THINGS} to {MAX_THINGS}")
        right = row.get("right")
        if not isinstance(right, int) or not 1 <= right <= n:
            problems.append(f"right must name one of the {n} things, 1 to {n}, not {right!r}")
        names = self.choices(row)
        if len(set(names)) != len(names):
            problems.append(f"{self.twice}: {names}")
        return problems

    # What the player tells apart, and what is said when two of them are the same.
    twice = "a thing shows twice"

    def choices(self, row):
        return [p.picture for p in self.things(row)]

    def play(self, row):
        return ["answer right"]

    def hint_hands(self, row):
        """The hint hands the right thing shows, as paths under the stage."""
        return []


def thing_params(thing, sid, right, drawn=True):
    """A thing's template params; `drawn`: its own picture is what shows (not a cover's)."""
    params = {"sprite": sprite(thing.picture)} if drawn else {}
    params.update(delay=round(thing.delay, 3), right=right, respond=respond(sid))
    return params
