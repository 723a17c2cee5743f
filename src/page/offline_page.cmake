# cmake -DRUN_DIR=DIR -DTEMPLATE=sw.js.in -P offline_page.cmake
#
# Writes RUN_DIR/sw.js, the page's service worker, from TEMPLATE: the build's
# name is a hash of every file it keeps, and each file's own SHA-256 goes with
# it, so that a new build gets a cache of its own and no file of another
# build is ever kept in it (the first 128 bits of it, which tell one build's
# file from another's as surely, in half the bytes of a first visit's
# sw.js). The files are those of page_files.cmake; the
# files of Save as video and of the sound are kept only once they are used
# (`later`).
include(${CMAKE_CURRENT_LIST_DIR}/page_files.cmake)
set(files ${GALLOP_PAGE_SOURCES} ${GALLOP_PAGE_BUILT} ${GALLOP_PAGE_DATA})
set(later ${GALLOP_PAGE_LATER_SOURCES} ${GALLOP_PAGE_LATER_BUILT})
set(all "")
foreach(kind files later)
    set(list "")
    foreach(file ${${kind}})
        file(SHA256 ${RUN_DIR}/${file} digest)
        string(SUBSTRING ${digest} 0 32 digest)
        string(APPEND list "\n  [\"${file}\", \"${digest}\"],")
        string(APPEND all "${file} ${digest}\n")
    endforeach()
    set(${kind}_list "[${list}\n]")
endforeach()
string(SHA256 build "${all}")
string(SUBSTRING ${build} 0 16 GALLOP_BUILD)
set(GALLOP_FILES "${files_list}")
set(GALLOP_LATER_FILES "${later_list}")
configure_file(${TEMPLATE} ${RUN_DIR}/sw.js @ONLY)
