# The string files and hint pages: mirrored from assets/ into <build>/assets, beside the program,
# so that a build folder carries everything it reads.
set(OSTREL_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
add_custom_target(assets ALL
  COMMAND ${CMAKE_COMMAND} -DFROM=${CMAKE_SOURCE_DIR}/assets -DTO=${OSTREL_ASSETS_DIR}
          -P ${CMAKE_SOURCE_DIR}/cmake/mirror.cmake
  COMMENT "Copying assets into ${OSTREL_ASSETS_DIR}"
  VERBATIM)
