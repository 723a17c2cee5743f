// The page's words in Japanese, by key: one module a language, fetched
// only for a visitor who reads it (words.js says how an entry reads).

/** @type {Record<string, import("../types").WordsEntry>} */
export default {
  // ==== The race page ====

  // A finishing place: 1st, 2nd, 3rd.
  place: { ordinal: true, other: "{count}着" },
  "language.label": "言語",
  "runner.noName": "名前なし",

  // Over the picture: the winner's board and the calls.
  "board.title": "結果",
  "board.hide": "コースを見る",
  "board.show": "結果を表示",
  "board.deadHeat": "同着",
  "calls.label": "レースの実況",
  "update.ready": "このページの新しい版が使えます。",
  "update.now": "今すぐ使う",

  // The controls under the picture.
  "race.stop": "レースを終える",
  "race.again": "もう一度走らせる",
  "sound.button": "サウンド",
  "sound.volume": "音量",
  "captions.button": "字幕",
  "speak.label": "実況を読み上げる",
  "speak.noVoice": "このブラウザにはこの言語の音声がありません。",
  "files.label": "自分のデータファイルやシート：",
  "files.drop": "または courseDeta.txt、rival.txt、course.bmp、horse.bmp、uniform.bmp、" +
    "gate.bmp をページにドロップ",
  "files.onlyNamed": "使えるのは courseDeta.txt、rival.txt、course.bmp、horse.bmp、" +
    "uniform.bmp、gate.bmp という名前のファイルだけです",

  // Save as video.
  "clip.save": "動画として保存",
  "clip.progress": "動画の作成状況",
  "clip.cancel": "キャンセル",
  "clip.download": "ダウンロード",
  "clip.captions": "字幕 (.vtt)",
  "clip.share": "共有",
  "clip.making": "動画を作成しています…",
  "clip.cancelled": "キャンセルしました。",
  "clip.unsupported": "このブラウザでは動画を作成できません。",
  // Followed by the reason, in the browser's own words.
  "clip.failed": "動画を作成できませんでした：",
  // {size} in megabytes, {seconds} the time it took.
  "clip.made": "{file}（{size} MB）を {seconds} 秒で作成しました。",
  "clip.madeSilent": "{file}（{size} MB）を {seconds} 秒で作成しました。このブラウザは音声を" +
    "エンコードできないため、音声はありません。",
  // The video's subtitle track.
  "clip.track": "レースの実況",

  // The checker's findings on the visitor's sprite sheets.
  "sheets.title": "自分のシート",
  "sheets.hint": "読み込んだシートについてチェッカーが見つけたことです。重大な問題があるシートも" +
    "使われ、レースはそのシートから描けるものを描きます。",
  "sheets.shipped": "付属のシートに戻す",
  "sheets.fine": "{sheet}：問題ありません。配置どおりに描かれます。",
  "sheets.blocking": "重大な問題：",
  // What the checker finds in a sheet (see the English words).
  "sheet.notASheet": "{sheet} は使えるシートの名前ではありません。使えるのは course.bmp、" +
    "horse.bmp、uniform.bmp、gate.bmp です。",
  "sheet.missing": "{sheet} が見つからないか、開けません。",
  "sheet.notBmp": "{sheet} は BMP ファイルではありません。",
  "sheet.damaged": "{sheet} を読み込めません。ヘッダーが壊れているか、画素の行が欠けているか、" +
    "一辺が {side} ピクセルを超えています。",
  "sheet.embedded": "{sheet} は BMP の中に JPEG または PNG の画像を収めていますが、このプログラムは" +
    "それを読み込みません。通常の 24 ビット BMP で保存してください。",
  "sheet.rleTopDown": "{sheet} はランレングス圧縮で、しかも行が上から下の順になっています。" +
    "BMP 形式ではこの組み合わせは認められていません。通常の 24 ビット BMP で保存してください。",
  "sheet.unknownEncoding": "{sheet} を読み込めません。色深度と圧縮方式の組み合わせが合わないか、" +
    "不明です。通常の 24 ビット BMP で保存してください。",
  "sheet.cut": "{sheet} は {width} × {height} ですが、セルには {needWidth} × {needHeight} が" +
    "必要です。次のセルは端からはみ出し、欠けて描かれるか、まったく描かれません：{cells}。",
  "sheet.topDown": "{sheet} は行を上から下の順に保存しています（高さが負の値です）。Wine 上の " +
    "Windows 版プログラムでは、このようなシートは黒く描かれるか、まったく描かれません。通常どおり" +
    "下から上の順で保存してください。",
  "sheet.alphaBitFields": "{sheet} は画素をアルファ付きビットフィールド（圧縮方式 6）で保存して" +
    "います。Wine 上の Windows 版プログラムでは、このようなシートは何も描かれません。通常の " +
    "24 ビット BMP で保存してください。",
  "sheet.narrowChannel": "{sheet} には 4 ビット未満の色チャンネルがあります。Wine 上の Windows " +
    "版プログラムはこのようなチャンネルを別の色に広げる（最も明るい値が 255 に届かない）ため、" +
    "そこではカラーキーが一致しません。24 ビットで保存してください。",
  "sheet.mirror": "{sheet} には、対になるセルの左右反転になっていないセルがあり、向きによって" +
    "スプライトの見た目が変わります：{cells}。",
  "sheet.fringe": {
    other: "{sheet} には、カラーキーから {reach} 段階以内でカラーキーそのものではない画素が " +
      "{cellCount}に計 {count} 個あります（なめらか処理が残す縁で、青いにじみとして見えます）。" +
      "最初の画素は「{cells}」の x {x}、y {y} です。",
  },
  "sheet.cellCount": { other: "{count} 個のセル" },
  "sheet.seam": {
    other: "{sheet} の「{cells}」は {period} ピクセルごとに繰り返していないため、スクロールすると" +
      "跳んで見えます。異なる画素は {count} 個で、最初は x {x}、y {y} とその {period} 列先です。",
  },
  "sheet.keyInStrip": {
    other: "{sheet} の「{cells}」にカラーキーの色の画素が {count} 個あり、そこは青く描かれます。" +
      "透過するのはラチ、出走馬、ゲートだけです。",
  },
  "sheet.cells.more": "{list}／{next}",
  "sheet.cells.moreNumbers": "{list}、{next}",
  "sheet.cells.run": "{first}〜{last}",
  "sheet.cell.rightward": "右向きの{cell}",
  "sheet.cell.coatPose": "毛色 {coat} のポーズ {numbers}",
  "sheet.cell.bracket": "枠 {numbers}",
  "sheet.cell.silks": "勝負服 {numbers}",
  "sheet.cell.turfBand": "芝の路面",
  "sheet.cell.dirtBand": "ダートの路面",
  "sheet.cell.turfRail": "芝のラチ",
  "sheet.cell.dirtRail": "ダートのラチ",
  "sheet.cell.backdrop": "背景",
  "sheet.cell.closedStall": "閉じたゲート",
  "sheet.cell.openStall": "開いたゲート",
  "sheet.cell.closedStallMirrored": "閉じたゲート（左右反転）",
  "sheet.cell.openStallMirrored": "開いたゲート（左右反転）",

  // The race card and the finishing order.
  "result.title": "出馬表と結果",
  "result.hint.gate": "ゲートに入った出走馬です。700ティック目の終わりに、全馬を走った距離の順に" +
    "並べます。",
  "result.hint.running": "レース中です。700ティック目の終わりに、全馬を走った距離の順に並べます。",
  "result.hint.ended": "700ティック目の終わりの時点で、全馬を走った距離の順に並べています。",
  "result.hint.stopped": "レースが700ティック目より前に終えられたため、着順はありません。",
  "result.box": "出馬表と着順",
  "result.waiting": "レースが終わると、ここに着順が表示されます。",
  "result.place": "着順",
  "result.gate": "馬番",
  "result.bracket": "枠",
  "result.horse": "馬名",
  "result.coat": "毛色",
  "result.silks": "勝負服",
  "result.covered": "走った距離",
  "card.legend": "出馬表：本命を選ぶ",

  // Race day: the card, the pick and the countdown.
  "raceday.runner": "{gate}番 {name}",
  "raceday.card.looks": "{bracket}枠、{coat}、勝負服 {silks}",
  "raceday.card.open": "ゲートが開く前に1頭選んでください。それまでは変えられます。",
  "raceday.card.closed": "ゲートが開きました。本命の受付は締め切りです。",
  "raceday.pick.none": "ゲートが開く前に、出馬表から本命を選んでください。",
  "raceday.pick.open": "本命は {runner} です。ゲートが開くまで変えられます。",
  "raceday.pick.closed": "本命は {runner} です。",
  // {place} as 3rd, {count} the runners.
  "raceday.outcome": "あなたの本命 {runner} は {count}頭中{place}でした。",
  "raceday.outcome.joint": "あなたの本命 {runner} は {count}頭中{place}（同着）でした。",
  // {left} as 4:32, {at} the local time.
  "raceday.countdown": "発走まで {left}（{at} 発走）",
  "raceday.ranBefore": "このレースは {at} に行われました。結果は下にあります。",
  // A time on another day: {day} as Thu 24 Dec.
  "raceday.timeOnDay": "{day} {time}",
  "calendar.description": "発走時刻にゲートが開きます。こちらで観戦できます：{url}",

  // A race link that cannot be read, and why.
  "address.badTime": "このレースリンクの発走時刻を読み取れません（{reason}）。レースを今すぐ" +
    "走らせます。",
  "address.badLink": "このレースリンクを読み取れません（{reason}）。代わりに付属のレースを" +
    "走らせます。",
  "link.characters": "レースリンクにはない文字が含まれています",
  "link.cutShort": "途中で切れています",
  "link.garbled": "中身が壊れています",
  "link.version": "このページの別の版で作られたリンクです",
  "link.course": "コースをコースの記録として読めません",
  "link.courseNumber": "コースに使える{what}がありません",
  "link.what.direction": "向き",
  "link.what.style": "馬場",
  "link.what.section": "区間",
  "link.what.start": "スタート距離",
  "link.field": "出走馬が1〜{most}頭ではありません",
  "link.runner": "{runner}番目の出走馬を読み取れません",
  "link.startTime": "発走時刻が 2026-12-24T17:00:00.000Z のような UTC の時刻ではありません",
  "link.start": "「{race}」でも「{at}」でも始まっていません",
  "link.moreAfterRace": "レースの後に余分なものがあります",
  "link.moreAfterTime": "発走時刻の後に余分なものがあります",
  "link.changed": "作られた後に書き換えられています",

  // The race maker's own words in the page, and its picker.
  "maker.title": "自分のレースを作る",
  "maker.hint": "出走馬とコースを変えて「レースを走らせる」を押してください。今のレースから" +
    "編集を始められます。",
  "maker.run": "レースを走らせる",
  "maker.download": "courseDeta.txt と rival.txt をダウンロード",
  "maker.share": "リンクで共有",
  "maker.shipped": "付属のレースに戻す",
  "maker.shareLink": "このレースへのリンク",
  "maker.copy": "コピー",
  "maker.startAt": "発走時刻",
  "maker.schedule": "この発走時刻でリンクを作る",
  "maker.calendar": "カレンダーファイル (.ics)",
  "maker.startAtNote": "発走時刻つきのリンクはレース当日になります。開いた人は誰でも、自分の時計で" +
    "その時刻にゲートが開くのを見られ、それまでに本命を選べます。",
  "maker.course": "コース",
  "maker.name": "名前",
  "maker.explainName": "ここに表示されるだけで、レースでは使われません。",
  "maker.direction": "向き",
  "maker.style": "馬場",
  "maker.style.turf": "0 — 芝",
  "maker.style.dirt": "1 — ダート",
  "maker.section": "区間",
  "maker.start": "スタート距離",
  "maker.advice": "アドバイス",
  "maker.sealed": "レース当日です。速さは結果を明かしてしまうため、レースが終わるまで伏せられます。",
  "maker.field": "出走馬（馬番順、最大18頭）",
  "maker.gate": "馬番",
  "maker.runnerName": "馬名",
  "maker.coat": "毛色",
  "maker.silks": "勝負服",
  "maker.grade": "スピード等級",
  "maker.adjust": "補正",
  "maker.base": "基本速度",
  "maker.baseRule": "（24 × 等級 + 補正）",
  "maker.order": "並べ替えと取り消し",
  "maker.addRunner": "出走馬を追加",
  "maker.picker.cancel": "キャンセル",
  "maker.picker.choose": "選ぶ",

  "footer.night": "レースナイトを開く",
  "footer.authors": "© 2026 gallop の作者",
  "footer.licence": "MIT ライセンスのフリーソフトウェア",

  // ==== The race maker ====

  // The coats, by the number the race reads; one past them, by its number.
  "coat.0": "鹿毛",
  "coat.1": "栗毛",
  "coat.2": "黒鹿毛",
  "coat.3": "青毛",
  "coat.4": "芦毛",
  "coat.5": "月毛",
  "coat.other": "毛色 {coat}",

  // The picker of a coat or silks, and a swatch the sheets do not have.
  "picker.coat": "{coat}（{value}）",
  "picker.coatChoice": "{value} {coat}",
  "picker.silks": "勝負服 {silks}",
  "swatch.missing": "{what}（画像シートにありません）",

  // The course fields' explanations.
  "editor.explain.rightward": "このセクションでは、馬群は画面を左から右へ → 走ります。",
  "editor.explain.leftward": "このセクションでは、馬群は画面を ← 右から左へ走ります。",
  "editor.direction.rightward": "{value} — 左から右へ",
  "editor.direction.leftward": "{value} — 右から左へ",
  "editor.explain.style": "{surface}：{scenery}。",
  "editor.surface.turf": "芝",
  "editor.surface.dirt": "ダート",
  "editor.scenery.oddSide": "このセクションにスタンドはなく、柵の向こうに向こう正面のコースが見えます",
  "editor.scenery.grandstand": "コースの奥にスタンドがあります",
  "editor.scenery.farCourse": "スタンドはなく、奥に向こう正面のコースと柵が見えます",
  "editor.explain.odd": "奇数：内柵も外柵も画面の上寄りにあり、手前の柵はありません。",
  "editor.explain.even": "偶数：内柵が画面の下にあり、手前の柵が馬の前を横切ります。",
  "editor.explain.start":
    "全馬がゴールまで距離{start}の地点から発走し、残りの距離が減っていきます。先頭の馬が走るのはそのうち約{covered}です。",
  "editor.explain.startSealed":
    "全馬がゴールまで距離{start}の地点から発走し、残りの距離が減っていきます。",
  "editor.wholeNumber": "{low}から{high}までの整数",

  // The field table: a row's controls, by its gate.
  "editor.gate.name": "{gate}番の馬名",
  "editor.gate.grade": "{gate}番のスピード評価",
  "editor.gate.adjust": "{gate}番のスピード補正",
  "editor.gate.up": "{gate}番を上へ移動",
  "editor.gate.down": "{gate}番を下へ移動",
  "editor.gate.remove": "{gate}番を削除",
  "editor.pick.coat": "{gate}番の毛色：{chosen}。変更",
  "editor.pick.silks": "{gate}番の勝負服：{chosen}。変更",
  "editor.picker.coat": "{gate}番 {name}の毛色",
  "editor.picker.silks": "{gate}番 {name}の勝負服",
  "editor.silksNumber": "{silks}番",
  "editor.silks": "勝負服 {silks}",
  "editor.leftOut": {
    other: "出走馬の表には、最初の{first}頭のあとにさらに{count}件の記録がありました。" +
      "これらは出走せず、実行やダウンロードでも省かれます。",
  },

  // The advice on the speeds: beside a runner, and on the whole field.
  "editor.speed.covers": "約{distance}走る",
  "editor.warning": "⚠ {warning}",
  "editor.warn.stays": "基礎スピードが0以下：ゲートから出ません",
  "editor.warn.runsPastEnd": "{limit}以上：レース終了時もまだ走っています",
  "editor.warn.tires": "{limit}超：スタート直後からばてます",
  "editor.warn.cameraStill": "最速が{speed}で{threshold}以下：カメラが動きません",
  "editor.warn.best": "最速：最も遅い馬より{gap}速い",
  "editor.warn.worst": "最も遅い：最速の馬より{gap}遅く、画面から消えます",
  "editor.nameSeparator": "、",
  "editor.advice.cameraStill": "カメラが先頭の馬を追い始めるのは、先頭が距離400を走ってからです。" +
    "そのため最速の基礎スピードは{threshold}を超える必要があります。いまは{best}（{names}）で、" +
    "先頭の馬は約{covered}しか走らず、カメラは動きません。",
  "editor.advice.dropsOff": "最速の基礎スピード（{best}）と最も遅い基礎スピード（{worst}）の差は" +
    "{gap}で、{limit}以上あります。{names}は先頭から約{behind}遅れ、画面から消えます。",
  "editor.advice.note": "どの馬も、止まるまでに基礎スピードの約5倍の距離を走ります。" +
    "最速の馬は約{best}、最も遅い馬は約{worst}です。",

  // What the editor says it has done.
  "editor.said.removed": { other: "{name}を削除しました。残りは{count}頭です。" },
  "editor.said.moved": "{name}を{gate}番に移しました。",
  "editor.said.added": "{gate}番に馬を追加しました。",
  "editor.said.picked": "{gate}番：{chosen}。",
  "editor.said.invalid": "まだ使えない値があります。先に赤く示された欄を直してください。",
  "editor.said.running": "あなたのレースを再生しています。",
  "editor.said.downloaded":
    "courseDeta.txt と rival.txt を保存しました。プログラムと同じ場所の deta フォルダーに入れてください。",
  "editor.said.linkCopied": "リンクをコピーしました。{said}",
  "editor.said.copyBelow": "下のリンクをコピーしてください。{said}",
  "editor.link.opens": "このページが、レースを編集画面に入れた状態で開きます。",
  "editor.link.raceDay": "開いた人は全員、{at}にゲートが開くのを見られます。",
  "editor.said.copied": "リンクをコピーしました。",
  "editor.said.notCopied": "ブラウザーがコピーを許しませんでした。リンクを選択してあるので、手動でコピーしてください。",
  "editor.said.chooseStart": "先に発走時刻を選んでください。",
  // The title of the race day's event in the calendar file.
  "editor.calendarTitle": "{course}のレース",
  "editor.said.calendar": "{file} を保存しました。レースをリンクとともにカレンダーに入れられます。",
  "editor.said.shipped": "付属のレースに戻りました。再生しています。",

  // ==== The race night and its tote ====

  // The page's head and the organiser's programme.
  "night.pageTitle": "GALLOP 競馬ナイト",
  "night.heading": "競馬ナイト",
  "night.language": "言語",
  "night.intro": "1台の大きな画面で、レースを1つずつ順に上映するプログラムです。各馬の能力は" +
    "発走の瞬間に抽選で決まり、それまではどこにもありません。そのため、上映されるまで誰も結果を" +
    "知ることはできません。",
  "night.back": "レース画面に戻る",
  "night.update": "このページの新しいバージョンを使えます。",
  "night.updateNow": "今すぐ使う",
  "night.programme": "プログラム",
  "night.programme.title": "タイトル",
  "night.programme.date": "開催日",
  "night.programme.currency": "通貨",
  "night.programme.races": "レース数",
  "night.programme.fieldSize": "1レースの頭数",
  "night.programme.draw": "プログラムを作成",
  "night.programme.save": "ファイルに保存",
  "night.programme.load": "ファイルから読み込む",
  "night.programme.share": "リンクで共有",
  "night.programme.print": "プログラムを印刷",
  "night.programme.start": "上映を始める",
  "night.programme.link": "このプログラムへのリンク",
  "night.programme.linkHint": "リンクにはプログラムだけが入っていて、能力は入っていません。" +
    "手伝いの人はそこからプログラムを印刷したり単勝を売ったりできますが、ほかの画面でレースを" +
    "同時に走らせることはできません。上映は1台の画面で行い、各レースの能力はその発走時に決まります。",
  "night.currency.GBP": "£ 英ポンド",
  "night.currency.EUR": "€ ユーロ",
  "night.currency.USD": "$ 米ドル",
  "night.currency.AUD": "$ 豪ドル",
  "night.currency.NZD": "$ ニュージーランドドル",
  "night.currency.CAD": "$ カナダドル",
  "night.currency.JPY": "¥ 円",
  // A drawn programme's titles, as the page shows them.
  "night.defaultTitle": "競馬ナイト",
  "night.race": "第{number}レース",
  "night.race.heading": "第{number}レース　{title}",
  "night.status.drawn": { other: "新しいプログラムを作成しました（全{count}レース）。" },
  "night.status.loaded": "{file} のプログラムを読み込みました。",
  "night.confirm.redraw": "このナイトには終了したレースがあります。新しいプログラムを作成して、" +
    "その結果を消しますか？",
  // A race of the programme and its field.
  "night.race.title": "レース名",
  "night.race.titleOf": "第{number}レースのレース名",
  "night.race.time": "発走時刻",
  "night.race.timeOf": "第{number}レースの発走時刻",
  "night.race.courseLabel": "コース",
  "night.race.course": "第{number}レースのコース",
  "night.race.price": "単勝1枚の金額",
  "night.race.priceOf": "第{number}レースの単勝1枚の金額",
  "night.race.house": "控除率（%）",
  "night.race.houseOf": "第{number}レースの控除率",
  "night.race.addRunner": "出走馬を追加",
  "night.race.removeRunner": "最後の出走馬を外す",
  "night.field.number": "馬番",
  "night.field.name": "馬名",
  "night.field.horse": "馬名",
  "night.field.coat": "毛色",
  "night.field.silks": "勝負服",
  "night.field.owner": "馬主",
  "night.field.tickets": "単勝の販売枚数",
  "night.runner.name": "{number}番の馬名",
  "night.runner.coat": "{number}番の毛色",
  "night.runner.silks": "{number}番の勝負服",
  "night.runner.owner": "{number}番の馬主",
  "night.runner.tickets": "{number}番の単勝の販売枚数",
  "night.swatch.silks": "勝負服",
  "night.print.races": { other: "全{count}レース" },
  // A programme's file or link that cannot be read.
  "night.link.cut": "このナイトへのリンクは途中で切れているか、書き換えられています。",
  "night.link.changed": "このナイトへのリンクは、作成された後に書き換えられています。",
  "night.file.notNight": "これは競馬ナイトのファイルではありません。",
  "night.file.unreadable": "この競馬ナイトのファイルは読み込めません。{why}。",
  "night.file.notProgramme": "このページのプログラムではありません",
  "night.file.heading": "タイトル、開催日、通貨のいずれかが正しくありません",
  "night.file.raceCount": "レース数が1～{most}の範囲にありません",
  "night.file.raceExtra": "第{number}レースに、レースにはない項目があります",
  "night.file.raceTitle": "第{number}レースのレース名か発走時刻が正しくありません",
  "night.file.raceCourse": "第{number}レースのコースが正しくありません",
  "night.file.runnerCount": "第{number}レースの頭数が1～{most}の範囲にありません",
  "night.file.runner": "第{number}レースの出走馬に正しくないものがあります",
  "night.file.raceTote": "第{number}レースの単勝の売上が正しくありません",
  // The tote's readers: what is wrong with a number typed.
  "tote.tickets.decimals": "枚数は整数です。小数点を付けずに入力してください。",
  "tote.tickets.large": "枚数は{most}枚までで入力してください。",
  "tote.tickets.invalid": "枚数は0以上の整数で入力してください。",
  "tote.money.negative": "金額にマイナスは使えません。",
  "tote.money.noDecimals": "この通貨には小数がありません。整数の金額を入力してください。",
  "tote.money.decimals": { other: "この通貨では、小数点以下{count}桁までで入力してください。" },
  "tote.money.large": "金額は{most}までで入力してください。",
  "tote.money.whole": "500のように、整数の金額を入力してください。",
  "tote.money.example": "2や{example}のように金額を入力してください。",
  "tote.percent.decimals": "パーセントは小数点以下2桁までで入力してください。",
  "tote.percent.large": "パーセントは100までで入力してください。",
  "tote.percent.invalid": "10や12.5のように、0～100のパーセントを入力してください。",
  // The tote's line on the board and the results.
  "night.dividend.none": "1着馬の単勝は売れていませんでした。売上はすべて基金に入ります" +
    "（{amount}）。",
  "night.dividend.one": "単勝の払戻金は1枚につき{amount}です。",
  "night.dividend.deadHeat": "同着。単勝の払戻金（1枚につき）は{payouts}です。",
  "night.dividend.payout": "{number}番 {amount}",
  // The night's results, on screen, printed and as a file.
  "night.results": "競馬ナイトの結果",
  "night.results.race": "レース",
  "night.results.first": "1着",
  "night.results.second": "2着",
  "night.results.third": "3着",
  "night.results.owner": "1着馬の馬主",
  "night.results.dividend": "単勝払戻金",
  "night.results.files": "データファイル",
  "night.results.print": "結果を印刷",
  "night.results.download": "結果をダウンロード",
  "night.results.titleAndDate": "{title}　{date}",
  "night.results.place": "{place}：{runners}",
  // The show: the host's buttons, the board and what the foot says.
  "night.board.title": "レース結果",
  "night.board.hide": "コースを見る",
  "night.board.show": "結果を表示",
  "night.show.calls": "レースの実況",
  "night.show.previous": "← 前の出馬表",
  "night.show.off": "発走",
  "night.show.next": "次へ",
  "night.show.nextCard": "次の出馬表 →",
  "night.show.nextRace": "次のレース",
  "night.show.results": "競馬ナイトの結果",
  "night.show.fullScreen": "全画面（F）",
  "night.show.sound": "サウンド（M）",
  "night.show.volume": "音量",
  "night.show.captions": "字幕",
  "night.show.speak": "実況を読み上げる",
  "night.show.noVoice": "このブラウザーには、この言語の音声がありません。",
  "night.show.leave": "プログラムに戻る",
  "night.show.ready": { other: "第{number}レース（全{count}レース）。スペースキーかEnterキーで発走します。" },
  "night.show.run": "第{number}レースは終了しました。",
  "night.show.running": "第{number}レースを走行中です。",
  "night.show.runNext": "第{number}レースは終了しました。スペースキーかEnterキーで次のレースの" +
    "出馬表に進みます。",
  "night.show.runLast": "第{number}レースは終了しました。スペースキーかEnterキーで競馬ナイトの" +
    "結果に進みます。",
  "night.show.notStarted": "このレースを始められませんでした。",
  "night.show.noFullScreen": "このブラウザーでは全画面にできませんでした。",
};
