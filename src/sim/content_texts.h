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

// Holds the words of one trick. Its three fields have the same names and types as promise,
// outcomes and rider_line in TrickRecord, whose outcomes are also ordered by Grade. Each entry in
// TRICKS carries an index comment, and content.h identifies tricks by index. Keep the entries in
// step with the numeric tables.
struct TrickText {
  // The billed claim, spoken by the magician before the trick is rigged. It must keep to the
  // bill's room given above, so a longer rewording can overflow the two Bill lines.
  const char* promise;
  // Indexed by Grade in the order listed. For trick 0, hat-tenant, a Botched result reads
  // outcomes[3], the turnip in chalk, and an Accident reads outcomes[4], the feathers nobody
  // billed. Every entry in TRICKS fills all five. If an entry gave fewer strings, the remaining
  // slots would be value-initialised to null pointers, not empty strings.
  std::array<const char*, 5> outcomes;  // Perfect, Good, Shaky, Botched, Accident
  // Must be the empty string "", not nullptr, for a trick without a rider; content.h uses the same
  // convention for TrickRecord. In TRICKS, 11 of the 28 entries carry a rider: 2, 6, 8, 11, 14,
  // 17, 19, 21, 24, 25 and 27. Each rider begins with "And" and reads as a continuation of its
  // promise, so it must make sense spoken straight after it.
  const char* rider_line;               // "" for a trick without a rider
};

// Holds the two lines of one prop. They have the same names and types as PropRecord's description
// and surfacing_line in content.h. PROPS lists them under index comments 0 to 19, the way
// content.h identifies props by index.
struct PropText {
  // A one-line note on the prop itself, in the narrator's voice rather than the magician's. None
  // of these mention a trick, so one prop's description stays true whichever trick it is used in.
  const char* description;
  // Each of these shows the prop arriving on stage, mostly through the trap or the boards, as the
  // house would see it. For example, PROPS[9] has a cabbage bobbing up and the gallery taking it
  // as a hint. These are the lines for a prop that surfaces at the wrong moment, so they describe
  // an appearance and never a trick's result.
  const char* surfacing_line;
};

