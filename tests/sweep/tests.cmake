# The store sweep: every whole-game playthrough again, and after each of its touches the store
# is taken as a kill and as a clean exit would leave it, relaunched and checked. It takes longer
# than the rest, so it has a label of its own (`ctest -L sweep`); `make test` runs it too.
if(GTest_FOUND)
  file(GLOB SWEEP_SRC CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/sweep/*.cpp
       ${CMAKE_SOURCE_DIR}/tests/game/play/test_playthrough_*.cpp)
  add_executable(store_sweep_tests ${SWEEP_SRC})
  target_link_libraries(store_sweep_tests PRIVATE ostrel_game ostrel_headless GTest::gtest_main)
  target_compile_definitions(store_sweep_tests PRIVATE
    OSTREL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OSTREL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(store_sweep_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "sweep."
    PROPERTIES LABELS sweep TIMEOUT 1500)
endif()
