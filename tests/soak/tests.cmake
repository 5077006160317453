# Long random play by seed (`make soak`); built with the rest so that it keeps compiling, but no
# test of the suite.
if(GTest_FOUND)
  add_executable(ostrel_soak ${CMAKE_SOURCE_DIR}/tests/soak/soak.cpp
                 ${CMAKE_SOURCE_DIR}/tests/game/fuzz/random_play.cpp)
  target_link_libraries(ostrel_soak PRIVATE ostrel_game ostrel_headless GTest::gtest)
  target_compile_definitions(ostrel_soak PRIVATE
    OSTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OSTREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
endif()
