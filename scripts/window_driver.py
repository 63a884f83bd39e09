"""Drives the game's real window under Xvfb the way a person does: it looks at the screen and taps.

The parent gate is passed by reading its words off the screen (tesseract), mapping them to
digits and tapping the number buttons, which are found by their colour; the game offers no way
round its gate and this module needs none.

    import sys; sys.path.insert(0, "scripts")
    from window_driver import Window

    with Window(1600, 900, language="en", child_name="さくら") as window:
        window.wait_for_scene("MainScene")      # the lobby, from the game's frame log
        window.open_parent_area()               # Settings button, gate passed, parent area shown
        window.capture("/tmp/parent_area.png")
        seconds = window.close()                # SIGTERM (the window's close) to the exit

Window(width, height, language="en", child_name=None, coins=0, game=None, home=None,
       cache=None, env=None)
    Starts Xvfb with a screen of exactly width x height and the game in a window of that size
    (so the window fills the screen), sound on SDL's dummy driver, HOME in a scratch folder
    (`home` names one to use and keep instead) and the frame log on. A new HOME starts with
    `language` ("en" or "ja") and, with `child_name`, a first child of that name owning `coins`.
    The art cache is in HOME (cold at the first start) unless `cache` names a folder to share
    between starts. `game` names another build (default: $HORLUNE, else this tree's
    build/default/horlune). `env` adds variables to the game's environment.
    The game's own output goes to the file `game_log`.

Members: pid, display, home, data (the game's data folder), game_log,
frames() -> [(wall ms, frame ms, scene)], wait_for_scene(scene, timeout=60, after_ms=None),
tap(x, y), drag(points), press(x, y), move_along(points), find_text(text), tap_text(text),
capture(path),
lobby_point(anchor, offset), tap_lobby(anchor, offset), open_gate(), pass_gate(),
open_parent_area(), wait_until_still(), close() -> seconds, kill().

The lobby's old settings screen ("SettingScene") is not reached this way: with the membership
layer running (always, on a desktop) the lobby's gate opens the parent area instead.
"""
import atexit
import hashlib
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import time
import uuid

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
LOBBY = "MainScene"

LANGUAGES = {"en": 0, "ja": 4}
# The gate's words for 1 to 9 as it spells them, in each language.
GATE_WORDS = {
    "en": ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine"],
    "ja": ["いち", "に", "さん", "よん", "ご", "ろく", "なな", "はち", "きゅう"],
}
TESSERACT_LANGUAGE = {"en": "eng", "ja": "jpn"}

# Colours of the gate as drawn: its words, and the ring round each number button.
GATE_WORD_COLOUR = "rgb(224,72,45)"
NUMBER_RING_COLOUR = "rgb(61,111,182)"
# The parent area's page colour, which covers most of the window once it is open.
PARENT_AREA_COLOUR = "rgb(255,248,238)"

# The lobby's canvas: its reference size, and how it weighs height against width (wider than
# 16:9 it follows the height alone).
REFERENCE = (1920, 1080)
# The lobby's Settings button: anchored bottom left, centred this far in (canvas units).
SETTINGS_BUTTON = ((0.0, 0.0), (205.0, 78.0))


class DriverError(RuntimeError):
    pass


def _wait(predicate, timeout, what):
    deadline = time.time() + timeout
    while True:
        result = predicate()
        if result:
            return result
        if time.time() > deadline:
            raise DriverError(f"timed out waiting for {what}")
        time.sleep(0.05)


def _seed_data(data, language, child_name, coins):
    """The preferences and the first child, as the game writes them, before its first start."""
    os.makedirs(os.path.join(data, "Player"), exist_ok=True)
    profile_id = str(uuid.uuid4())
    prefs = {"Language": LANGUAGES[language], "profileID": profile_id}
    with open(os.path.join(data, "prefs.json"), "w") as out:
        json.dump(prefs, out, ensure_ascii=False)
    if child_name is None:
        return
    player = {"playerName": child_name, "playerAge": "4", "playerIcon": "Avatar_00",
              "profileID": profile_id, "giftProgress": 0, "coinEarn": coins, "houseList": {},
              "decoList": {}, "characterList": [], "vehicleList": [], "clockMode": 2,
              "clockLevel": 0, "clockUI": 1, "lastUpdated": int(time.time() * 1000)}
    with open(os.path.join(data, "Player", "PlayerProfile.json"), "w") as out:
        json.dump({"players": [player]}, out, ensure_ascii=False)


