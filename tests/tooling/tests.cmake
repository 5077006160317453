# The build's own tools: the layer check that .ci/run runs over src/, and where the program
# looks for its resources.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME tooling.layers
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_check_layers.py)
set_tests_properties(tooling.layers PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
# The program finds the folders beside it: a build folder moved whole still plays.
if(TARGET ostrel AND TARGET art AND TARGET sound)
  add_test(NAME tooling.moved_build
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_moved_build.py
            $<TARGET_FILE:ostrel> ${OSTREL_ASSETS_DIR} ${OSTREL_RESOURCES_DIR})
endif()
