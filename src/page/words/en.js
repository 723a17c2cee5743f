// The page's words in English, by key: one module a language, fetched
// only for a visitor who reads it (words.js says how an entry reads).

/** @type {Record<string, import("../types").WordsEntry>} */
export default {
  // ==== The race page ====

  // A finishing place: 1st, 2nd, 3rd.
  place: { ordinal: true, one: "{count}st", two: "{count}nd", few: "{count}rd", other: "{count}th" },
  "language.label": "Language",
  "runner.noName": "no name",

  // Over the picture: the winner's board and the calls.
  "board.title": "Result",
  "board.hide": "Look at the course",
  "board.show": "Show the result",
  "board.deadHeat": "dead heat",
  "calls.label": "The race's calls",
  "update.ready": "A new version of this page is ready.",
  "update.now": "Use it now",

  // The controls under the picture.
  "race.stop": "End the race",
  "race.again": "Run the race again",
  "sound.button": "Sound",
  "sound.volume": "Volume",
  "captions.button": "Captions",
  "speak.label": "Speak the calls",
  "speak.noVoice": "No voice for this language in this browser.",
  "files.label": "Your own data files or sheets:",
  "files.drop": "or drop courseDeta.txt, rival.txt, course.bmp, horse.bmp, uniform.bmp or " +
    "gate.bmp on the page",
  "files.onlyNamed": "only files named courseDeta.txt, rival.txt, course.bmp, horse.bmp, " +
    "uniform.bmp or gate.bmp are used",

  // Save as video.
  "clip.save": "Save as video",
  "clip.progress": "Video made so far",
  "clip.cancel": "Cancel",
  "clip.download": "Download",
  "clip.captions": "Captions (.vtt)",
  "clip.share": "Share",
  "clip.making": "Making the video…",
  "clip.cancelled": "Cancelled.",
  "clip.unsupported": "This browser cannot make videos.",
  // Followed by the reason, in the browser's own words.
  "clip.failed": "The video could not be made:",
  // {size} in megabytes, {seconds} the time it took.
  "clip.made": "{file}, {size} MB, made in {seconds} s.",
  "clip.madeSilent": "{file}, {size} MB, made in {seconds} s. Without sound: this browser " +
    "cannot encode it.",
  // The video's subtitle track.
  "clip.track": "The race's calls",

  // The checker's findings on the visitor's sprite sheets.
  "sheets.title": "Your sheets",
  "sheets.hint": "What the checker finds in the sheets you gave. A sheet with a blocking " +
    "finding is still used: the race draws what it can of it.",
  "sheets.shipped": "Back to the shipped sheets",
  "sheets.fine": "{sheet}: fine, it draws as laid out.",
  "sheets.blocking": "Blocking:",
  // What the checker finds in a sheet: one sentence, the sheet's name
  // first. Sizes, places and counts are as the program writes them (1000,
  // not 1,000); {cells} names the cells, as the sheet.cell entries below say
  // them: a list of them, or the one where the first pixel is, or a strip.
  "sheet.notASheet": "{sheet} is not one of the sheets: course.bmp, horse.bmp, uniform.bmp and " +
    "gate.bmp.",
  "sheet.missing": "{sheet} is missing or cannot be opened.",
  "sheet.notBmp": "{sheet} is not a BMP file.",
  "sheet.damaged": "{sheet} cannot be read: its headers are damaged, its rows are missing or it " +
    "is larger than {side} pixels a side.",
  "sheet.embedded": "{sheet} holds a JPEG or PNG picture inside the BMP, which the program does " +
    "not read; save it as a plain 24-bit BMP.",
  "sheet.rleTopDown": "{sheet} is run-length encoded and marked top down, which the BMP format " +
    "does not allow; save it as a plain 24-bit BMP.",
  "sheet.unknownEncoding": "{sheet} cannot be read: its depth and compression do not go " +
    "together or are unknown; save it as a plain 24-bit BMP.",
  "sheet.cut": "{sheet} is {width} × {height}, but its cells need {needWidth} × {needHeight}; " +
    "these cells reach past its edge and are drawn cut short or not at all: {cells}.",
  "sheet.topDown": "{sheet} stores its rows top down (its height is negative): the Windows " +
    "program under Wine draws such a sheet black or not at all; save it bottom up, the usual way.",
  "sheet.alphaBitFields": "{sheet} stores its pixels with alpha bit fields (compression 6): the " +
    "Windows program under Wine draws nothing from such a sheet; save it as a plain 24-bit BMP.",
  "sheet.narrowChannel": "{sheet} has a colour channel of fewer than 4 bits: the Windows " +
    "program under Wine widens such a channel to other colours (its brightest value stays below " +
    "255), so the key colour does not match there; save it with 24 bits.",
  "sheet.mirror": "{sheet} has cells that are not the left-right mirror image of their twins, " +
    "so sprites look different in each direction: {cells}.",
  // {count} pixels near the key colour in {cellCount} (sheet.cellCount), up
  // to {reach} steps from it in each channel.
  "sheet.fringe": {
    one: "{sheet} has {count} pixel in {cellCount} within {reach} steps of the key colour but " +
      "not on it (the fringe that smoothing leaves, which shows as a blue halo); the first is " +
      "at x {x}, y {y}, in {cells}.",
    other: "{sheet} has {count} pixels in {cellCount} within {reach} steps of the key colour " +
      "but not on it (the fringe that smoothing leaves, which shows as a blue halo); the first " +
      "is at x {x}, y {y}, in {cells}.",
  },
  "sheet.cellCount": { one: "{count} cell", other: "{count} cells" },
  // A strip of the course sheet, {cells}, that scrolls: {count} pixels
  // differ from the one {period} columns further.
  "sheet.seam": {
    one: "{sheet} has a {cells} that does not repeat every {period} pixels, so it jumps as it " +
      "scrolls: {count} pixel differs, at x {x}, y {y} and {period} columns further.",
    other: "{sheet} has a {cells} that does not repeat every {period} pixels, so it jumps as it " +
      "scrolls: {count} pixels differ, the first at x {x}, y {y} and {period} columns further.",
  },
  "sheet.keyInStrip": {
    one: "{sheet} has {count} pixel of the key colour in its {cells}, where they are drawn " +
      "blue: only rails, runners and stalls are see-through.",
    other: "{sheet} has {count} pixels of the key colour in its {cells}, where they are drawn " +
      "blue: only rails, runners and stalls are see-through.",
  },
  // The cells a finding names: groups, each with runs of numbers.
  "sheet.cells.more": "{list}; {next}",
  "sheet.cells.moreNumbers": "{list}, {next}",
  "sheet.cells.run": "{first} to {last}",
  // A cell of the set that faces right, the mirror image of the leftward one.
  "sheet.cell.rightward": "rightward {cell}",
  "sheet.cell.coatPose": "coat {coat} pose {numbers}",
  "sheet.cell.bracket": "bracket {numbers}",
  "sheet.cell.silks": "silks {numbers}",
  "sheet.cell.turfBand": "turf band",
  "sheet.cell.dirtBand": "dirt band",
  "sheet.cell.turfRail": "turf rail",
  "sheet.cell.dirtRail": "dirt rail",
  "sheet.cell.backdrop": "backdrop",
  "sheet.cell.closedStall": "closed stall",
  "sheet.cell.openStall": "open stall",
  "sheet.cell.closedStallMirrored": "closed stall, mirrored",
  "sheet.cell.openStallMirrored": "open stall, mirrored",

  // The race card and the finishing order.
  "result.title": "Race card and result",
  "result.hint.gate": "The runners in the gate. At the end of tick 700: every runner by the " +
    "distance it covered.",
  "result.hint.running": "The race is on. At the end of tick 700: every runner by the distance " +
    "it covered.",
  "result.hint.ended": "Every runner by the distance it covered, at the end of tick 700.",
  "result.hint.stopped": "The race was ended before tick 700, so it has no finishing order.",
  "result.box": "Race card and finishing order",
  "result.waiting": "The finishing order shows here when the race ends.",
  "result.place": "Place",
  "result.gate": "Gate",
  "result.bracket": "Bracket",
  "result.horse": "Horse",
  "result.coat": "Coat",
  "result.silks": "Silks",
  "result.covered": "Distance covered",
  "card.legend": "Race card: back a runner",

  // Race day: the card, the pick and the countdown.
  "raceday.runner": "{gate} {name}",
  "raceday.card.looks": "bracket {bracket}, {coat}, silks {silks}",
  "raceday.card.open": "Pick one before the gate opens; you may change it until then.",
  "raceday.card.closed": "The gate has opened: picks are closed.",
  "raceday.pick.none": "Back a runner on the card before the gate opens.",
  "raceday.pick.open": "You back {runner}. You may change it until the gate opens.",
  "raceday.pick.closed": "You back {runner}.",
  // {place} as 3rd, {count} the runners.
  "raceday.outcome": "Your pick, {runner}, came {place} of {count}.",
  "raceday.outcome.joint": "Your pick, {runner}, came joint {place} of {count}.",
  // {left} as 4:32, {at} the local time.
  "raceday.countdown": "The gate opens in {left}, at {at}",
  "raceday.ranBefore": "This race ran at {at}: the result is below.",
  // A time on another day: {day} as Thu 24 Dec.
  "raceday.timeOnDay": "{time} on {day}",
  "calendar.description": "The gate opens at the start. Watch it here: {url}",

  // A race link that cannot be read, and why.
  "address.badTime": "The start time in this race link cannot be read: {reason}. " +
    "The race plays now.",
  "address.badLink": "This race link cannot be read: {reason}. The shipped race plays instead.",
  "link.characters": "it holds characters that a race link never has",
  "link.cutShort": "it is cut short",
  "link.garbled": "its contents are garbled",
  "link.version": "it was made by another version of this page",
  "link.course": "its course is not a course record",
  "link.courseNumber": "its course has no usable {what}",
  "link.what.direction": "direction",
  "link.what.style": "style",
  "link.what.section": "section",
  "link.what.start": "start",
  "link.field": "its field does not hold 1 to {most} runners",
  "link.runner": "runner {runner} of its field cannot be read",
  "link.startTime": "its start time is not a UTC time such as 2026-12-24T17:00:00.000Z",
  "link.start": "it does not start with “{race}” or “{at}”",
  "link.moreAfterRace": "it has more after its race",
  "link.moreAfterTime": "it has more after its start time",
  "link.changed": "it has been changed since it was made",

  // The race maker's own words in the page, and its picker.
  "maker.title": "Make your own race",
  "maker.hint": "Change the field and the course, then Run. The editor opens on the race now " +
    "playing.",
  "maker.run": "Run",
  "maker.download": "Download courseDeta.txt and rival.txt",
  "maker.share": "Share as a link",
  "maker.shipped": "Back to the shipped race",
  "maker.shareLink": "Link to this race",
  "maker.copy": "Copy",
  "maker.startAt": "Start at",
  "maker.schedule": "Link with this start time",
  "maker.calendar": "Calendar file (.ics)",
  "maker.startAtNote": "A link with a start time is a race day: everyone who opens it sees the " +
    "gate open at that moment, by their own clock, and can back a runner before it does.",
  "maker.course": "Course",
  "maker.name": "Name",
  "maker.explainName": "Shown only here; the race does not read it.",
  "maker.direction": "Direction",
  "maker.style": "Track style",
  "maker.style.turf": "0 — turf",
  "maker.style.dirt": "1 — dirt",
  "maker.section": "Section",
  "maker.start": "Start distance",
  "maker.advice": "Advice",
  "maker.sealed": "A race day: the speeds stay hidden until the race has been run, as they " +
    "would tell its result.",
  "maker.field": "The field, in gate order (up to 18 runners)",
  "maker.gate": "Gate",
  "maker.runnerName": "Name",
  "maker.coat": "Coat",
  "maker.silks": "Silks",
  "maker.grade": "Speed grade",
  "maker.adjust": "Adjustment",
  "maker.base": "Base speed",
  "maker.baseRule": "(24 × grade + adj.)",
  "maker.order": "Order and removal",
  "maker.addRunner": "Add a runner",
  "maker.picker.cancel": "Cancel",
  "maker.picker.choose": "Choose",

  "footer.night": "Hold a race night",
  "footer.authors": "© 2026 The gallop authors",
  "footer.licence": "free software under the MIT licence",

  // ==== The race maker ====

  // The coats, by the number the race reads; one past them, by its number.
  "coat.0": "bay",
  "coat.1": "chestnut",
  "coat.2": "dark bay",
  "coat.3": "black",
  "coat.4": "grey",
  "coat.5": "palomino",
  "coat.other": "coat {coat}",

  // The picker of a coat or silks, and a swatch the sheets do not have.
  "picker.coat": "{coat} ({value})",
  "picker.coatChoice": "{value} {coat}",
  "picker.silks": "Silks {silks}",
  "swatch.missing": "{what} (not on the sheet)",

  // The course fields' explanations.
  "editor.explain.rightward": "The field runs left to right → across the screen (with this section).",
  "editor.explain.leftward": "The field runs ← right to left across the screen (with this section).",
  "editor.direction.rightward": "{value} — left to right",
  "editor.direction.leftward": "{value} — right to left",
  "editor.explain.style": "{surface}; {scenery}.",
  "editor.surface.turf": "Turf",
  "editor.surface.dirt": "Dirt",
  "editor.scenery.oddSide": "no grandstand on this section; the far course lies beyond the rails",
  "editor.scenery.grandstand": "the grandstand stands behind the course",
  "editor.scenery.farCourse": "no grandstand: the far course and its rail lie behind",
  "editor.explain.odd": "Odd: both rails lie near the top of the picture; no front rail.",
  "editor.explain.even":
    "Even: the inside rail is at the bottom, and a front rail runs across the runners.",
  "editor.explain.start":
    "Every runner starts {start} units out and counts down; the leader covers about {covered} of them.",
  "editor.explain.startSealed": "Every runner starts {start} units out and counts down.",
  "editor.wholeNumber": "a whole number from {low} to {high}",

  // The field table: a row's controls, by its gate.
  "editor.gate.name": "Name of gate {gate}",
  "editor.gate.grade": "Speed grade of gate {gate}",
  "editor.gate.adjust": "Speed adjustment of gate {gate}",
  "editor.gate.up": "Move gate {gate} up",
  "editor.gate.down": "Move gate {gate} down",
  "editor.gate.remove": "Remove gate {gate}",
  "editor.pick.coat": "Coat of gate {gate}: {chosen}. Change",
  "editor.pick.silks": "Silks of gate {gate}: {chosen}. Change",
  "editor.picker.coat": "Coat for gate {gate}, {name}",
  "editor.picker.silks": "Silks for gate {gate}, {name}",
  "editor.silksNumber": "No. {silks}",
  "editor.silks": "silks {silks}",
  "editor.leftOut": {
    one: "The rival table held {count} more record after the first {first}; they never run, " +
      "and Run and Download leave them out.",
    other: "The rival table held {count} more records after the first {first}; they never run, " +
      "and Run and Download leave them out.",
  },

  // The advice on the speeds: beside a runner, and on the whole field.
  "editor.speed.covers": "covers about {distance}",
  "editor.warning": "⚠ {warning}",
  "editor.warn.stays": "base speed 0 or less: stays in the gate",
  "editor.warn.runsPastEnd": "{limit} or more: still running when the race ends",
  "editor.warn.tires": "above {limit}: tires from the first stride",
  "editor.warn.cameraStill": "best is {speed}, not above {threshold}: the camera never locks",
  "editor.warn.best": "best: {gap} faster than the worst",
  "editor.warn.worst": "worst: {gap} slower than the best, drops off the screen",
  "editor.nameSeparator": ", ",
  "editor.advice.cameraStill": "The camera locks onto the leader only once it is 400 units out, " +
    "so the best base speed must be above {threshold}. Here it is {best} ({names}): the leader " +
    "covers only about {covered} units and the camera never moves.",
  "editor.advice.dropsOff": "The best base speed ({best}) and the worst ({worst}) are {gap} " +
    "apart, {limit} or more: {names} ends about {behind} units behind the leader and drops off " +
    "the screen.",
  "editor.advice.note": "Every horse covers about 5 × its base speed before it stops: the best " +
    "about {best} units, the worst about {worst}.",

  // What the editor says it has done.
  "editor.said.removed": { one: "{name} removed; {count} runner left.",
    other: "{name} removed; {count} runners left." },
  "editor.said.moved": "{name} moved to gate {gate}.",
  "editor.said.added": "Runner added in gate {gate}.",
  "editor.said.picked": "Gate {gate}: {chosen}.",
  "editor.said.invalid": "Some values cannot be used yet: correct the fields marked in red first.",
  "editor.said.running": "Your race is running.",
  "editor.said.downloaded":
    "courseDeta.txt and rival.txt saved: put them in the deta folder beside the program.",
  "editor.said.linkCopied": "Link copied: {said}",
  "editor.said.copyBelow": "Copy the link below: {said}",
  "editor.link.opens": "it opens this page with the race in the editor.",
  "editor.link.raceDay": "everyone who opens it sees the gate open at {at}.",
  "editor.said.copied": "Link copied.",
  "editor.said.notCopied": "The browser would not copy it: the link is selected, copy it by hand.",
  "editor.said.chooseStart": "Choose a start time first.",
  // The title of the race day's event in the calendar file.
  "editor.calendarTitle": "{course}: the race",
  "editor.said.calendar": "{file} saved: it puts the race in a calendar, with its link.",
  "editor.said.shipped": "Back to the shipped race, which is running.",

  // ==== The race night and its tote ====

  // The page's head and the organiser's programme.
  "night.pageTitle": "GALLOP race night",
  "night.heading": "Race night",
  "night.language": "Language",
  "night.intro": "A programme of races shown one after another on one big screen. No runner's " +
    "speed exists before its race goes off: each is drawn at the off, so nobody can know a " +
    "result before it is shown.",
  "night.back": "Back to the race",
  "night.update": "A new version of this page is ready.",
  "night.updateNow": "Use it now",
  "night.programme": "The programme",
  "night.programme.title": "Title",
  "night.programme.date": "Date",
  "night.programme.currency": "Currency",
  "night.programme.races": "Races",
  "night.programme.fieldSize": "Runners a race",
  "night.programme.draw": "Draw a programme",
  "night.programme.save": "Save to a file",
  "night.programme.load": "Load from a file",
  "night.programme.share": "Share as a link",
  "night.programme.print": "Print the programme",
  "night.programme.start": "Start the show",
  "night.programme.link": "Link to this programme",
  "night.programme.linkHint": "The link holds the programme and no speed: helpers can print the " +
    "programme or sell tickets from it, but it cannot run the races on other screens in step. A " +
    "night is shown from one screen, where each race's form is drawn at its off.",
  "night.currency.GBP": "£ pound sterling",
  "night.currency.EUR": "€ euro",
  "night.currency.USD": "$ US dollar",
  "night.currency.AUD": "$ Australian dollar",
  "night.currency.NZD": "$ New Zealand dollar",
  "night.currency.CAD": "$ Canadian dollar",
  "night.currency.JPY": "¥ yen",
  // A drawn programme's titles, as the page shows them.
  "night.defaultTitle": "Race night",
  "night.race": "Race {number}",
  "night.race.heading": "Race {number}: {title}",
  "night.status.drawn": { one: "A new programme is drawn: {count} race.",
    other: "A new programme is drawn: {count} races." },
  "night.status.loaded": "The programme of {file} is loaded.",
  "night.confirm.redraw": "Races of this night have been run. Draw a new programme and forget " +
    "their results?",
  // A race of the programme and its field.
  "night.race.title": "Title",
  "night.race.titleOf": "Race {number}'s title",
  "night.race.time": "Time",
  "night.race.timeOf": "Race {number}'s time",
  "night.race.courseLabel": "Course",
  "night.race.course": "Race {number}'s course",
  "night.race.price": "Ticket price",
  "night.race.priceOf": "Race {number}'s ticket price",
  "night.race.house": "House share, %",
  "night.race.houseOf": "Race {number}'s house share",
  "night.race.addRunner": "Add a runner",
  "night.race.removeRunner": "Take off the last runner",
  "night.field.number": "No.",
  "night.field.name": "Name",
  "night.field.horse": "Horse",
  "night.field.coat": "Coat",
  "night.field.silks": "Silks",
  "night.field.owner": "Owner",
  "night.field.tickets": "Tickets sold",
  "night.runner.name": "Name of number {number}",
  "night.runner.coat": "Coat of number {number}",
  "night.runner.silks": "Silks of number {number}",
  "night.runner.owner": "Owner of number {number}",
  "night.runner.tickets": "Tickets sold on number {number}",
  "night.swatch.silks": "silks",
  "night.print.races": { one: "{count} race", other: "{count} races" },
  // A programme's file or link that cannot be read.
  "night.link.cut": "The link to this night has been cut short or changed.",
  "night.link.changed": "The link to this night has been changed since it was made.",
  "night.file.notNight": "This is not a race night's file.",
  "night.file.unreadable": "This race night's file cannot be read: {why}.",
  "night.file.notProgramme": "it is not a programme of this page's",
  "night.file.heading": "its title, date or currency",
  "night.file.raceCount": "it does not hold 1 to {most} races",
  "night.file.raceExtra": "race {number} holds something a race does not",
  "night.file.raceTitle": "race {number}'s title or time",
  "night.file.raceCourse": "race {number}'s course",
  "night.file.runnerCount": "race {number} does not hold 1 to {most} runners",
  "night.file.runner": "a runner of race {number}",
  "night.file.raceTote": "race {number}'s tote",
  // The tote's readers: what is wrong with a number typed.
  "tote.tickets.decimals": "Tickets are whole: enter a number with no decimal mark.",
  "tote.tickets.large": "Enter at most {most} tickets.",
  "tote.tickets.invalid": "Enter a whole number of tickets, 0 or more.",
  "tote.money.negative": "The amount cannot be negative.",
  "tote.money.noDecimals": "This currency has no decimals: enter a whole amount.",
  "tote.money.decimals": { one: "Enter at most {count} decimal for this currency.",
    other: "Enter at most {count} decimals for this currency." },
  "tote.money.large": "Enter an amount of at most {most}.",
  "tote.money.whole": "Enter an amount in whole units, such as 500.",
  "tote.money.example": "Enter an amount such as 2 or {example}.",
  "tote.percent.decimals": "Enter the percentage with at most 2 decimals.",
  "tote.percent.large": "Enter a percentage of at most 100.",
  "tote.percent.invalid": "Enter a percentage from 0 to 100, such as 10 or 12.5.",
  // The tote's line on the board and the results.
  "night.dividend.none": "No ticket was sold on the winner: everything goes to the funds " +
    "({amount}).",
  "night.dividend.one": "Each winning ticket pays {amount}.",
  "night.dividend.deadHeat": "Dead heat: {payouts} a ticket.",
  "night.dividend.payout": "number {number} pays {amount}",
  // The night's results, on screen, printed and as a file.
  "night.results": "The night's results",
  "night.results.race": "Race",
  "night.results.first": "First",
  "night.results.second": "Second",
  "night.results.third": "Third",
  "night.results.owner": "Winning owner",
  "night.results.dividend": "Dividend",
  "night.results.files": "Its files",
  "night.results.print": "Print the results",
  "night.results.download": "Download the results",
  "night.results.titleAndDate": "{title}, {date}",
  "night.results.place": "{place}: {runners}",
  // The show: the host's buttons, the board and what the foot says.
  "night.board.title": "Result",
  "night.board.hide": "Look at the course",
  "night.board.show": "Show the result",
  "night.show.calls": "The race's calls",
  "night.show.previous": "← Previous card",
  "night.show.off": "Off",
  "night.show.next": "Next",
  "night.show.nextCard": "Next card →",
  "night.show.nextRace": "Next race",
  "night.show.results": "The night's results",
  "night.show.fullScreen": "Full screen (F)",
  "night.show.sound": "Sound (M)",
  "night.show.volume": "Volume",
  "night.show.captions": "Captions",
  "night.show.speak": "Speak the calls",
  "night.show.noVoice": "No voice for this language in this browser.",
  "night.show.leave": "Back to the programme",
  "night.show.ready": { one: "Race {number} of {count}: Space or Enter for the off.",
    other: "Race {number} of {count}: Space or Enter for the off." },
  "night.show.run": "Race {number} has been run.",
  "night.show.running": "Race {number} is running.",
  "night.show.runNext": "Race {number} has been run. Space or Enter for the next race's card.",
  "night.show.runLast": "Race {number} has been run. Space or Enter for the night's results.",
  "night.show.notStarted": "This race could not start.",
  "night.show.noFullScreen": "This browser did not go to full screen.",
};
