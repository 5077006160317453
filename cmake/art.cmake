# Pictures: SVG sources under art/, rendered into <build>/resources/ by scripts/art/render.py.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
foreach(tool rsvg-convert pngtopnm cjpeg)
  find_program(OSTREL_TOOL_${tool} ${tool})
  if(NOT OSTREL_TOOL_${tool})
    message(FATAL_ERROR "art: ${tool} not found; run scripts/setup.sh")
  endif()
endforeach()

set(OSTREL_ART_JOBS 4 CACHE STRING "Parallel renders of the art step")
set(OSTREL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)

add_custom_target(art ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/art/render.py
          --art ${CMAKE_SOURCE_DIR}/art
          --assets ${CMAKE_SOURCE_DIR}/assets
          --gen ${CMAKE_BINARY_DIR}/art-gen
          --out ${OSTREL_RESOURCES_DIR}
          --jobs ${OSTREL_ART_JOBS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Rendering art into ${OSTREL_RESOURCES_DIR}"
  VERBATIM)