def _blobs(image, colour, fuzz, min_area):
    """Bounding boxes (x, y, w, h) of the regions of `colour` in the PNG `image`."""
    out = subprocess.run(
        ["convert", image, "-fuzz", f"{fuzz}%", "-fill", "white", "+opaque", colour,
         "-fill", "black", "-opaque", colour, "-negate",
         "-define", "connected-components:verbose=true",
         "-define", f"connected-components:area-threshold={min_area}",
         "-connected-components", "8", "null:"],
        check=True, capture_output=True, text=True).stdout
    boxes = []
    for line in out.splitlines():
        found = re.match(r"\s*\d+: (\d+)x(\d+)\+(\d+)\+(\d+) \S+ (\d+) srgb\(255,255,255\)", line)
        if found:
            w, h, x, y, _ = map(int, found.groups())
            boxes.append((x, y, w, h))
    return boxes


def _share_of(image, colour, fuzz):
    """How much of the PNG `image` is `colour`, 0 to 1."""
    out = subprocess.run(
        ["convert", image, "-fuzz", f"{fuzz}%", "-fill", "white", "+opaque", colour,
         "-fill", "black", "-opaque", colour, "-negate", "-colorspace", "gray",
         "-format", "%[fx:mean]", "info:"], check=True, capture_output=True, text=True).stdout
    return float(out)


def read_gate_words(image, language):
    """The three numbers the gate in the PNG `image` asks for, in order, or None."""
    mask = image + ".words.png"
    subprocess.run(["convert", image, "-fuzz", "12%", "-fill", "white", "+opaque",
                    GATE_WORD_COLOUR, "-fill", "black", "-opaque", GATE_WORD_COLOUR, mask],
                   check=True)
    try:
        # A second look at twice the size when the first is not sure.
        for scale in ("100%", "200%"):
            subprocess.run(["convert", mask, "-resize", scale, mask + ".png"], check=True)
            text = subprocess.run(["tesseract", mask + ".png", "-", "-l",
                                   TESSERACT_LANGUAGE[language], "--psm", "7"],
                                  capture_output=True, text=True).stdout
            digits = words_to_digits(text, language)
            if digits:
                return digits
        return None
    finally:
        for leftover in (mask, mask + ".png"):
            if os.path.exists(leftover):
                os.remove(leftover)


def _distance(a, b):
    """Levenshtein distance of two short texts."""
    row = list(range(len(b) + 1))
    for i, x in enumerate(a, 1):
        previous, row[0] = row[0], i
        for j, y in enumerate(b, 1):
            previous, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, previous + (x != y))
    return row[-1]


def _nearest(part, words):
    """The index of the word `part` was read from: the one nearest to it, if it is clearly so."""
    ranked = sorted((_distance(part, w), i) for i, w in enumerate(words))
    (best, index), (second, _) = ranked[0], ranked[1]
    return index if best < second and best <= len(words[index]) // 2 + 1 else None


def words_to_digits(text, language):
    """The digits the gate's text spells, e.g. "five, nine, six" -> [5, 9, 6]; None unless three."""
    words = GATE_WORDS[language]
    if language == "en":
        parts = re.findall(r"[a-z]+", text.lower())
    else:
        # The reader often takes a small kana for its full-size form (きゆう for きゅう).
        full = str.maketrans("ゃゅょっぁぃぅぇぉ", "やゆよつあいうえお")
        words = [w.translate(full) for w in words]
        parts = re.sub(r"[^\u3040-\u30ff]+", "、", text.translate(full)).split("、")
    found = [_nearest(p, words) for p in parts if p]
    if len(found) != 3 or None in found:
        return None
    return [i + 1 for i in found]


def number_buttons(image):
    """Centres of the gate's nine number buttons in keypad order (1 2 3 / 4 5 6 / 7 8 9)."""
    boxes = [b for b in _blobs(image, NUMBER_RING_COLOUR, 6, 400) if 0.8 < b[2] / b[3] < 1.25]
    if len(boxes) < 9:
        return None
    # The nine biggest rings are the keypad (the padlock's is smaller).
    boxes = sorted(boxes, key=lambda b: b[2] * b[3], reverse=True)[:9]
    centres = [(x + w / 2, y + h / 2) for x, y, w, h in boxes]
    rows = sorted(centres, key=lambda c: c[1])
    return [c for i in range(3) for c in sorted(rows[3 * i:3 * i + 3])]


