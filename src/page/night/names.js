// The words a drawn programme names its horses with: a first word and a
// second, 64 × 64 names, never one twice in a night.

export const firstWords = [
  "Amber", "Autumn", "Barley", "Bold", "Bright", "Brisk", "Cedar", "Clover",
  "Copper", "Crimson", "Dawn", "Dusty", "Early", "Emerald", "Fair", "Fern",
  "Flint", "Frosty", "Gentle", "Golden", "Granite", "Harbour", "Hazel", "Highland",
  "Honey", "Ivory", "Jolly", "Juniper", "Kindly", "Lucky", "Maple", "Marigold",
  "Meadow", "Merry", "Midnight", "Misty", "Moorland", "Northern", "Oak", "Old",
  "Pebble", "Quiet", "Quick", "River", "Rosy", "Royal", "Rusty", "Saffron",
  "Salt", "Scarlet", "Silver", "Sparrow", "Steady", "Summer", "Swift", "Thistle",
  "Tidal", "Velvet", "Village", "Warm", "Western", "Wild", "Willow", "Winter",
];

export const secondWords = [
  "Acorn", "Anthem", "Arrow", "Ballad", "Beacon", "Bell", "Breeze", "Brook",
  "Candle", "Cascade", "Charm", "Comet", "Crown", "Dancer", "Dream", "Echo",
  "Ember", "Fable", "Falcon", "Fiddle", "Flyer", "Gale", "Glory", "Harvest",
  "Heart", "Hero", "Hope", "Jester", "Journey", "Lantern", "Legend", "Lark",
  "Melody", "Minstrel", "Mist", "Piper", "Promise", "Quest", "Rambler", "Ranger",
  "Rhythm", "Ripple", "Rocket", "Rover", "Secret", "Shadow", "Signal", "Sonnet",
  "Spark", "Spirit", "Star", "Storm", "Story", "Thunder", "Token", "Trail",
  "Tune", "Valley", "Venture", "Voyage", "Wake", "Whisper", "Wish", "Wonder",
];