// The array size is fixed at 28. A 29th entry fails to compile, and a missing one leaves the last
// slot holding null pointers, with outcomes and rider all null. Inserting or reordering shifts
// every later index by one, so the words would pair with another trick's numbers. Each Botched
// line has some other object turning up in the billed one's place: a turnip in hat-tenant, a
// smoked herring in watch-return, a cabbage in flowers-sleeve. The Accident lines instead have
// something unbilled happen on top.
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
    {"Lend me your watch, sir. I shall lose it and return it whole.",
     {"The watch came down from the flies, ticking, into its owner's hand.",
      "The watch came back, a little slow, as watches are after travel.",
      "The watch came down in jerks, and Fennick caught it on the way.",
      "Down the rope came a smoked herring, which the owner had not lent.",
      "The watch came back wound, set, and chiming an hour nobody had."},
     ""},
    // 2 hat-sings
    {"Attend: this hat has a voice, and it shall sing you a ballad.",
     {"The hat sang, in tune and in full, and declined to take a bow.",
      "The hat sang, a touch flat on the high note.",
      "The hat sang in wheezes, and Fennick hummed along to carry it.",
      "Up came a turnip where the hat should be, and it did not sing.",
      "A flame sang from the hat and the house leaned back."},
     "And the hat shall sing it standing on one leg, as hats do in the country."},
    // 3 card-found
    {"Choose any card, madam. I shall find it wherever it hides.",
     {"Her card, found on the far side of the stage, as billed.",
      "Her card, found after a short and dignified search.",
      "Her card, at last, found by Fennick walking over to meet it.",
      "The trolley brought a turnip with her card chalked on its side.",
      "Every card in the pack turned out to be her card."},
     ""},
    // 4 candle-floor
    {"A candle shall light itself and rise from the bare floor.",
     {"The candle rose from the boards, lit, and held steady, as billed.",
      "The candle rose lit, after a small cough of smoke.",
      "The candle rose sideways, still lit, and was straightened by hand.",
      "A smoked herring rose from the floor, smouldering gently.",
      "The candle rose, then the flame rose off it and kept on going."},
     ""},
    // 5 flame-card
    {"A card burned to ash before you shall return from the flame.",
     {"From the flame, the card, unsinged, as billed.",
      "From the flame, the card, a little brown at one corner.",
      "The card came out smoking and was waved about until it stopped.",
      "From the flame rose a turnip, nicely roasted, and no card at all.",
      "The flame wrote the card's name in the air, then went out."},
     ""},
    // 6 saw-lady
    {"A lady, in a box, sawn clean in half and restored before you.",
     {"Sawn, parted, joined, and the lady waves with both hands.",
      "Sawn and joined. The lady's feet took a moment to catch up.",
      "Sawn and joined, with some pushing. The lady walked off stiffly.",
      "The box opened on a smoked herring, sawn neatly in two.",
      "Where the saw should have gone in, a dove flew out, and the lady cheered."},
     "And both halves of her shall rise to the flies, on one rope!"},
    // 7 flowers-sleeve
    {"From this empty sleeve, a garden in full bloom.",
     {"A garden of paper blooms poured from the sleeve, as billed.",
      "The blooms came, a little crushed from the journey.",
      "The blooms came one at a time, coaxed out by the cuff.",
      "From the sleeve fell one cabbage, which is not a garden.",
      "The flowers bloomed, and then the sleeve bloomed too."},
     ""},
    // 8 teapot-oracle
    {"This teapot sees the future, and shall pour you the answer.",
     {"The teapot steamed, poured, and was right about the weather.",
      "The teapot answered, after clearing its spout.",
      "The teapot wheezed an answer, which Fennick kindly translated.",
      "The lid lifted on a cabbage, which foresaw nothing.",
      "The teapot poured a second answer, to a question nobody had asked."},
     "And it shall read your fortune by candlelight, as oracles do."},
    // 9 mirror-moon
    {"With this mirror I shall catch the moon and bring it indoors.",
     {"The moon hung over the stalls, caught and silver, as billed.",
      "The moon came indoors, a size smaller than advertised.",
      "The moon came in wobbling and had to be held still by hand.",
      "The mirror showed a cabbage, round and green and no moon at all.",
      "The bellows fanned a candle into a second moon, beside the first."},
     ""},
    // 10 cabbage-dove
    {"A common cabbage, placed in this cage, shall become a dove.",
     {"In went the cabbage, out flew a dove, up to the flies.",
      "A dove, somewhat green about the wings.",
      "A dove, eventually, shaken out of the cage by its feet.",
      "The cage opened on the cabbage, still a cabbage, a little bruised.",
      "The dove flew out carrying the cabbage, which nobody had asked it to."},
     ""},
    // 11 watch-hat-swap
    {"Watch and hat shall trade places without a hand upon them.",
     {"Watch in the hat, hat on the stand, and not a hand near either.",
      "They traded places, the hat arriving a beat behind.",
      "They traded places, once Fennick strolled over to help.",
      "In the hat lay a smoked herring, ticking faintly.",
      "They traded places, traded back, and bowed to each other."},
     "And the watch shall walk back again, in time to the band."},
    // 12 saw-coat
    {"A gentleman's coat, sawn through on him, and mended with flowers.",
     {"Sawn through and mended with paper roses. He felt nothing.",
      "Sawn and mended. One sleeve came back a little longer.",
      "Sawn and mended with pins. The gentleman sat down carefully.",
      "The seam opened on a smoked herring, sewn into the lining.",
      "The coat was sawn and mended and now fits him better than before."},
     ""},
    // 13 cards-rain
    {"These cards shall rain on you, and gather themselves again.",
     {"The cards rained on the stalls and flew home to the pack.",
      "The cards rained and came home, all but the knave.",
      "The cards rained, mostly, and were swept home by Fennick's boot.",
      "Down came one cabbage, which is a poor sort of rain.",
      "The rain turned to petals halfway down and the stalls came up in bloom."},
     ""},
    // 14 key-cabinet
    {"This key, tossed high, shall lock the cabinet from within.",
     {"The cabinet locked itself with a click the gallery heard.",
      "The cabinet locked, at the second turn.",
      "The cabinet locked when Fennick leaned on the door.",
      "Inside the cabinet sat a painted egg, and no key.",
      "The cabinet locked itself, then politely unlocked for the applause."},
     "And a candle shall burn inside, to show that nobody is there."},
    // 15 egg-choir
    {"One painted egg shall hatch a choir in four-part harmony.",
     {"The egg hatched and the choir sang all four parts, as billed.",
      "The choir sang, one part short of four.",
      "The choir sang in wheezes, and the egg had to be tapped twice.",
      "Out of the egg rolled a small turnip, humming nothing.",
      "The egg hatched a choir, and the choir laid an egg of its own."},
     ""},
    // 16 musicbox-ghost
    {"A music box, wound by a ghost, shall play the tune you forgot.",
     {"The box played by itself, and a white shape danced to it.",
      "The ghost wound the box, a little behind the beat.",
      "The box played once the ghost had been given a shove.",
      "The lid opened on a cabbage, and the ghost declined to appear.",
      "A stuffed squirrel came down on the rope and waltzed with the ghost."},
     ""},
    // 17 squirrel-volunteer
    {"Our volunteer is a squirrel, and it shall come when called.",
     {"The squirrel came when called and sat up in the hat, as billed.",
      "The squirrel came, after a long look round the house.",
      "The squirrel came, pushed, and sat on the hat instead.",
      "Up came a painted egg, volunteering for nothing.",
      "The squirrel came when called, and brought a friend from the gallery."},
     "And it shall step into the cage and come out wearing a hat."},
    // 18 mirror-river
    {"From this glass I shall pour a river across the stage.",
     {"A river of light ran across the stage and the band lifted its feet.",
      "A river ran, somewhat slowly, as rivers do in autumn.",
      "A stream, then a puddle, and then Fennick called it a river.",
      "Out of the glass rolled a painted egg, which floated on nothing.",
      "A river ran across the stage, and a small fish jumped in it."},
     ""},
    // 19 candle-choir-stairs
    {"Candles shall climb a stair of air, singing as they go.",
     {"The candles climbed the air, lit, and sang, as billed.",
      "The candles climbed, and one of them missed a step.",
      "The candles climbed in a heap, and Fennick fanned the last one up.",
      "A cabbage came up the stair with great dignity and no light.",
      "The candles climbed past the flies and lit the gallery's pipes."},
     "And a music box shall play them up the last step, in waltz time."},
    // 20 key-twice
    {"One key shall be in two places at once, and open both doors.",
     {"One key, two doors, both open at once, as billed.",
      "One key, two doors, the second a shade behind the first.",
      "Both doors opened, one of them with a kick.",
      "Behind both doors stood a turnip, and no key at all.",
      "A mirror rolled on, and the key was in three places, for luck."},
     ""},
    // 21 milk-rabbit
    {"A bottle of milk, left in this cage, shall become a rabbit.",
     {"In went the milk, out came a white rabbit, as billed.",
      "A rabbit came out, wearing a milk moustache.",
      "A rabbit came out at the second shake, looking put upon.",
      "The cage held a smoked herring and a bottle it had not touched.",
      "A rabbit came out, and then a kitten, asking for the milk."},
     "And the rabbit shall come out in a lady's hat, as is the fashion."},
    // 22 token-ear
    {"From behind any gentleman's ear I shall take a brass token.",
     {"A brass token from behind his ear, still warm, as billed.",
      "A token from behind his ear, after some looking.",
      "A token at last, found behind the other ear.",
      "From behind his ear, a painted egg, to his great surprise.",
      "A token from his ear, and then one from each of his neighbours."},
     ""},
    // 23 sausage-dog
    {"A string of sausages, fed into this cage, shall become a dog.",
     {"In went the sausages, out came a dog, as billed.",
      "Out came a dog, still chewing the evidence.",
      "Out came a dog by degrees, tail last, with Fennick pulling.",
      "The cage opened on an umbrella, and the sausages were gone.",
      "The trolley brought a squirrel, and the dog chased it round the stalls."},
     ""},
    // 24 umbrella-storm
    {"Under this umbrella I shall raise a storm, and keep you dry.",
     {"Thunder, wind and rain, and not one drop on the stalls, as billed.",
      "A storm, and only the front row came away damp.",
      "A storm, mostly wind, held down by Fennick's hat.",
      "Out of the storm fell a bottle of milk, which is not rain.",
      "The storm blew up a rainbow that hung over the gallery."},
     "And from the storm I shall pour each of you a cup of tea."},
    // 25 mayor-smaller
    {"The Lord Mayor himself shall be made smaller, chain and all.",
     {"The Lord Mayor, half his size, and his chain to match, as billed.",
      "The Lord Mayor, smaller. His hat did not follow.",
      "The Lord Mayor shrank on one side, and Fennick tugged the other to match.",
      "Where the Mayor stood, a string of sausages wore his chain.",
      "The Lord Mayor came back larger and promised the house a holiday."},
     "And he shall have the key of the city, cut down to fit."},
    // 26 moon-cabinet
    {"This cabinet holds the moon. I shall open it and let it out.",
     {"The cabinet opened and the moon rose over the stage, as billed.",
      "The moon rose, a crescent, not quite full.",
      "The moon rose with a shove, and sank again slowly.",
      "The cabinet held a painted egg, which is not the moon, though it tried.",
      "The moon rose to a waltz that nobody was playing."},
     ""},
    // 27 fennick-vanish
    {"Last of all, I shall vanish, and return by the front door.",
     {"Fennick vanished under the umbrella and walked in at the front, as billed.",
      "Fennick vanished, and came back a little out of breath.",
      "Fennick vanished, mostly, and came back for his boots in a hurry.",
      "Under the umbrella stood a bottle of milk, and Fennick nowhere.",
      "Fennick vanished and came back twice, once through each door."},
     "And I shall leave my hat behind, to take the bow for me."},
}};

