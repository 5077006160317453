# Music and effects: synthesised by scripts/sound/generate.py and encoded to MP3 with lame into
# <build>/resources/sound/. The WAVs stay in <build>/sound-gen for the tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OSTREL_TOOL_lame lame)
if(NOT OSTREL_TOOL_lame)
  message(FATAL_ERROR "sound: lame not found; run scripts/setup.sh")
endif()

set(OSTREL_SOUND_JOBS 6 CACHE STRING "Parallel renders of the sound step")
set(OSTREL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
set(OSTREL_SOUND_GEN ${CMAKE_BINARY_DIR}/sound-gen)

add_custom_target(sound ALL
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/sound/generate.py
          --gen ${OSTREL_SOUND_GEN}
          --out ${OSTREL_RESOURCES_DIR}
          --jobs ${OSTREL_SOUND_JOBS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Synthesising sound into ${OSTREL_RESOURCES_DIR}/sound"
  VERBATIM)
