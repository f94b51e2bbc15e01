// Every word the show speaks: trick lines, prop lines, night subtitles, endings,
// the magician's patter, the gallery's captions and the rumours at the door.
//
// Kept apart from the numeric tables so the words can be revised without
// touching a rule. Length matters: promises, outcomes, riders and patter go on
// the bill (580 px, two Bill lines or three BillSmall lines); a crowd caption
// must wrap into two lines of 144 px in the Text face; a rumour into two lines
// of the night-end card.
#pragma once

#include <array>

namespace texts {

struct TrickText {
  const char* promise;
  std::array<const char*, 5> outcomes;  // Perfect, Good, Shaky, Botched, Accident
  const char* rider_line;               // "" for a trick without a rider
};

struct PropText {
  const char* description;
  const char* surfacing_line;
};

inline constexpr std::array<TrickText, 28> TRICKS = {{
    // 0 hat-tenant
    {"Observe this empty hat tonight. I shall ask it for its tenant.",
     {"The tenant, on cue and in chalk, as billed.",
      "The tenant. A moment for the feathers to settle.",
      "The tenant, who was resting. Wake the tenant.",
      "Inside the hat, a turnip, wearing chalk round its neck like a collar.",
      "The house saw feathers where no bird was billed."},
     ""},
    // 1 watch-return
    {"", {"", "", "", "", ""}, ""},
    // 2 hat-sings
    {"",
     {"", "", "", "", "A flame sang from the hat and the house leaned back."},
     "And the hat shall sing it standing on one leg, as hats do in the country."},
    // 3 card-found
    {"", {"", "", "", "", ""}, ""},
    // 4 candle-floor
    {"", {"", "", "", "", ""}, ""},
    // 5 flame-card
    {"", {"", "", "", "", ""}, ""},
    // 6 saw-lady
    {"", {"", "", "", "", ""}, ""},
    // 7 flowers-sleeve
    {"", {"", "", "", "", ""}, ""},
    // 8 teapot-oracle
    {"", {"", "", "", "", ""}, ""},
    // 9 mirror-moon
    {"", {"", "", "", "", ""}, ""},
    // 10 cabbage-dove
    {"", {"", "", "", "", ""}, ""},
    // 11 watch-hat-swap
    {"", {"", "", "", "", ""}, ""},
    // 12 saw-coat
    {"", {"", "", "", "", ""}, ""},
    // 13 cards-rain
    {"", {"", "", "", "", ""}, ""},
    // 14 key-cabinet
    {"", {"", "", "", "", ""}, ""},
    // 15 egg-choir
    {"", {"", "", "", "", ""}, ""},
    // 16 musicbox-ghost
    {"", {"", "", "", "", ""}, ""},
    // 17 squirrel-volunteer
    {"", {"", "", "", "", ""}, ""},
    // 18 mirror-river
    {"", {"", "", "", "", ""}, ""},
    // 19 candle-choir-stairs
    {"", {"", "", "", "", ""}, ""},
    // 20 key-twice
    {"", {"", "", "", "", ""}, ""},
    // 21 milk-rabbit
    {"", {"", "", "", "", ""}, ""},
    // 22 token-ear
    {"", {"", "", "", "", ""}, ""},
    // 23 sausage-dog
    {"", {"", "", "", "", ""}, ""},
    // 24 umbrella-storm
    {"", {"", "", "", "", ""}, ""},
    // 25 mayor-smaller
    {"", {"", "", "", "", ""}, ""},
    // 26 moon-cabinet
    {"", {"", "", "", "", ""}, ""},
    // 27 fennick-vanish
    {"", {"", "", "", "", ""}, ""},
}};

inline constexpr std::array<PropText, 20> PROPS = {{
    // 0 dove
    {"A pigeon in chalk dust, coos off cue.",
     "A pigeon steps out, shakes chalk off its feet, and waits to be introduced."},
    // 1 herring
    {"", ""},
    // 2 turnip
    {"", ""},
    // 3 watch
    {"", ""},
    // 4 hat
    {"", ""},
    // 5 saw
    {"", ""},
    // 6 cards
    {"", "Cards spill from Fennick's cuff in a thin grey rain."},
    // 7 candle
    {"", ""},
    // 8 flowers
    {"", ""},
    // 9 cabbage
    {"", ""},
    // 10 teapot
    {"", ""},
    // 11 mirror
    {"", ""},
    // 12 key
    {"", ""},
    // 13 egg
    {"", ""},
    // 14 musicbox
    {"", ""},
    // 15 squirrel
    {"", ""},
    // 16 milk
    {"", ""},
    // 17 token
    {"", ""},
    // 18 sausages
    {"", ""},
    // 19 umbrella
    {"", ""},
}};

inline constexpr std::array<const char*, 4> NIGHT_SUBTITLES = {
    "First night. Seven promises, one hat, and a bird that has not been told the order of the "
    "evening.",
    "",
    "",
    "",
};

// By Ending: TakeTheBow, Shouldered, Cabbaged, TheatreClosed.
inline constexpr std::array<std::array<const char*, 3>, 4> ENDING_LINES = {{
    {"The cabinet opened on an empty stage and a hat with chalk on it.",
     "The bow was taken below the footlights, by lamplight, to a house on its feet.",
     "Fennick is still in the cabinet. Somebody has written his name on it in chalk, neatly."},
    {"", "", ""},
    {"", "", ""},
    {"The notice went up on a Tuesday. Closed, by order of nobody in particular.",
     "The cabinet was sold to a man from Leeds who wanted it for coats.",
     "The cellar lamps went out one shelf at a time, good biscuits first."},
}};

inline constexpr std::array<const char*, 3> TITLE_LINES = {
    "Gantrybell",
    "The Great Ambrose Fennick, celebrated nightly, assisted by nobody he can name.",
    "Rig each promise from the cellar shelves before the house runs out of patience.",
};

// The magician's patter. The table sizes are binding: they decide how the
// lines cycle through a night.
inline constexpr std::array<const char*, 9> LINES_BETWEEN = {
    "Attend to the left side of the stage. History is about to be made there, in good coats.",
    "", "", "", "", "", "", "", "",
};
inline constexpr std::array<const char*, 12> LINES_STALLING = {
    "A moment. The moment is being fetched.",
    "", "", "", "", "", "", "", "", "", "", "",
};
inline constexpr std::array<const char*, 12> LINES_SABOTAGE_COVER = {
    "And it shall appear at once, sooner even than I... attend, it has arrived",
    "", "", "", "", "", "", "", "", "", "", "",
};
inline constexpr std::array<const char*, 13> LINES_WRONG_COVER = {
    "Preliminary. The house is asked to forget that object in an orderly way.",
    "", "", "", "", "", "", "", "", "", "", "", "",
};
inline constexpr std::array<const char*, 8> LINES_WELCOME = {
    "Good evening. I am told the house is full, the gas is paid for, and the evening is mine to "
    "promise away.",
    "", "", "", "", "", "", "",
};
inline constexpr std::array<const char*, 8> LINES_HOUSE = {
    "The house stirs. Chairs are being sat in more firmly than before.",
    "", "", "", "", "", "", "",
};

// The gallery's captions, [reaction Murmur..Applause][intensity 0..2][line].
inline constexpr std::array<std::array<std::array<const char*, 4>, 3>, 5> CAPTIONS = {{
    // Murmur
    {{
        {"", "", "", ""},
        {"That was not as billed", "He is making this up", "Ask him again, slower",
         "My programme says different"},
        {"", "", "", ""},
    }},
    // Gasp
    {{
        {"", "", "", ""},
        {"", "", "", ""},
        {"", "", "", ""},
    }},
    // Laugh
    {{
        {"", "", "", ""},
        {"", "", "", ""},
        {"", "", "", ""},
    }},
    // Jeer
    {{
        {"", "", "", ""},
        {"", "", "", ""},
        {"Chuck it and start again", "Cabbages ready up top", "Even the band looked down",
         "Tell him we saw string"},
    }},
    // Applause
    {{
        {"", "", "", ""},
        {"", "", "", ""},
        {"", "", "", ""},
    }},
}};

// Thanks for the cellar, which take every third caption when the legend is high.
inline constexpr std::array<const char*, 14> THANKS = {
    "Who is under the boards, then",
    "", "", "", "", "", "", "", "", "", "", "", "", "",
};

// The rumour at the door, by rule (the first rule that matches the night's tally).
inline constexpr std::array<const char*, 19> RUMOURS = {
    "At the door they counted the promises kept and asked who below had rehearsed them.",
    "",
    "",
    "They said the show fell apart beautifully and the cellar took a quiet bow.",
    "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "Nobody at the door could say how the show happened, only that it did.",
};

}  // namespace texts
