# The page's files, listed once: the build copies those of this folder into
# the run folder (CMakeLists.txt), and the service worker keeps them all for
# use offline (offline_page.cmake). Every module the page imports belongs
# here; tests/web/unit/page_files.test.mjs follows the imports to see that.
#
# Those kept from the first visit on: the page, its style sheet and its
# modules from this folder, the program the build makes, and the shipped
# data files and sheets.
set(GALLOP_PAGE_SOURCES
    index.html styles.css manifest.webmanifest
    main.js program.js clock.js screen.js dom.js order.js result.js racefiles.js ownfiles.js
    offline.js address.js tables.js link.js calendar.js editor.js picker.js swatches.js
    raceday.js clip.js captions.js speech.js board.js
    sound.js words.js)
set(GALLOP_PAGE_BUILT gallop.js gallop.wasm)
set(GALLOP_PAGE_DATA
    deta/courseDeta.txt deta/rival.txt image/course.bmp image/horse.bmp image/uniform.bmp
    image/gate.bmp image/gallop.ico LICENSE.txt)
# Those kept only once they are used: Save as video's worker and the muxer,
# the sound's player, worker and worklet (the race's sound module serves
# both), the race night's page and its modules, and the home-screen icon,
# which a browser fetches only to install the page.
set(GALLOP_PAGE_LATER_SOURCES clip-worker.js
    sound-player.js sound-worker.js sound-worklet.js sound-module.js
    night.html night/night.css night/night.js night/draw.js night/names.js night/programme.js
    night/tote.js
    words/en.js words/ja.js words/fr.js)
set(GALLOP_PAGE_LATER_BUILT mediabunny.js
    gallop-sound.js gallop-sound.wasm image/gallop-256.png)
