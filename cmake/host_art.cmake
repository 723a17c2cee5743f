# The sprite sheets and the icon for a build whose programs cannot run on the
# build machine (the Windows and the web builds): gallop-art is built and run
# for the build machine, and host_art_images copies its image/ into the run
# directory. One job, to stay within the outer build's share of the machine.
include(ExternalProject)

set(GALLOP_HOST_ART_DIR ${CMAKE_BINARY_DIR}/host-art)
set(GALLOP_HOST_IMAGE_DIR ${GALLOP_HOST_ART_DIR}/run/image)
set(GALLOP_HOST_IMAGES
    ${GALLOP_HOST_IMAGE_DIR}/course.bmp ${GALLOP_HOST_IMAGE_DIR}/horse.bmp
    ${GALLOP_HOST_IMAGE_DIR}/uniform.bmp ${GALLOP_HOST_IMAGE_DIR}/gate.bmp
    ${GALLOP_HOST_IMAGE_DIR}/gallop.ico)
set(GALLOP_HOST_ICON ${GALLOP_HOST_ART_DIR}/icons/256x256/apps/gallop.png)
# GALLOP_HOST_ART may name a gallop-art already built for the build machine
# (the test run hands each cross build the optimised build's): it draws the
# same bytes as one built here, since the art's arithmetic is the same on
# every compiler, and saves building it once more.
set(GALLOP_HOST_ART "" CACHE FILEPATH
    "A gallop-art for the build machine to draw the sheets with; empty to build one")
if(GALLOP_HOST_ART)
    add_custom_command(OUTPUT ${GALLOP_HOST_IMAGES} ${GALLOP_HOST_ICON}
        COMMAND ${GALLOP_HOST_ART} ${GALLOP_HOST_ART_DIR}/run
        COMMAND ${GALLOP_HOST_ART} --icons ${GALLOP_HOST_ART_DIR}/icons 256
        DEPENDS ${GALLOP_HOST_ART}
        COMMENT "Drawing the sprite sheets with ${GALLOP_HOST_ART}"
        VERBATIM)
    add_custom_target(host_art DEPENDS ${GALLOP_HOST_IMAGES} ${GALLOP_HOST_ICON})
else()
    ExternalProject_Add(host_art
        SOURCE_DIR ${CMAKE_SOURCE_DIR}/cmake/host-art
        BINARY_DIR ${GALLOP_HOST_ART_DIR}
        CMAKE_ARGS -DGALLOP_SOURCE_DIR=${CMAKE_SOURCE_DIR} -DGALLOP_VERSION=${PROJECT_VERSION}
                   -DCMAKE_BUILD_TYPE=Release
                   -DGALLOP_WERROR=${GALLOP_WERROR}
        BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> -j 1
        BUILD_ALWAYS ON
        BUILD_BYPRODUCTS ${GALLOP_HOST_IMAGES} ${GALLOP_HOST_ICON}
        INSTALL_COMMAND ""
        STAMP_DIR ${GALLOP_HOST_ART_DIR}-stamp
        TMP_DIR ${GALLOP_HOST_ART_DIR}-tmp)
endif()

add_custom_target(host_art_images ALL
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${GALLOP_HOST_IMAGE_DIR} ${GALLOP_RUN_DIR}/image
    DEPENDS host_art
    COMMENT "Copying the sprite sheets into ${GALLOP_RUN_DIR}/image")
