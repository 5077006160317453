"""Every puzzle of the rooms, its answer, and where a player reads that answer
before meeting the puzzle.

Each entry names:
  code   -- (file, text): the answer as the room's code or the room's own test
            spells it, so a change of answer shows up here;
  clues  -- where it is shown: ("text", key, {lang: [parts in order]}) for a
            line, book page or memo; ("svg", art file, [parts in order]) for the
            words and digits drawn in a picture; ("drawn", art file, reader,
            answer) for a clue that is drawn rather than written, read back
            from the picture's shapes by the named reader in test_clues.py;
  where  -- how the player reaches the clue, before the puzzle.

Puzzles that show their own state and need no outside answer (the book shelf
of the Library, the lights-out panels, the sliding picture, the moon) are not
listed.
"""

PUZZLES = [
    {
        "puzzle": "room 1, the four ropes",
        "answer": "3, 1, 2, 4 (sun, moon, leaf, star)",
        "code": ("tests/game/rooms/test_stage1.cpp", "{3, 1, 2, 4}"),
        "clues": [("text", "word_stage1_6", {"en": ["sun", "moon", "leaf", "star"],
                                              "ja": ["太陽", "月", "葉", "星"]})],
        "where": "the card in the drawer of view 1, opened after the screw",
    },
    {
        "puzzle": "room 3, the box dial",
        "answer": "6-4-9-2",
        "code": ("src/game/rooms/stage3/views.cpp", "{6, 4, 9, 2}"),
        "clues": [
            ("text", "word_stage3_3_1", {"en": ["First", "places"], "ja": ["席"]}),
            ("svg", "art/stage3/img/bg/bg_3_1.svg", ["◦◦◦◦◦◦"]),
            ("drawn", "art/stage3/img/object/light_pass.svg", "dots_and_digit", (2, "4")),
            ("drawn", "art/stage3/img/object/pass_2.svg", "dots_and_digit", (3, "9")),
            ("drawn", "art/stage3/img/object/pass.svg", "dots_and_digit", (4, "2")),
        ],
        "where": "the six places of the table; the lit board (lantern) and the two faint texts "
                 "(magnifying glass) of the table's close-ups",
    },
    {
        "puzzle": "room 4, the water for the plate",
        "answer": "900 g",
        "code": ("src/game/rooms/stage4/kitchen.h", "kPlateWeight = 900"),
        "clues": [("text", "word_stage4_12", {"en": ["900 g"], "ja": ["900g"]}),
                  ("svg", "art/stage4/img/bg/bg_7_1.svg", ["900 g"])],
        "where": "the plaque under the plate, top right of the kitchen",
    },
    {
        "puzzle": "room 5, the code box",
        "answer": "1-6-8-2",
        "code": ("src/game/rooms/stage5/view2.cpp", "{1, 6, 8, 2}"),
        "clues": [("svg", "art/stage5/img/bg/bg_4_1.svg", ["1682"])],
        "where": "the label on the crates of view 4",
    },
    {
        "puzzle": "room 6, the cabinet's first drawer",
        "answer": "3-7-4-5",
        "code": ("src/game/rooms/stage6/views.cpp", "kCodeA{3, 7, 4, 5}"),
        "clues": [("text", "word_stage6_1_3", {"en": ["3 7 4 5"], "ja": ["3 7 4 5"]}),
                  ("svg", "art/stage6/img/bg/bg_3_2.svg", ["3 7 4 5"])],
        "where": "above the door of view 3, through the magnifying glass found in view 1",
    },
    {
        "puzzle": "room 6, the cabinet's second drawer",
        "answer": "8-0-9-6",
        "code": ("src/game/rooms/stage6/views.cpp", "kCodeB{8, 0, 9, 6}"),
        "clues": [("text", "word_stage6_2_2", {"en": ["8 0 9 6"], "ja": ["8 0 9 6"]}),
                  ("svg", "art/stage6/img/bg/bg_3_3.svg", ["8096"])],
        "where": "the wall left of the door, warmed with the lantern of the first drawer",
    },
    {
        "puzzle": "room 7, the wall panel",
        "answer": "cells 2, 4, 5, 12, 13, 15 lit",
        "code": ("src/game/rooms/stage7/views.cpp", "kTarget{2, 4, 5, 12, 13, 15}"),
        "clues": [("text", "word_stage7_1", {"en": ["six", "lit"], "ja": ["6つ", "灯"]}),
                  ("drawn", "art/stage7/img/bg/bg_1_1_1.svg", "lit_cells", [2, 4, 5, 12, 13, 15]),
                  ("drawn", "art/stage7/img/bg/bg_1_1_0.svg", "lit_cells", [2, 4, 5, 12, 13, 15])],
        "where": "the card under the cushion of view 1, its six cells lit as the panel lights them",
    },
    {
        "puzzle": "room 7, the covered dial",
        "answer": "5-9-6-0",
        "code": ("src/game/rooms/stage7/views.cpp", "{5, 9, 6, 0}"),
        "clues": [("svg", "art/stage7/img/object/curtain_pass.svg", ["5 9 - -"]),
                  ("svg", "art/stage7/img/object/curtain_pass_2.svg", ["- - 6 0"])],
        "where": "the curtain of view 2 in the dark, shut and held open",
    },
    {
        "puzzle": "room 7, the order lock of the device",
        "answer": "bottom, upper left, bottom, upper right, upper right, upper left (3, 1, 3, 2, 2, 1)",
        "code": ("tests/game/rooms/test_stage7.cpp", "{3, 1, 3, 2, 2, 1}"),
        "clues": [("drawn", "art/stage7/img/bg/bg_2_1.svg", "triangle_corners", [3, 1, 3, 2, 2, 1]),
                  ("text", "word_stage7_8", {"en": ["six triangles"], "ja": ["三角"]})],
        "where": "the small picture behind the curtain of view 2",
    },
    {
        "puzzle": "room 9, the desk's lower drawer",
        "answer": "1-0-0-9 (the clock's 10:09)",
        "code": ("src/game/rooms/stage9/socket.cpp", "{1, 0, 0, 9}"),
        "clues": [("drawn", "art/stage9/img/bg/bg_1_2.svg", "clock_time", (10, 9)),
                  ("drawn", "art/stage9/img/bg/bg_1_1.svg", "clock_time", (10, 9)),
                  ("text", "notebook_content_4", {"en": ["clock", "hour"], "ja": ["時計", "時刻"]})],
        "where": "the clock of view 1; memo 4 on the desk points to it",
    },
    {
        "puzzle": "room 9, the arrow panel",
        "answer": "up, right, left, up, right, down, down",
        "code": ("tests/game/rooms/test_stage9.cpp", '"URLURDD"'),
        "clues": [("text", "word_stage9_7", {"en": ["up", "right", "left", "up", "right", "down", "down"],
                                              "ja": ["上", "右", "左", "上", "右", "下", "下"]})],
        "where": "the note in the desk's upper drawer (the desk key lies in the clockwork)",
    },
    {
        "puzzle": "room 10, the chest's lower drawer",
        "answer": "4-7-2-5",
        "code": ("src/game/rooms/stage10/views.cpp", "{4, 7, 2, 5}"),
        "clues": [("text", "book_stage10_2", {"en": ["4th", "7th", "'25"], "ja": ["四の日", "七の月", "二五"]})],
        "where": "the diary on the table of view 2",
    },
    {
        "puzzle": "room 10, putting the fire out",
        "answer": "right, left, right, right, left, left",
        "code": ("tests/game/rooms/test_stage10.cpp", "{'R', 'L', 'R', 'R', 'L', 'L'}"),
        "clues": [("text", "book_stage10_5", {"en": ["right", "left", "right", "right", "left", "left"],
                                               "ja": ["右", "左", "右", "右", "左", "左"]})],
        "where": "the last page of the diary on the table of view 2",
    },
    {
        "puzzle": "room 10, the letter dials",
        "answer": "SMITH",
        "code": ("src/game/rooms/stage10/views.cpp", "std::array<int, 5>{19, 13, 9, 20, 8}"),
        "clues": [("text", "book_stage10_3", {"en": ["Smith"], "ja": ["SMITH"]})],
        "where": "the diary on the table of view 2",
    },
    {
        "puzzle": "room 10, the poem behind the dials",
        "answer": "ALICE",
        "code": ("src/game/rooms/stage10/views.cpp", 'w == "ALICE"'),
        "clues": [("code-text", "src/game/frame/overlay.cpp", "Alice's memo")],
        "where": "the notebook's title",
    },
    {
        "puzzle": "room 11, the note box",
        "answer": "E F A B",
        "code": ("src/game/rooms/stage11/views.cpp", "kBoxCode{3, 4, 6, 7};  // E F A B"),
        "clues": [("text", "word_stage11_14", {"en": ["E F A B"], "ja": ["ミ ファ ラ シ"]}),
                  ("svg", "art/stage11/img/object/pass_en.svg", ["E F A B"])],
        "where": "the plate carved with letters, under the piano",
    },
    {
        "puzzle": "room 11, the first melody",
        "answer": "D F A A B",
        "code": ("tests/game/rooms/test_stage11.cpp", '"DFAAB"'),
        "clues": [("text", "word_stage11_13_1", {"en": ["D F A A B"], "ja": ["レ ファ ラ ラ シ"]})],
        "where": "the score from the note box, set on the music stand",
    },
    {
        "puzzle": "room 11, the second melody",
        "answer": "A D F A D F",
        "code": ("tests/game/rooms/test_stage11.cpp", '"ADFADF"'),
        "clues": [("text", "word_stage11_9_1", {"en": ["A, D, F", "once more"], "ja": ["ラ、レ、ファ", "もう一度"]})],
        "where": "the words stitched into the carpet of view 2",
    },
    {
        "puzzle": "room 11, the third melody",
        "answer": "D E F G C D G E",
        "code": ("tests/game/rooms/test_stage11.cpp", '"DEFGCDGE"'),
        "clues": [("text", "word_stage11_16_1", {"en": ["D E F G"], "ja": ["レ ミ ファ ソ"]}),
                  ("text", "word_stage11_16_2", {"en": ["C D G E"], "ja": ["ド レ ソ ミ"]})],
        "where": "the two scratches in the floor of view 2",
    },
    {
        "puzzle": "room 12, the box's two buttons",
        "answer": "left, right, left, left, right, left (1, 2, 1, 1, 2, 1)",
        "code": ("tests/game/rooms/test_stage12.cpp", "{1, 2, 1, 1, 2, 1}"),
        "clues": [("drawn", "art/stage12/img/bg/bg_2_1.svg", "arrow_heads", "LRLLRL"),
                  ("text", "word_stage12_12", {"en": ["left", "right", "left", "left", "right", "left"],
                                                "ja": ["左", "右", "左", "左", "右", "左"]})],
        "where": "the lid of the box in view 2",
    },
    {
        "puzzle": "room 12, the button panel",
        "answer": "3, 5, 9, 1, 2, 8",
        "code": ("src/game/rooms/stage12/views.cpp", "kPanelCode = {3, 5, 9, 1, 2, 8}"),
        "clues": [("svg", "art/stage12/img/object/towel.svg", ["3 5 9", "1 2 8"])],
        "where": "the tiles behind the towel of view 3, lifted by its lower end",
    },
    {
        "puzzle": "room 14, the candles for the left door",
        "answer": "candles 1, 3, 5",
        "code": ("src/game/rooms/stage14/views.cpp", "kPatternA[5] = {1, 0, 1, 0, 1}"),
        "clues": [("svg", "art/img/item/item_31.svg", ["1", "3", "5", "L"])],
        "where": "the warmed paper (paper and lantern of the Study, combined in the bag)",
    },
    {
        "puzzle": "room 14, the candles for the right door",
        "answer": "candles 1, 3, 4",
        "code": ("src/game/rooms/stage14/views.cpp", "kPatternB[5] = {1, 0, 1, 1, 0}"),
        "clues": [("svg", "art/img/item/item_31.svg", ["L", "1", "3", "4", "R"])],
        "where": "the warmed paper (paper and lantern of the Study, combined in the bag)",
    },
    {
        "puzzle": "room 14, the card buttons",
        "answer": "right, left, top, bottom, top (2, 4, 1, 3, 1)",
        "code": ("tests/game/rooms/test_stage14.cpp", "r.cards({2, 4, 1, 3, 1})"),
        "clues": [("text", "notebook_content_7", {"en": ["right", "left", "top", "bottom", "top"],
                                                   "ja": ["右", "左", "上", "下", "上"]})],
        "where": "memo 7, behind the left door of view 2",
    },
    {
        "puzzle": "room 14, the knocking picture",
        "answer": "right, left, right, bottom, right, top, left",
        "code": ("tests/game/rooms/test_stage14.cpp", "{K::R, K::L, K::R, K::B, K::R, K::T, K::L}"),
        "clues": [("drawn", "art/stage14/img/object/picture_pass.svg", "arrow_heads", "RLRDRUL"),
                  ("text", "notebook_content_7", {"en": ["knocks", "dark"], "ja": ["ノック", "闇"]})],
        "where": "the picture behind the right door of view 2, brought out with the magnifying "
                 "glass and read in the dark once the cards have freed the light switch; memo 7 "
                 "points to it",
    },
    {
        "puzzle": "room 15, the mirror dials",
        "answer": "2, 7, 4",
        "code": ("src/game/rooms/stage15/views.cpp", "std::array<int, 3>{2, 7, 4}"),
        "clues": [("text", "word_stage15_4_1", {"en": ["2 - 7 - 4"], "ja": ["2 - 7 - 4"]})],
        "where": "the paper pinned in view 1",
    },
    {
        "puzzle": "room 16, the number grid",
        "answer": "1 top left, 2 top right, 3 bottom left, 4 middle, 5 middle right, 6 bottom middle",
        "code": ("src/game/rooms/stage16/view1.cpp", "kAnswerCells{1, 3, 7, 5, 6, 8}"),
        "clues": [("text", "word_stage16_1_%d" % n, {"en": [word, place], "ja": [kanji]})
                  for n, word, place, kanji in [
                      (1, "One", "top left", "左上"), (2, "Two", "top right", "右上"),
                      (3, "Three", "bottom left", "左下"), (4, "Four", "middle", "中"),
                      (5, "Five", "middle right", "右"), (6, "Six", "middle of the bottom", "下")]],
        "where": "the slips inside the six coffins of views 2 and 4",
    },
]
