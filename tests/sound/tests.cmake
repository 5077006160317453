# Generated sound: every file the sound bank names, as real MP3 of a plausible length, levelled
# by loudness, mixing under full scale (repeats at the engine's channel limit too), looping cleanly, and the piano in tune.
if(TARGET sound)
  add_test(NAME sound.generated_files
    COMMAND ${OSTREL_SOUND_PYTHON} ${CMAKE_SOURCE_DIR}/tests/sound/check_sound.py
            --source ${CMAKE_SOURCE_DIR}/src/game/frame/sound.cpp
            --engine ${CMAKE_SOURCE_DIR}/src/engine/engine.h
            --resources ${OSTREL_RESOURCES_DIR}
            --gen ${OSTREL_SOUND_GEN})
endif()
