# Local hint pages: the web view opens them from assets/hintHTML with no scripts and no network.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME hints.pages
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/check_hints.py ${CMAKE_SOURCE_DIR}/assets/hintHTML)
add_test(NAME hints.checker
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_check_hints.py)
set_tests_properties(hints.checker PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
# The pages' room, item and button names against the string tables.
add_test(NAME hints.names
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_check_names.py)
set_tests_properties(hints.names PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
# Every puzzle's answer against the picture or text that shows it (the list is clues.py).
add_test(NAME hints.clues
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/test_clues.py)
set_tests_properties(hints.clues PROPERTIES ENVIRONMENT "OSTREL_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