class Window:
    def __init__(self, width, height, language="en", child_name=None, coins=0, game=None,
                 home=None, cache=None, env=None):
        if language not in LANGUAGES:
            raise ValueError(f"language must be one of {sorted(LANGUAGES)}")
        self.width, self.height, self.language = width, height, language
        self._scratch = tempfile.mkdtemp(prefix="window_driver.")
        self.home = home or os.path.join(self._scratch, "home")
        self.data = os.path.join(self.home, ".local", "share", "horlune")
        self.frame_log = os.path.join(self._scratch, "frames.txt")
        self.game_log = os.path.join(self._scratch, "game.log")
        if not os.path.exists(os.path.join(self.data, "prefs.json")):
            _seed_data(self.data, language, child_name, coins)
        self._game = None
        self._xvfb = self._start_xvfb()
        # A script that dies, or a game that cannot start, leaves no game or X server behind.
        atexit.register(self.kill)
        game = game or os.environ.get("HORLUNE", os.path.join(ROOT, "build/default/horlune"))
        self._env = dict(os.environ, DISPLAY=self.display, HOME=self.home,
                         SDL_AUDIODRIVER="dummy", HORLUNE_FRAME_LOG=self.frame_log, **(env or {}))
        for variable in ("XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"):
            if variable not in (env or {}):
                self._env.pop(variable, None)
        if cache:
            self._env["XDG_CACHE_HOME"] = cache
        self.started_ms = time.time() * 1000
        with open(self.game_log, "w") as log:
            self._game = subprocess.Popen([game, "--window", f"{width}x{height}"], env=self._env,
                                          stdout=log, stderr=subprocess.STDOUT)
        self.pid = self._game.pid

    def _start_xvfb(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                 f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as chosen:
            number = chosen.readline().strip()
        if not number:
            xvfb.kill()
            raise DriverError("Xvfb did not start")
        self.display = f":{number}"
        return xvfb

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.kill()

    # What the game shows.
    def frames(self):
        """(wall-clock ms, frame ms, scene) of every present logged so far."""
        try:
            with open(self.frame_log) as log:
                rows = [line.split() for line in log]
        except FileNotFoundError:
            return []
        return [(float(r[0]), float(r[1]), r[2]) for r in rows if len(r) == 3]

    def wait_for_scene(self, scene, timeout=60, after_ms=None):
        """Waits for a present of `scene` (after `after_ms`, wall-clock ms; default: any)."""
        since = after_ms or 0

        def shown():
            if self._game.poll() is not None:
                raise DriverError(f"the game exited ({self._game.returncode}); see {self.game_log}")
            return any(f[2] == scene and f[0] >= since for f in self.frames())
        _wait(shown, timeout, f"scene {scene}")

    def capture(self, path):
        subprocess.run(["import", "-display", self.display, "-window", "root", path], check=True)
        return path

    # Touching it.
    def _xdotool(self, *args):
        subprocess.run(["xdotool", *map(str, args)], env=self._env, check=True)

    def tap(self, x, y):
        self._xdotool("mousemove", round(x), round(y), "click", 1)

    def drag(self, points, step_s=0.03):
        """Presses at the first point, moves through the others and lets go at the last."""
        self.press(*points[0])
        self.move_along(points[1:], step_s)
        self._xdotool("mouseup", 1)

    def press(self, x, y):
        """Moves to (x, y) and holds the button down."""
        self._xdotool("mousemove", round(x), round(y), "mousedown", 1)

    def move_along(self, points, step_s=0.03):
        """Moves the pointer through `points` (the button stays as it is)."""
        for x, y in points:
            time.sleep(step_s)
            self._xdotool("mousemove", round(x), round(y))

    def lobby_scale(self):
        """Window pixels per lobby canvas unit."""
        wide = self.width / self.height > 16 / 9 * 1.001
        match = 1.0 if wide else 0.5
        w, h = self.width / REFERENCE[0], self.height / REFERENCE[1]
        return w ** (1 - match) * h ** match

    def lobby_point(self, anchor, offset):
        """Window pixels of a point of the lobby canvas: `anchor` as fractions of the window from
        the bottom left, `offset` in canvas units from there (y up)."""
        s = self.lobby_scale()
        return (anchor[0] * self.width + offset[0] * s,
                self.height - (anchor[1] * self.height + offset[1] * s))

    def tap_lobby(self, anchor, offset):
        self.tap(*self.lobby_point(anchor, offset))

    # The parent gate and what lies behind it.
    def _shot(self, name):
        return self.capture(os.path.join(self._scratch, name))

    def find_text(self, text, timeout=10):
        """Centre of where `text` (one or more words, in the window's language) is shown, read off
        the screen; waits for it to appear."""
        wanted = text.split() if self.language == "en" else [text]

        def found():
            # Read at twice the size: small labels are read far better so.
            shot = self._shot("text.png")
            subprocess.run(["convert", shot, "-resize", "200%", shot], check=True)
            rows = subprocess.run(["tesseract", shot, "-", "-l", TESSERACT_LANGUAGE[self.language],
                                   "--psm", "11", "tsv"], capture_output=True, text=True).stdout
            words = [r.split("\t") for r in rows.splitlines()[1:]]
            words = [w for w in words if len(w) == 12 and w[11].strip()]
            for i in range(len(words) - len(wanted) + 1):
                run = words[i:i + len(wanted)]
                if all(w[11].strip().startswith(x) for w, x in zip(run, wanted)):
                    left, top = int(run[0][6]), int(run[0][7])
                    right = int(run[-1][6]) + int(run[-1][8])
                    return ((left + right) / 4, (top + int(run[0][9]) / 2) / 2)
            return None
        return _wait(found, timeout, f"the text {text!r}")

    def tap_text(self, text, timeout=10):
        """Taps the shown `text` (see find_text)."""
        self.tap(*self.find_text(text, timeout))

    def open_gate(self, timeout=10):
        """Taps the lobby's Settings button and waits until the gate's numbers are on screen."""
        self.tap_lobby(*SETTINGS_BUTTON)
        return _wait(lambda: number_buttons(self._shot("gate.png")), timeout, "the parent gate")

    def pass_gate(self, timeout=10):
        """Reads the open gate's words and taps their numbers; waits until the gate is gone."""
        def read():
            shot = self._shot("gate.png")
            buttons = number_buttons(shot)
            digits = buttons and read_gate_words(shot, self.language)
            return digits and (buttons, digits)
        buttons, digits = _wait(read, timeout, "the gate's numbers and words")
        for digit in digits:
            self.tap(*buttons[digit - 1])
            time.sleep(0.15)
        _wait(lambda: not number_buttons(self._shot("gate.png")), timeout, "the gate to close")

    def open_parent_area(self, timeout=15):
        """From the lobby (or its open gate): the gate opened and passed, then waits until the
        parent area covers the window and has stopped moving."""
        if not number_buttons(self._shot("gate.png")):
            self.open_gate()
        self.pass_gate()
        _wait(lambda: _share_of(self._shot("area.png"), PARENT_AREA_COLOUR, 3) > 0.2, timeout,
              "the parent area")
        self.wait_until_still(timeout)

    def wait_until_still(self, timeout=15, gap_s=0.3):
        """Waits until two captures `gap_s` apart show the same picture."""
        def same():
            first = self._pixels("still1.png")
            time.sleep(gap_s)
            return first == self._pixels("still2.png")
        _wait(same, timeout, "the window to stop moving")

    def _pixels(self, name):
        with open(self._shot(name), "rb") as shot:
            return hashlib.sha256(shot.read()).digest()

    # Ending it.
    def close(self, timeout=30):
        """Asks the game to close (SDL takes SIGTERM as the window's close) and returns the
        seconds until it has exited."""
        start = time.time()
        self._game.send_signal(signal.SIGTERM)
        self._game.wait(timeout)
        return time.time() - start

    def kill(self):
        if self._game and self._game.poll() is None:
            self._game.kill()
            self._game.wait()
        if self._xvfb.poll() is None:
            self._xvfb.kill()
            self._xvfb.wait()
        shutil.rmtree(self._scratch, ignore_errors=True)