// The array size is fixed at 20, with index comments running from 0, dove, to 19, umbrella. The
// same objects recur in the trick words: the turnip of entry 2 is what turns up in the Botched
// lines of hat-tenant, hat-sings and card-found. So a rename here may call for the matching trick
// lines to change as well. A missing entry would leave the last slot with both pointers null.
inline constexpr std::array<PropText, 20> PROPS = {{
    // 0 dove
    {"A pigeon in chalk dust, coos off cue.",
     "A pigeon steps out, shakes chalk off its feet, and waits to be introduced."},
    // 1 herring
    {"A kipper of great age, wrapped in yesterday's bill.",
     "A smoked herring rises on the trap, and the front row holds its nose."},
    // 2 turnip
    {"A turnip with ambitions above its station.",
     "A turnip rolls to the footlights and stops, as if it had lines."},
    // 3 watch
    {"A gentleman's watch, borrowed and never asked after.",
     "A pocket watch swings up on its chain, ticking at the house."},
    // 4 hat
    {"A feathered hat with room inside for a small tenant.",
     "A lady's hat pops up, feathers first, and curtseys."},
    // 5 saw
    {"A hand saw, blunted for the sake of the ladies.",
     "A hand saw pokes up through the boards, teeth first, and withdraws."},
    // 6 cards
    {"A pack of fifty-two, most of them the knave.",
     "Cards spill from Fennick's cuff in a thin grey rain."},
    // 7 candle
    {"A tallow candle that lights when it is told.",
     "A lit candle rises through the floor, and nobody is holding it."},
    // 8 flowers
    {"A bunch of paper blooms, folded small for a sleeve.",
     "Paper flowers burst up from the trap and shed petals on the band."},
    // 9 cabbage
    {"A round green cabbage, the gallery's favourite missile.",
     "A cabbage bobs up through the stage. The gallery takes it as a hint."},
    // 10 teapot
    {"A china teapot said to know the future.",
     "A teapot rises, lid rattling, and pours nothing on the boards."},
    // 11 mirror
    {"A silver-backed hand mirror with a cracked opinion.",
     "A hand mirror comes up flashing the limelight into the stalls."},
    // 12 key
    {"A brass key to a door nobody has found.",
     "A brass key jingles up through the trap and lies there, unlocking nothing."},
    // 13 egg
    {"A blue painted egg, under strict orders not to hatch.",
     "A painted egg rolls out and spins on its end at the footlights."},
    // 14 musicbox
    {"A wooden music box that knows one waltz and plays it often.",
     "A music box tinkles up through the floor, halfway through a waltz."},
    // 15 squirrel
    {"A stuffed squirrel, glass-eyed and very still.",
     "A stuffed squirrel rises on the trap and stares down the front row."},
    // 16 milk
    {"A pint of fresh milk in a stoppered bottle.",
     "A bottle of milk stands up on the trap, sweating under the lamps."},
    // 17 token
    {"A brass token, good for one penny bun at the stall.",
     "A brass token spins up through a crack and rings on the boards."},
    // 18 sausages
    {"A string of pork sausages, twelve links long.",
     "A string of sausages snakes up through the trap, link after link."},
    // 19 umbrella
    {"A black umbrella that opens at the wrong moment.",
     "An umbrella springs open through the trap, as if it had heard of rain."},
}};

