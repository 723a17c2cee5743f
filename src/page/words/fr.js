// The page's words in French, by key: one module a language, fetched
// only for a visitor who reads it (words.js says how an entry reads).

/** @type {Record<string, import("../types").WordsEntry>} */
export default {
  // ==== The race page ====

  // A finishing place: 1st, 2nd, 3rd.
  place: { ordinal: true, one: "{count}er", other: "{count}e" },
  "language.label": "Langue",
  "runner.noName": "sans nom",

  // Over the picture: the winner's board and the calls.
  "board.title": "Arrivée",
  "board.hide": "Voir la piste",
  "board.show": "Afficher l’arrivée",
  "board.deadHeat": "ex æquo",
  "calls.label": "Commentaires de la course",
  "update.ready": "Une nouvelle version de cette page est prête.",
  "update.now": "L’utiliser maintenant",

  // The controls under the picture.
  "race.stop": "Arrêter la course",
  "race.again": "Relancer la course",
  "sound.button": "Son",
  "sound.volume": "Volume",
  "captions.button": "Sous-titres",
  "speak.label": "Commentaires à voix haute",
  "speak.noVoice": "Ce navigateur n’a pas de voix pour cette langue.",
  "files.label": "Vos fichiers de données ou planches\u202f:",
  "files.drop": "ou déposez courseDeta.txt, rival.txt, course.bmp, horse.bmp, uniform.bmp ou " +
    "gate.bmp sur la page",
  "files.onlyNamed": "seuls les fichiers nommés courseDeta.txt, rival.txt, course.bmp, " +
    "horse.bmp, uniform.bmp ou gate.bmp sont utilisés",

  // Save as video.
  "clip.save": "Enregistrer en vidéo",
  "clip.progress": "Avancement de la vidéo",
  "clip.cancel": "Annuler",
  "clip.download": "Télécharger",
  "clip.captions": "Sous-titres (.vtt)",
  "clip.share": "Partager",
  "clip.making": "Création de la vidéo…",
  "clip.cancelled": "Annulé.",
  "clip.unsupported": "Ce navigateur ne sait pas créer de vidéos.",
  // Followed by the reason, in the browser's own words.
  "clip.failed": "La vidéo n’a pas pu être créée\u202f:",
  // {size} in megabytes, {seconds} the time it took.
  "clip.made": "{file}, {size}\u00a0Mo, créée en {seconds}\u00a0s.",
  "clip.madeSilent": "{file}, {size}\u00a0Mo, créée en {seconds}\u00a0s. Sans son\u202f: ce " +
    "navigateur ne sait pas l’encoder.",
  // The video's subtitle track.
  "clip.track": "Commentaires de la course",

  // The checker's findings on the visitor's sprite sheets.
  "sheets.title": "Vos planches",
  "sheets.hint": "Ce que le vérificateur trouve dans les planches que vous avez fournies. Une " +
    "planche avec un problème bloquant sert quand même\u202f: la course en dessine ce qu’elle peut.",
  "sheets.shipped": "Revenir aux planches d’origine",
  "sheets.fine": "{sheet}\u202f: rien à signaler, elle se dessine comme prévu.",
  "sheets.blocking": "Bloquant\u202f:",
  // What the checker finds in a sheet (see the English words).
  "sheet.notASheet": "{sheet} n’est pas l’une des planches\u202f: course.bmp, horse.bmp, " +
    "uniform.bmp et gate.bmp.",
  "sheet.missing": "{sheet} est absente ou ne peut pas être ouverte.",
  "sheet.notBmp": "{sheet} n’est pas un fichier BMP.",
  "sheet.damaged": "{sheet} est illisible\u202f: ses en-têtes sont endommagés, des lignes " +
    "manquent ou elle dépasse {side} pixels de côté.",
  "sheet.embedded": "{sheet} contient dans le BMP une image JPEG ou PNG, que le programme ne lit " +
    "pas\u202f; enregistrez-la en BMP 24 bits ordinaire.",
  "sheet.rleTopDown": "{sheet} est compressée par plages et rangée de haut en bas, ce que le " +
    "format BMP n’autorise pas\u202f; enregistrez-la en BMP 24 bits ordinaire.",
  "sheet.unknownEncoding": "{sheet} est illisible\u202f: sa profondeur et sa compression ne vont " +
    "pas ensemble ou sont inconnues\u202f; enregistrez-la en BMP 24 bits ordinaire.",
  "sheet.cut": "{sheet} mesure {width} × {height}, mais ses cellules demandent {needWidth} × " +
    "{needHeight}\u202f; ces cellules dépassent de son bord et sont dessinées tronquées ou pas du " +
    "tout\u202f: {cells}.",
  "sheet.topDown": "{sheet} range ses lignes de haut en bas (sa hauteur est négative)\u202f: le " +
    "programme Windows sous Wine dessine une telle planche en noir ou pas du tout\u202f; " +
    "enregistrez-la de bas en haut, comme d’habitude.",
  "sheet.alphaBitFields": "{sheet} range ses pixels avec des champs de bits alpha (compression " +
    "6)\u202f: le programme Windows sous Wine ne dessine rien d’une telle planche\u202f; " +
    "enregistrez-la en BMP 24 bits ordinaire.",
  "sheet.narrowChannel": "{sheet} a un canal de couleur de moins de 4 bits\u202f: le programme " +
    "Windows sous Wine étend un tel canal vers d’autres couleurs (sa valeur la plus claire reste " +
    "sous 255), si bien que la couleur clé n’y correspond pas\u202f; enregistrez-la en 24 bits.",
  "sheet.mirror": "{sheet} a des cellules qui ne sont pas le reflet gauche-droite de leur " +
    "jumelle, si bien que les sprites diffèrent selon le sens\u202f: {cells}.",
  "sheet.fringe": {
    one: "{sheet} a {count} pixel dans {cellCount} à moins de {reach} pas de la couleur clé sans " +
      "être dessus (la frange que laisse le lissage, visible comme un halo bleu)\u202f; le " +
      "premier est en x {x}, y {y}, dans la cellule «\u202f{cells}\u202f».",
    other: "{sheet} a {count} pixels dans {cellCount} à moins de {reach} pas de la couleur clé " +
      "sans être dessus (la frange que laisse le lissage, visible comme un halo bleu)\u202f; le " +
      "premier est en x {x}, y {y}, dans la cellule «\u202f{cells}\u202f».",
  },
  "sheet.cellCount": { one: "{count} cellule", other: "{count} cellules" },
  "sheet.seam": {
    one: "Dans {sheet}, la partie «\u202f{cells}\u202f» ne se répète pas tous les {period} " +
      "pixels, si bien qu’elle saute en défilant\u202f: {count} pixel diffère, en x {x}, y {y} et " +
      "{period} colonnes plus loin.",
    other: "Dans {sheet}, la partie «\u202f{cells}\u202f» ne se répète pas tous les {period} " +
      "pixels, si bien qu’elle saute en défilant\u202f: {count} pixels diffèrent, le premier en " +
      "x {x}, y {y} et {period} colonnes plus loin.",
  },
  "sheet.keyInStrip": {
    one: "Dans {sheet}, la partie «\u202f{cells}\u202f» a {count} pixel de la couleur clé, qui " +
      "est dessiné en bleu\u202f: seuls les lices, les partants et les stalles sont transparents.",
    other: "Dans {sheet}, la partie «\u202f{cells}\u202f» a {count} pixels de la couleur clé, " +
      "qui sont dessinés en bleu\u202f: seuls les lices, les partants et les stalles sont " +
      "transparents.",
  },
  "sheet.cells.more": "{list}\u202f; {next}",
  "sheet.cells.moreNumbers": "{list}, {next}",
  "sheet.cells.run": "{first} à {last}",
  "sheet.cell.rightward": "{cell} vers la droite",
  "sheet.cell.coatPose": "robe {coat} pose {numbers}",
  "sheet.cell.bracket": "groupe {numbers}",
  "sheet.cell.silks": "casaque {numbers}",
  "sheet.cell.turfBand": "bande de gazon",
  "sheet.cell.dirtBand": "bande de sable",
  "sheet.cell.turfRail": "lice du gazon",
  "sheet.cell.dirtRail": "lice du sable",
  "sheet.cell.backdrop": "arrière-plan",
  "sheet.cell.closedStall": "stalle fermée",
  "sheet.cell.openStall": "stalle ouverte",
  "sheet.cell.closedStallMirrored": "stalle fermée, en miroir",
  "sheet.cell.openStallMirrored": "stalle ouverte, en miroir",

  // The race card and the finishing order.
  "result.title": "Partants et arrivée",
  "result.hint.gate": "Les partants dans les stalles. À la fin du tick 700\u202f: chaque partant " +
    "selon la distance parcourue.",
  "result.hint.running": "La course est lancée. À la fin du tick 700\u202f: chaque partant selon " +
    "la distance parcourue.",
  "result.hint.ended": "Chaque partant selon la distance parcourue, à la fin du tick 700.",
  "result.hint.stopped": "La course a été arrêtée avant le tick 700\u202f: elle n’a pas d’arrivée.",
  "result.box": "Partants et ordre d’arrivée",
  "result.waiting": "L’ordre d’arrivée s’affiche ici à la fin de la course.",
  "result.place": "Rang",
  "result.gate": "N°",
  "result.bracket": "Groupe",
  "result.horse": "Cheval",
  "result.coat": "Robe",
  "result.silks": "Casaque",
  "result.covered": "Distance parcourue",
  "card.legend": "Partants\u202f: choisissez votre cheval",

  // Race day: the card, the pick and the countdown.
  "raceday.runner": "n°\u00a0{gate} {name}",
  "raceday.card.looks": "groupe {bracket}, {coat}, casaque {silks}",
  "raceday.card.open": "Choisissez avant l’ouverture des stalles\u202f; vous pouvez changer " +
    "d’avis jusque-là.",
  "raceday.card.closed": "Les stalles sont ouvertes\u202f: les choix sont clos.",
  "raceday.pick.none": "Choisissez un partant avant l’ouverture des stalles.",
  "raceday.pick.open": "Vous jouez le {runner}. Vous pouvez changer jusqu’à l’ouverture des " +
    "stalles.",
  "raceday.pick.closed": "Vous jouez le {runner}.",
  // {place} as 3rd, {count} the runners.
  "raceday.outcome": "Votre cheval, le {runner}, a terminé {place} sur {count}.",
  "raceday.outcome.joint": "Votre cheval, le {runner}, a terminé {place} ex æquo sur {count}.",
  // {left} as 4:32, {at} the local time.
  "raceday.countdown": "Ouverture des stalles dans {left}, à {at}",
  "raceday.ranBefore": "Cette course a eu lieu à {at}\u202f: l’arrivée est ci-dessous.",
  // A time on another day: {day} as Thu 24 Dec.
  "raceday.timeOnDay": "{time} le {day}",
  "calendar.description": "Les stalles s’ouvrent à l’heure du départ. Regardez la course ici\u202f: " +
    "{url}",

  // A race link that cannot be read, and why.
  "address.badTime": "L’heure de départ de ce lien de course est illisible\u202f: {reason}. " +
    "La course part tout de suite.",
  "address.badLink": "Ce lien de course est illisible\u202f: {reason}. La course d’origine part " +
    "à sa place.",
  "link.characters": "il contient des caractères qu’un lien de course n’a jamais",
  "link.cutShort": "il est tronqué",
  "link.garbled": "son contenu est brouillé",
  "link.version": "il a été créé par une autre version de cette page",
  "link.course": "son parcours n’est pas un enregistrement de parcours",
  "link.courseNumber": "son parcours n’a pas de {what} utilisable",
  "link.what.direction": "sens",
  "link.what.style": "type de piste",
  "link.what.section": "section",
  "link.what.start": "distance de départ",
  "link.field": "il n’a pas de 1 à {most} partants",
  "link.runner": "le partant {runner} est illisible",
  "link.startTime": "son heure de départ n’est pas une heure UTC comme 2026-12-24T17:00:00.000Z",
  "link.start": "il ne commence ni par «\u202f{race}\u202f» ni par «\u202f{at}\u202f»",
  "link.moreAfterRace": "il contient autre chose après sa course",
  "link.moreAfterTime": "il contient autre chose après son heure de départ",
  "link.changed": "il a été modifié depuis sa création",

  // The race maker's own words in the page, and its picker.
  "maker.title": "Créez votre course",
  "maker.hint": "Modifiez les partants et le parcours, puis Lancer. L’éditeur s’ouvre sur la " +
    "course en cours.",
  "maker.run": "Lancer",
  "maker.download": "Télécharger courseDeta.txt et rival.txt",
  "maker.share": "Partager en lien",
  "maker.shipped": "Revenir à la course d’origine",
  "maker.shareLink": "Lien vers cette course",
  "maker.copy": "Copier",
  "maker.startAt": "Départ à",
  "maker.schedule": "Lien avec cette heure de départ",
  "maker.calendar": "Fichier agenda (.ics)",
  "maker.startAtNote": "Un lien avec une heure de départ fait un jour de course\u202f: chacun de " +
    "ceux qui l’ouvrent voit les stalles s’ouvrir à ce moment, selon sa propre horloge, et peut " +
    "choisir un partant avant.",
  "maker.course": "Parcours",
  "maker.name": "Nom",
  "maker.explainName": "Affiché ici seulement\u202f; la course ne le lit pas.",
  "maker.direction": "Sens",
  "maker.style": "Type de piste",
  "maker.style.turf": "0 — gazon",
  "maker.style.dirt": "1 — sable",
  "maker.section": "Section",
  "maker.start": "Distance de départ",
  "maker.advice": "Conseils",
  "maker.sealed": "Jour de course\u202f: les vitesses restent cachées jusqu’à ce que la course ait " +
    "été courue, car elles en trahiraient l’arrivée.",
  "maker.field": "Les partants, par numéro (18 au plus)",
  "maker.gate": "N°",
  "maker.runnerName": "Nom",
  "maker.coat": "Robe",
  "maker.silks": "Casaque",
  "maker.grade": "Niveau de vitesse",
  "maker.adjust": "Ajustement",
  "maker.base": "Vitesse de base",
  "maker.baseRule": "(24 × niveau + ajust.)",
  "maker.order": "Ordre et retrait",
  "maker.addRunner": "Ajouter un partant",
  "maker.picker.cancel": "Annuler",
  "maker.picker.choose": "Choisir",

  "footer.night": "Organiser une soirée de courses",
  "footer.authors": "© 2026 les auteurs de gallop",
  "footer.licence": "logiciel libre sous licence MIT",

  // ==== The race maker ====

  // The coats, by the number the race reads; one past them, by its number.
  "coat.0": "bai",
  "coat.1": "alezan",
  "coat.2": "bai brun",
  "coat.3": "noir",
  "coat.4": "gris",
  "coat.5": "palomino",
  "coat.other": "robe {coat}",

  // The picker of a coat or silks, and a swatch the sheets do not have.
  "picker.coat": "{coat} ({value})",
  "picker.coatChoice": "{value} {coat}",
  "picker.silks": "Casaque {silks}",
  "swatch.missing": "{what} (absent de la planche)",

  // The course fields' explanations.
  "editor.explain.rightward":
    "Avec cette section, le peloton court de gauche à droite → sur l’écran.",
  "editor.explain.leftward":
    "Avec cette section, le peloton court ← de droite à gauche sur l’écran.",
  "editor.direction.rightward": "{value} — de gauche à droite",
  "editor.direction.leftward": "{value} — de droite à gauche",
  "editor.explain.style": "{surface}\u202f; {scenery}.",
  "editor.surface.turf": "Gazon",
  "editor.surface.dirt": "Sable",
  "editor.scenery.oddSide":
    "pas de tribune sur cette section\u202f; la piste d’en face s’étend au-delà des lices",
  "editor.scenery.grandstand": "la tribune se dresse derrière la piste",
  "editor.scenery.farCourse":
    "pas de tribune\u202f: la piste d’en face et sa lice sont à l’arrière-plan",
  "editor.explain.odd":
    "Impaire\u202f: les deux lices sont en haut de l’image\u202f; pas de lice au premier plan.",
  "editor.explain.even":
    "Paire\u202f: la lice intérieure est en bas, et une lice au premier plan passe devant les partants.",
  "editor.explain.start": "Chaque partant s’élance à {start} unités de l’arrivée, " +
    "décomptées jusqu’à zéro\u202f; le premier en couvre environ {covered}.",
  "editor.explain.startSealed":
    "Chaque partant s’élance à {start} unités de l’arrivée, décomptées jusqu’à zéro.",
  "editor.wholeNumber": "un nombre entier de {low} à {high}",

  // The field table: a row's controls, by its gate.
  "editor.gate.name": "Nom du n°\u00a0{gate}",
  "editor.gate.grade": "Note de vitesse du n°\u00a0{gate}",
  "editor.gate.adjust": "Correction de vitesse du n°\u00a0{gate}",
  "editor.gate.up": "Monter le n°\u00a0{gate}",
  "editor.gate.down": "Descendre le n°\u00a0{gate}",
  "editor.gate.remove": "Retirer le n°\u00a0{gate}",
  "editor.pick.coat": "Robe du n°\u00a0{gate}\u202f: {chosen}. Changer",
  "editor.pick.silks": "Casaque du n°\u00a0{gate}\u202f: {chosen}. Changer",
  "editor.picker.coat": "Robe du n°\u00a0{gate}, {name}",
  "editor.picker.silks": "Casaque du n°\u00a0{gate}, {name}",
  "editor.silksNumber": "n°\u00a0{silks}",
  "editor.silks": "casaque {silks}",
  "editor.leftOut": {
    one: "Le tableau des partants comptait {count} enregistrement de plus après les {first} " +
      "premiers\u202f; il ne court jamais et n’est repris ni à l’exécution ni au téléchargement.",
    other: "Le tableau des partants comptait {count} enregistrements de plus après les {first} " +
      "premiers\u202f; ils ne courent jamais et ne sont repris ni à l’exécution ni au téléchargement.",
  },

  // The advice on the speeds: beside a runner, and on the whole field.
  "editor.speed.covers": "couvre environ {distance}",
  "editor.warning": "⚠ {warning}",
  "editor.warn.stays": "vitesse de base de 0 ou moins\u202f: reste dans les stalles",
  "editor.warn.runsPastEnd": "{limit} ou plus\u202f: court encore à la fin de la course",
  "editor.warn.tires": "plus de {limit}\u202f: s’essouffle dès la première foulée",
  "editor.warn.cameraStill":
    "meilleure vitesse {speed}, pas plus de {threshold}\u202f: la caméra ne suit jamais",
  "editor.warn.best": "la plus rapide\u202f: {gap} de plus que la plus lente",
  "editor.warn.worst": "la plus lente\u202f: {gap} de moins que la plus rapide, sort de l’écran",
  "editor.nameSeparator": ", ",
  "editor.advice.cameraStill": "La caméra ne suit le premier qu’une fois qu’il a couvert " +
    "400 unités\u202f; la meilleure vitesse de base doit donc dépasser {threshold}. Ici, elle est " +
    "de {best} ({names})\u202f: le premier ne couvre qu’environ {covered} unités et la caméra " +
    "ne bouge jamais.",
  "editor.advice.dropsOff": "La meilleure vitesse de base ({best}) et la plus faible ({worst}) " +
    "ont {gap} d’écart, soit {limit} ou plus\u202f: {names} finit à environ {behind} unités du " +
    "premier et sort de l’écran.",
  "editor.advice.note": "Chaque cheval couvre environ 5 × sa vitesse de base avant de " +
    "s’arrêter\u202f: le plus rapide environ {best} unités, le plus lent environ {worst}.",

  // What the editor says it has done.
  "editor.said.removed": { one: "{name} retiré\u202f; il reste {count} partant.",
    other: "{name} retiré\u202f; il reste {count} partants." },
  "editor.said.moved": "{name} passe au n°\u00a0{gate}.",
  "editor.said.added": "Partant ajouté au n°\u00a0{gate}.",
  "editor.said.picked": "N°\u00a0{gate}\u202f: {chosen}.",
  "editor.said.invalid": "Certaines valeurs ne sont pas encore utilisables\u202f: corrigez " +
    "d’abord les champs marqués en rouge.",
  "editor.said.running": "Votre course est lancée.",
  "editor.said.downloaded": "courseDeta.txt et rival.txt enregistrés\u202f: placez-les dans " +
    "le dossier deta, à côté du programme.",
  "editor.said.linkCopied": "Lien copié\u202f: {said}",
  "editor.said.copyBelow": "Copiez le lien ci-dessous\u202f: {said}",
  "editor.link.opens": "il ouvre cette page avec la course dans l’éditeur.",
  "editor.link.raceDay": "tous ceux qui l’ouvrent verront les stalles s’ouvrir le {at}.",
  "editor.said.copied": "Lien copié.",
  "editor.said.notCopied":
    "Le navigateur a refusé de le copier\u202f: le lien est sélectionné, copiez-le à la main.",
  "editor.said.chooseStart": "Choisissez d’abord une heure de départ.",
  // The title of the race day's event in the calendar file.
  "editor.calendarTitle": "{course}\u202f: la course",
  "editor.said.calendar":
    "{file} enregistré\u202f: il ajoute la course à un agenda, avec son lien.",
  "editor.said.shipped": "Retour à la course d’origine, qui est lancée.",

  // ==== The race night and its tote ====

  // The page's head and the organiser's programme.
  "night.pageTitle": "GALLOP soirée de courses",
  "night.heading": "Soirée de courses",
  "night.language": "Langue",
  "night.intro": "Un programme de courses présentées l’une après l’autre sur un seul grand écran. " +
    "La vitesse d’un partant n’existe pas avant le départ de sa course : elle est tirée au départ, " +
    "si bien que personne ne peut connaître un résultat avant qu’il soit montré.",
  "night.back": "Retour à la course",
  "night.update": "Une nouvelle version de cette page est prête.",
  "night.updateNow": "L’utiliser maintenant",
  "night.programme": "Le programme",
  "night.programme.title": "Titre",
  "night.programme.date": "Date",
  "night.programme.currency": "Devise",
  "night.programme.races": "Courses",
  "night.programme.fieldSize": "Partants par course",
  "night.programme.draw": "Tirer un programme",
  "night.programme.save": "Enregistrer dans un fichier",
  "night.programme.load": "Charger un fichier",
  "night.programme.share": "Partager par un lien",
  "night.programme.print": "Imprimer le programme",
  "night.programme.start": "Lancer la soirée",
  "night.programme.link": "Lien vers ce programme",
  "night.programme.linkHint": "Le lien contient le programme et aucune vitesse : des aides peuvent " +
    "imprimer le programme ou vendre des tickets à partir de lui, mais il ne permet pas de courir " +
    "les courses en même temps sur d’autres écrans. Une soirée se présente depuis un seul écran, " +
    "où la forme de chaque course est tirée à son départ.",
  "night.currency.GBP": "£ livre sterling",
  "night.currency.EUR": "€ euro",
  "night.currency.USD": "$ dollar américain",
  "night.currency.AUD": "$ dollar australien",
  "night.currency.NZD": "$ dollar néo-zélandais",
  "night.currency.CAD": "$ dollar canadien",
  "night.currency.JPY": "¥ yen",
  // A drawn programme's titles, as the page shows them.
  "night.defaultTitle": "Soirée de courses",
  "night.race": "Course {number}",
  "night.race.heading": "Course {number} : {title}",
  "night.status.drawn": { one: "Nouveau programme tiré : {count} course.",
    other: "Nouveau programme tiré : {count} courses." },
  "night.status.loaded": "Le programme de {file} est chargé.",
  "night.confirm.redraw": "Des courses de cette soirée ont été courues. Tirer un nouveau programme " +
    "et oublier leurs résultats ?",
  // A race of the programme and its field.
  "night.race.title": "Titre",
  "night.race.titleOf": "Titre de la course {number}",
  "night.race.time": "Heure",
  "night.race.timeOf": "Heure de la course {number}",
  "night.race.courseLabel": "Hippodrome",
  "night.race.course": "Hippodrome de la course {number}",
  "night.race.price": "Prix du ticket",
  "night.race.priceOf": "Prix du ticket de la course {number}",
  "night.race.house": "Prélèvement, %",
  "night.race.houseOf": "Prélèvement de la course {number}",
  "night.race.addRunner": "Ajouter un partant",
  "night.race.removeRunner": "Retirer le dernier partant",
  "night.field.number": "N°",
  "night.field.name": "Nom",
  "night.field.horse": "Cheval",
  "night.field.coat": "Robe",
  "night.field.silks": "Casaque",
  "night.field.owner": "Propriétaire",
  "night.field.tickets": "Tickets vendus",
  "night.runner.name": "Nom du n° {number}",
  "night.runner.coat": "Robe du n° {number}",
  "night.runner.silks": "Casaque du n° {number}",
  "night.runner.owner": "Propriétaire du n° {number}",
  "night.runner.tickets": "Tickets vendus sur le n° {number}",
  "night.swatch.silks": "casaque",
  "night.print.races": { one: "{count} course", other: "{count} courses" },
  // A programme's file or link that cannot be read.
  "night.link.cut": "Le lien vers cette soirée a été tronqué ou modifié.",
  "night.link.changed": "Le lien vers cette soirée a été modifié depuis sa création.",
  "night.file.notNight": "Ce fichier n’est pas celui d’une soirée de courses.",
  "night.file.unreadable": "Le fichier de cette soirée ne peut pas être lu : {why}.",
  "night.file.notProgramme": "ce n’est pas un programme de cette page",
  "night.file.heading": "son titre, sa date ou sa devise",
  "night.file.raceCount": "il ne compte pas de 1 à {most} courses",
  "night.file.raceExtra": "la course {number} contient ce qu’une course ne contient pas",
  "night.file.raceTitle": "le titre ou l’heure de la course {number}",
  "night.file.raceCourse": "l’hippodrome de la course {number}",
  "night.file.runnerCount": "la course {number} ne compte pas de 1 à {most} partants",
  "night.file.runner": "un partant de la course {number}",
  "night.file.raceTote": "les paris de la course {number}",
  // The tote's readers: what is wrong with a number typed.
  "tote.tickets.decimals": "Les tickets sont entiers : saisissez un nombre sans décimale.",
  "tote.tickets.large": "Saisissez au plus {most} tickets.",
  "tote.tickets.invalid": "Saisissez un nombre entier de tickets, 0 ou plus.",
  "tote.money.negative": "Le montant ne peut pas être négatif.",
  "tote.money.noDecimals": "Cette devise n’a pas de décimales : saisissez un montant entier.",
  "tote.money.decimals": { one: "Saisissez au plus {count} décimale pour cette devise.",
    other: "Saisissez au plus {count} décimales pour cette devise." },
  "tote.money.large": "Saisissez un montant de {most} au plus.",
  "tote.money.whole": "Saisissez un montant en unités entières, par exemple 500.",
  "tote.money.example": "Saisissez un montant, par exemple 2 ou {example}.",
  "tote.percent.decimals": "Saisissez le pourcentage avec 2 décimales au plus.",
  "tote.percent.large": "Saisissez un pourcentage de 100 au plus.",
  "tote.percent.invalid": "Saisissez un pourcentage de 0 à 100, par exemple 10 ou 12,5.",
  // The tote's line on the board and the results.
  "night.dividend.none": "Aucun ticket vendu sur le gagnant : tout va à la caisse ({amount}).",
  "night.dividend.one": "Pari simple gagnant : chaque ticket gagnant rapporte {amount}.",
  "night.dividend.deadHeat": "Dead-heat : {payouts} par ticket.",
  "night.dividend.payout": "le n° {number} rapporte {amount}",
  // The night's results, on screen, printed and as a file.
  "night.results": "Les résultats de la soirée",
  "night.results.race": "Course",
  "night.results.first": "1er",
  "night.results.second": "2e",
  "night.results.third": "3e",
  "night.results.owner": "Propriétaire gagnant",
  "night.results.dividend": "Rapport",
  "night.results.files": "Ses fichiers",
  "night.results.print": "Imprimer les résultats",
  "night.results.download": "Télécharger les résultats",
  "night.results.titleAndDate": "{title}, {date}",
  "night.results.place": "{place} : {runners}",
  // The show: the host's buttons, the board and what the foot says.
  "night.board.title": "Arrivée",
  "night.board.hide": "Voir le parcours",
  "night.board.show": "Afficher l’arrivée",
  "night.show.calls": "Les commentaires de la course",
  "night.show.previous": "← Fiche précédente",
  "night.show.off": "Départ",
  "night.show.next": "Suivant",
  "night.show.nextCard": "Fiche suivante →",
  "night.show.nextRace": "Course suivante",
  "night.show.results": "Résultats de la soirée",
  "night.show.fullScreen": "Plein écran (F)",
  "night.show.sound": "Son (M)",
  "night.show.volume": "Volume",
  "night.show.captions": "Sous-titres",
  "night.show.speak": "Lire les commentaires",
  "night.show.noVoice": "Aucune voix pour cette langue dans ce navigateur.",
  "night.show.leave": "Retour au programme",
  "night.show.ready": { one: "Course {number} sur {count} : Espace ou Entrée pour le départ.",
    other: "Course {number} sur {count} : Espace ou Entrée pour le départ." },
  "night.show.run": "La course {number} a été courue.",
  "night.show.running": "La course {number} est en cours.",
  "night.show.runNext": "La course {number} a été courue. Espace ou Entrée pour la fiche de la " +
    "course suivante.",
  "night.show.runLast": "La course {number} a été courue. Espace ou Entrée pour les résultats de " +
    "la soirée.",
  "night.show.notStarted": "Cette course n’a pas pu partir.",
  "night.show.noFullScreen": "Ce navigateur n’est pas passé en plein écran.",
};
