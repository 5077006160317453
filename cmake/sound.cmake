# Music and effects: synthesised by scripts/sound/generate.py and encoded to MP3 with lame into
# <build>/resources/sound/. The WAVs stay in <build>/sound-gen for the tests.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(OSTREL_TOOL_lame lame)
find_program(OSTREL_TOOL_mpg123 mpg123)
if(NOT OSTREL_TOOL_lame OR NOT OSTREL_TOOL_mpg123)
  message(FATAL_ERROR "sound: lame or mpg123 not found; run scripts/setup.sh")
endif()
# Loudness is measured with numpy and scipy, which Debian installs for its own python3: use the
# first interpreter that has them.
set(OSTREL_SOUND_PYTHON "")
foreach(py ${Python3_EXECUTABLE} /usr/bin/python3)
  execute_process(COMMAND ${py} -c "import numpy, scipy.signal" RESULT_VARIABLE bad OUTPUT_QUIET ERROR_QUIET)
  if(NOT bad)
    set(OSTREL_SOUND_PYTHON ${py})
    break()
  endif()
endforeach()
if(NOT OSTREL_SOUND_PYTHON)
  message(FATAL_ERROR "sound: no python3 with numpy and scipy; run scripts/setup.sh")
endif()

set(OSTREL_SOUND_JOBS 6 CACHE STRING "Parallel renders of the sound step")
set(OSTREL_RESOURCES_DIR ${CMAKE_BINARY_DIR}/resources)
set(OSTREL_SOUND_GEN ${CMAKE_BINARY_DIR}/sound-gen)

add_custom_target(sound ALL
  COMMAND ${OSTREL_SOUND_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/sound/generate.py
          --gen ${OSTREL_SOUND_GEN}
          --out ${OSTREL_RESOURCES_DIR}
          --jobs ${OSTREL_SOUND_JOBS}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
  COMMENT "Synthesising sound into ${OSTREL_RESOURCES_DIR}/sound"
  VERBATIM)