// The subtitles run in night order, as their opening words show. Index 0 reads "First night" and
// index 3 "Last night of the week". So a night's subtitle sits at its night number minus one, the
// same index night_record takes. Each later subtitle refers back to an earlier night, so
// reordering them breaks their sense even where nothing fails to compile.
inline constexpr std::array<const char*, 4> NIGHT_SUBTITLES = {
    "First night. Seven promises, one hat, and a bird that has not been told the order of the "
    "evening.",
    "Second night. The house has heard about the first, and has brought its own vegetables.",
    "Third night. A guest in the third row has paid to see exactly how it is done.",
    "Last night of the week. One promise too many, and a cabinet Fennick means to leave by.",
};

// By Ending: TakeTheBow, Shouldered, Cabbaged, TheatreClosed.
inline constexpr std::array<std::array<const char*, 3>, 4> ENDING_LINES = {{
    {"The cabinet opened on an empty stage and a hat with chalk on it.",
     "The bow was taken below the footlights, by lamplight, to a house on its feet.",
     "Fennick is still in the cabinet. Somebody has written his name on it in chalk, neatly."},
    {"The house carried Fennick out on its shoulders.",
     "They bore him up the aisle and into the street, still bowing, hat in hand.",
     "Nobody looked under the stage, where the lamps were warm and a stool still rocked."},
    {"The gallery threw its cabbages, and its aim was good.",
     "Fennick took the last one on the hat and bowed as though it were roses.",
     "The cellar ate cabbage soup all the next week and did not complain."},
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
    "Thank you. You are too kind, and not nearly kind enough.",
    "And now, a wonder of a different stripe. Keep your seats.",
    "Mark my hands: empty, honest, and freshly washed.",
    "The next marvel has been seen by three crowned heads, two of them awake.",
    "Ladies and gentlemen, the evening is young, and so, as it happens, am I.",
    "Your attention once more. What follows has never been done on a Thursday.",
    "Hold your applause. No, on reflection, do go on.",
    "A short pause, while the next miracle is brought up to temperature.",
};
// Twelve lines for the magician to fill time while a trick is still unrigged. Each one promises
// that the wonder is coming without saying what it is, so any line can follow any promise. The
// count is part of the type. An extra initialiser fails to compile, while a missing one leaves a
// trailing null pointer that would be read like any other line.
inline constexpr std::array<const char*, 12> LINES_STALLING = {
    "A moment. The moment is being fetched.",
    "Patience. Great wonders keep their own hours.",
    "The effect is gathering itself. It is shy before a large house.",
    "I shall now describe what is about to happen, at some length.",
    "Observe the curtain. A great deal depends on the curtain.",
    "A little music from the band, while the spirits find their places.",
    "You may wonder what is happening. So, frankly, may I.",
    "In my youth I waited nine days for a wonder. Tonight, not nearly so long.",
    "The marvel is on its way. It was last seen on the stairs.",
    "Let us all look, together, at that very interesting lamp.",
    "A pause, for effect. The effect will be along directly.",
    "Hold your breath, all of you. Wonders prefer a still house.",
};
// Twelve lines for the magician to pass off a mishap on stage as intended or harmless. None of
// them names the object or trick involved, so they fit any sabotage. As with every patter table,
// shrinking the list of strings without changing the count leaves null pointers at the end rather
// than fewer lines.
inline constexpr std::array<const char*, 12> LINES_SABOTAGE_COVER = {
    "And it shall appear at once, sooner even than I... attend, it has arrived",
    "That was intended. Everything here is intended, especially that.",
    "Ah. The floor is feeling theatrical tonight.",
    "Pay no mind to the wires. They are purely decorative.",
    "A volunteer I did not call. Welcome, sir, whoever you are.",
    "Do not adjust your spectacles. The stage is meant to do that.",
    "A small rehearsal of disaster, so you know the real thing when you see it.",
    "Exactly as I planned it, to the very second. Make a note, somebody.",
    "Nothing is wrong. Something is merely early.",
    "The management assures me the boards will be nailed down by Friday.",
    "Those are not strings. Those are the threads of destiny, slightly frayed.",
    "A thousand pardons. The house below is restless tonight.",
};
// Thirteen lines, one more than the stalling and sabotage tables. They ask the house to ignore an
// object that came up when it was not wanted. They pair in sense with each prop's surfacing_line,
// which describes that same arrival, yet they never name the prop. That lets one line follow
// whichever surfacing line was shown.
inline constexpr std::array<const char*, 13> LINES_WRONG_COVER = {
    "Preliminary. The house is asked to forget that object in an orderly way.",
    "Not that. That belongs to another act entirely.",
    "You did not see that. It was a rehearsal for next week.",
    "A preview of a later marvel. Put it out of your minds.",
    "That object is resting between engagements. Ignore it.",
    "An understudy. The star of the trick has been detained.",
    "I shall pretend I meant that, and so, I trust, will you.",
    "Something came up. Let it go down again, gracefully.",
    "Wrong marvel. We keep several, and they get muddled in the dark.",
    "Avert your eyes, madam. That is not yet for public view.",
    "A messenger from below. It brings no news of interest.",
    "That was a feint. The true wonder follows presently.",
    "My assistant has a sense of humour. I shall have it removed.",
};
// Eight opening greetings from the magician. The second one welcomes back those who came the night
// before, yet nothing in the table ties a line to a particular night. The count is part of the
// type: an extra string fails to compile, and a missing one leaves a null pointer in the last
// slot.
inline constexpr std::array<const char*, 8> LINES_WELCOME = {
    "Good evening. I am told the house is full, the gas is paid for, and the evening is mine to "
    "promise away.",
    "Welcome back, those who came last night. Welcome regardless, those who did not.",
    "Good evening. Tonight's wonders are guaranteed, within reason and the licensing laws.",
    "Ladies and gentlemen, the Great Ambrose Fennick, who is me, bids you welcome.",
    "Settle in. Coats on the hooks, cabbages under the seats, eyes to the front.",
    "Good evening, and thank you for choosing magic over the penny gaff next door.",
    "Welcome to an evening of marvels, each one rehearsed to the point of tears.",
    "Good evening. The lamps are trimmed, the band is sober, and we may begin.",
};
// Eight lines about the audience, written as narration in the third person rather than in the
// magician's voice, unlike the other patter tables here. A replacement line should keep that
// narrator's voice and describe the room, not address it. The fixed count follows the same
// initialiser rule as the tables above.
inline constexpr std::array<const char*, 8> LINES_HOUSE = {
    "The house stirs. Chairs are being sat in more firmly than before.",
    "The gallery is full, and the gallery is hungry.",
    "A lady in the boxes has raised her opera glass. A good sign, or a bad one.",
    "The front row leans in. The back row leans on each other.",
    "Somewhere in the stalls a gentleman is unwrapping a pie.",
    "The house is quiet, the way a kettle is quiet just before.",
    "A whistle from the gallery, and then a hush that is worse.",
    "The boxes are murmuring. The stalls are pretending not to listen.",
};

// The gallery's captions, [reaction Murmur..Applause][intensity 0..2][line].
inline constexpr std::array<std::array<std::array<const char*, 4>, 3>, 5> CAPTIONS = {{
    // Murmur
    {{
        {"Is that the trick, then", "Hush, he's starting", "What did he say", "Pass the humbugs"},
        {"That was not as billed", "He is making this up", "Ask him again, slower",
         "My programme says different"},
        {"Here, that's not right at all", "We all saw that, mister", "Is he allowed to do that",
         "Somebody fetch the manager"},
    }},
    // Gasp
    {{
        {"Oh, look at that", "Well I never", "How did he do that", "Ooh, mind the lamps"},
        {"Where did that come from", "It went clean through", "Did you see it move",
         "Hold my hand, I can't look"},
        {"Heaven preserve us all", "It's witchcraft, that is", "Out of thin air, it was",
         "I've come over all faint"},
    }},
    // Laugh
    {{
        {"Ha, that's a good one", "He never meant that", "Oh, that's lovely",
         "Bless him, he's trying"},
        {"Do it again, do it again", "He's a proper caution", "I'll be telling my mother",
         "Better than the comic"},
        {"I'm going to burst my stays", "Stop, I can't breathe", "Worth the sixpence, that",
         "Somebody hold me up"},
    }},
    // Jeer
    {{
        {"Get on with it", "We can see your elbow", "My gran does that one", "Bit slow tonight"},
        {"Off, off, off", "Give us our money back", "Bring on the dog act",
         "Call that magic, do you"},
        {"Chuck it and start again", "Cabbages ready up top", "Even the band looked down",
         "Tell him we saw string"},
    }},
    // Applause
    {{
        {"Very nice, very nice", "Not bad at all", "Give him a hand, then", "That was neat"},
        {"Bravo, sir, bravo", "Now that's a wonder", "Best in the city, that",
         "Worth the walk in the rain"},
        {"Fennick! Fennick! Fennick!", "Hats in the air, lads", "Encore! Encore!",
         "Never seen the like of it"},
    }},
}};

// Thanks for the cellar, which take every third caption when the legend is high.
inline constexpr std::array<const char*, 14> THANKS = {
    "Who is under the boards, then",
    "Three cheers for whoever's below",
    "Give the cellar a hand",
    "Somebody down there knows a thing",
    "That's never him, that's the floor",
    "Good lad, under the stage",
    "Bless the boy on the ropes",
    "The floor wants a bow too",
    "Tip your hat to the trapdoor",
    "Whoever works the bellows, ta",
    "Send a pie down the hole",
    "Under the boards, you're a marvel",
    "Him below earns his supper",
    "The real magic's in the cellar",
};

// The rumour at the door, by rule (the first rule that matches the night's tally).
inline constexpr std::array<const char*, 19> RUMOURS = {
    "At the door they counted the promises kept and asked who below had rehearsed them.",
    "Word at the door was that nothing missed tonight, and somebody below got thanked for it.",
    "They said every promise landed, so somebody below must have rehearsed in secret.",
    "They said the show fell apart beautifully and the cellar took a quiet bow.",
    "At the door they said the mishaps looked planned, and far too well timed.",
    "Word at the door was that the mishaps came like cues, and somebody below took the credit.",
    "They said the wreckage got bigger laughs than the wonders did.",
    "At the door they spoke of several small treasons, timed better than any billed trick.",
    "Word at the door was that the floor giving way improved the act no end.",
    "They said the working parts showed, and stole the applause from the magician.",
    "At the door they said the wrong volunteer came up smiling, and the house preferred him.",
    "Word at the door was that the planned wonders worked and the unplanned ones even better.",
    "They said miracles and mishaps were counted together, and both credited below stairs.",
    "At the door the cellar got the credit for wonders nobody down there had planned.",
    "Word at the door blamed the vegetables and asked the box office about sixpences.",
    "They said most promises landed, and the one that missed was still talked about.",
    "At the door they said the show was held together by string and somebody patient below.",
    "Word at the door was that someone small below keeps the whole show alive.",
    "Nobody at the door could say how the show happened, only that it did.",
};

}  // namespace texts
